#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/local_time.h"

namespace platform {

// One command of a phone script.
struct ScriptCommand {
    enum class Kind { Wait, Key, KeyDown, KeyUp, Time, Screenshot, Windows, Run, Quit, PowerOn };
    Kind kind = Kind::Quit;
    int line = 0;
    unsigned long long milliseconds = 0;  // Wait
    std::vector<unsigned> keys;           // Key, KeyDown, KeyUp: virtual-key codes
    LocalDateTime time;                   // Time
    std::string text;                     // Screenshot/Windows: the file; Run: the command line
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "NAME:LINE: problem", empty when the whole script is good
};

// Reads every line first, so that a bad line stops the run before anything happens.
ScriptParse ParseScript(std::istream& in, const std::string& name);

// A key by its name ("softleft", "5", "up") or its virtual-key number ("112").
std::optional<unsigned> ParseKeyName(const std::string& word);
// "750ms", "10s", "5m", "2h" or plain seconds.
std::optional<unsigned long long> ParseDuration(const std::string& word);

// The keys known by name, as ParseKeyName reads them.
std::vector<std::string> ScriptKeyNames();
// The commands and key names, for --help.
std::string ScriptUsage();

}  // namespace platform
