#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry_batch.h"
#include "platform/registry/registry_store.h"
#include "tools/reg/reg_key_path.h"

namespace regtool {

// The text format of registry files, "Windows Registry Editor Version 5.00": [KEY] sections
// with "name"=value lines below them, in UTF-8.
class RegFile {
public:
    static constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

    // The file for the key and everything below it. NotFound when the key does not exist;
    // InvalidName, with its name in *problem, for a key or value name that no file can hold.
    static platform::RegistryError Export(platform::RegistryStore& store, const RegKeyPath& key,
                                          std::string* text, std::string* problem);

    // The changes a file asks for, in its order. False with the line and the reason when a
    // line cannot be read; the batch is then incomplete and must not be applied.
    static bool Parse(std::string_view bytes, platform::RegistryBatch* batch, int* line,
                      std::string* error);

    // One value's line (without its line end), as Export writes it.
    static bool FormatValue(const platform::RegistryValue& value, std::string* line);
};

}  // namespace regtool
