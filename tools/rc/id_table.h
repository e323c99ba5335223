#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tools/rc/rc_error.h"

namespace rc {

// A number as the resource files and the ids headers write it: decimal or 0x hexadecimal,
// with an optional '-', up to 0xFFFFFFFF. nullopt for anything else.
std::optional<long long> ParseInteger(const std::string& word);

// The names of the program's ids, read from C headers so that the resource files and the
// code share one definition of each. A header may hold only what this reads: blank lines,
// "//" comments, "#pragma once" and "#define NAME number" (the number as ParseInteger reads
// it, optionally in parentheses), each with an optional "//" comment after it. Anything
// else, and a name defined twice, is an RcError at its line.
class IdTable {
public:
    struct Id {
        long long value = 0;
        SourcePos pos;
    };

    void ReadFile(const std::filesystem::path& path);
    // fileName is used in messages.
    void ReadText(const std::string& fileName, std::string_view text);

    bool empty() const { return ids_.empty(); }
    // The id of that name, or null.
    const Id* Find(const std::string& name) const;
    // The first name (in name order) that starts with prefix and has this value, or null.
    const std::string* NameOf(std::string_view prefix, long long value) const;

private:
    std::map<std::string, Id> ids_;
};

}  // namespace rc
