#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// Whether a library whose file name contains `name` is mapped into this process.
inline bool LibraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

}  // namespace testing_support
