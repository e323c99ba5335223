// The .reg parser of orlivan-reg import. A file it reads has a line number for every error,
// and what it accepts is a batch of changes that can be applied.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/reg/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::RegistryBatch batch;
    int line = -1;
    std::string error;
    const bool read = regtool::RegFile::Parse(bytes, &batch, &line, &error);
    if (!read && error.empty()) std::abort();
    return 0;
}
