#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tools/rc/resource_set.h"

namespace rc {

// Reads resource files (the format is described in resources/README.md) into one set.
// Throws RcError at the first line that is not well formed; references between resources
// are checked afterwards by CheckResourceSet.
class ResourceParser {
public:
    void ParseFile(const std::filesystem::path& path);
    // fileName is used in messages; picture files are looked up relative to baseDir.
    void ParseText(const std::string& fileName, std::string_view text,
                   const std::filesystem::path& baseDir);

    ResourceSet& set() { return set_; }

private:
    ResourceSet set_;
};

}  // namespace rc
