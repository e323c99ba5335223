#pragma once

#include <string>

#include "tools/rc/resource_set.h"

namespace rc {

// The C++ source of a checked resource set: constant data in the platform's resource forms
// (winres.h) and one function, `function` (qualified, e.g. "orlivan::ProgramResources"),
// returning the platform::ResourceBundle that holds it. Style expressions keep their names
// under #line directives, so the compiler reports a misspelt name at its resource line.
// outputName is the file the source will be written to.
std::string WriteCpp(const ResourceSet& set, const std::string& function,
                     const std::string& outputName);

}  // namespace rc
