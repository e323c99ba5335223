// The parser of phone scripts (--script). A script it refuses says where and why, as
// "NAME:LINE: problem"; one it accepts has commands only from lines that exist.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const platform::ScriptParse parse = platform::ParseScript(in, "fuzz.script");
    if (!parse.error.empty()) {
        if (parse.error.rfind("fuzz.script:", 0) != 0) std::abort();
        return 0;
    }
    for (const platform::ScriptCommand& command : parse.commands) {
        if (command.line < 1 || static_cast<std::size_t>(command.line) > size + 1) std::abort();
    }
    return 0;
}
