#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tools/rc/id_table.h"
#include "tools/rc/resource_set.h"

namespace rc {

// Reads resource files (the format is described in resources/README.md) into one set.
// Throws RcError at the first line that is not well formed; references between resources
// are checked afterwards by CheckResourceSet.
class ResourceParser {
public:
    // Reads an ids header (id_table.h): the files parsed after it may write its names where
    // they write ids, and must, where a number has a name of its kind.
    void ReadIds(const std::filesystem::path& path);
    // fileName is used in messages.
    void ReadIdsText(const std::string& fileName, std::string_view text);

    void ParseFile(const std::filesystem::path& path);
    // fileName is used in messages; picture files are looked up relative to baseDir.
    void ParseText(const std::string& fileName, std::string_view text,
                   const std::filesystem::path& baseDir);

    ResourceSet& set() { return set_; }

private:
    ResourceSet set_;
    IdTable ids_;
};

}  // namespace rc
