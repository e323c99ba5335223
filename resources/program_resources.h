#pragma once

#include "platform/kernel/resource_bundle.h"

namespace orlivan {

// The program's resources, compiled from the files in resources/. The host registers them
// for the program's module before WinMain runs:
//   platform::RegisterModuleResources(hInstance, &orlivan::ProgramResources());
const platform::ResourceBundle& ProgramResources();

}  // namespace orlivan
