/*
 * Turns script text into a list of ScriptCommand values, without running them. ParseScript goes
 * line by line: it checks the encoding, cuts off the comment, splits the rest into words and
 * chooses a branch by the first one, with ParseKeyName and ParseDuration reading arguments. The
 * first bad line ends the parse with an error that gives the script's name and the line.
 * ScriptUsage lists the names from the table ParseKeyName searches, so a key added there is both
 * understood and shown.
 */
#include "platform/host/script.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/kernel/utf_convert.h"
#include "winuser.h"

namespace platform {

namespace {

struct KeyName {
    const char* name;
    unsigned vk;
};

constexpr KeyName kKeys[] = {
    {"softleft", VK_TSOFT1}, {"softright", VK_TSOFT2}, {"talk", VK_TTALK},
    {"end", VK_TEND},        {"home", VK_THOME},       {"back", VK_TBACK},
    {"action", VK_TACTION},  {"up", VK_TUP},           {"down", VK_TDOWN},
    {"left", VK_TLEFT},      {"right", VK_TRIGHT},     {"star", VK_TSTAR},
    {"hash", VK_TPOUND},     {"volup", VK_TVOLUMEUP},  {"voldown", VK_TVOLUMEDOWN},
    {"record", VK_TRECORD},  {"jog", VK_TJOG},
};

// Accepts decimal digits and nothing else: a sign, a blank, trailing text as in "12x" or a value
// too big for 64 bits gives nullopt.
std::optional<unsigned long long> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // Splits at any white space, so the carriage return of a CRLF line never ends up in a word.
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// What follows the command word, as written (for file names and command lines).
std::string Rest(const std::string& line, const std::string& command) {
    // The command is the line's first word, so the first match is the command itself, even if a
    // file name repeats it.
    const auto at = line.find(command);
    std::string rest = line.substr(at + command.size());
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

}  // namespace

std::optional<unsigned> ParseKeyName(const std::string& word) {
    for (const KeyName& k : kKeys) {
        if (word == k.name) return k.vk;
    }
    // Tested before plain numbers, so "5" is the keypad's 5, VK_T0 + 5. Virtual key 5 itself has
    // to be written "05", which falls through to the number below.
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9')
        return static_cast<unsigned>(VK_T0 + (word[0] - '0'));
    if (auto n = ParseNumber(word); n && *n >= 1 && *n <= 254) return static_cast<unsigned>(*n);
    return std::nullopt;
}

std::vector<std::string> ScriptKeyNames() {
    std::vector<std::string> names;
    for (const KeyName& k : kKeys) names.emplace_back(k.name);
    return names;
}

std::string ScriptUsage() {
    std::string usage =
        "script commands (one a line; # begins a comment):\n"
        "  wait DURATION       let the phone run: 750ms, 10s, 5m, 2h or plain seconds\n"
        "  key K [K ...]       press and release each key in turn\n"
        "  keydown K, keyup K  one edge of a key\n"
        "  time YYYY-MM-DDTHH:MM:SS   set the phone's clock, as a user would\n"
        "  screenshot FILE.png the phone's screen as it is now\n"
        "  windows FILE.json   the window dump\n"
        "  run [command line]  start the program, as tapping its icon would, and wait until\n"
        "                      the started process has ended, or has settled: it has shown\n"
        "                      its first window and the phone is idle\n"
        "  poweron             turn the phone on again after it powered off\n"
        "  quit                end the run now\n"
        "script keys:";
    // The width already used on the last line, "script keys:", which is 12. Words are then added
    // until one would pass column 90.
    std::size_t column = usage.size() - usage.rfind('\n') - 1;
    std::vector<std::string> words = ScriptKeyNames();
    words.back() += ',';
    words.insert(words.end(), {"0-9,", "or", "a", "virtual-key", "number", "(1-254)"});
    for (const std::string& word : words) {
        if (column + 1 + word.size() > 90) {
            // One blank here and one before the word indent the continued lines by two.
            usage += "\n ";
            column = 1;
        }
        usage += ' ' + word;
        column += 1 + word.size();
    }
    return usage + "\n";
}

namespace {

struct Unit {
    const char* suffix;
    unsigned long long ms;
};
// The order matters, as the first matching suffix wins: "750ms" also ends in "s", and with that
// tried first the number would be "750m" and be refused.
constexpr Unit kUnits[] = {{"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}};
constexpr unsigned long long kLimit = 10ULL * 365 * 24 * 3'600'000;  // ten years

// A duration well written but longer than the limit.
bool IsOverLimit(const std::string& word) {
    // Meant for a word ParseDuration has refused: it checks only that the number is well formed,
    // so the limit is the one reason left. For "5s" it would be true as well.
    std::string_view number = word;
    for (const Unit& u : kUnits) {
        if (word.size() > std::strlen(u.suffix) && word.ends_with(u.suffix)) {
            number.remove_suffix(std::strlen(u.suffix));
            break;
        }
    }
    return ParseNumber(number).has_value();
}

// A script is UTF-8 text: not UTF-16 (which holds NULs), not a binary file.
bool IsUtf8Text(const std::string& line) {
    return line.find('\0') == std::string::npos && Utf8ToUtf16(line).has_value();
}

}  // namespace

std::optional<unsigned long long> ParseDuration(const std::string& word) {
    for (const Unit& u : kUnits) {
        const std::string_view suffix = u.suffix;
        if (word.size() > suffix.size() && word.ends_with(suffix)) {
            const auto n =
                ParseNumber(std::string_view(word).substr(0, word.size() - suffix.size()));
            // Dividing the limit keeps the product below from overflowing. For hours the bound is
            // 315,360,000,000 / 3,600,000 = 87600, so 87600h passes and 87601h does not.
            if (!n || *n > kLimit / u.ms) return std::nullopt;
            return *n * u.ms;
        }
    }
    // Without a suffix the number is in seconds: "90" gives 90000.
    const auto n = ParseNumber(word);
    if (!n || *n > kLimit / 1000) return std::nullopt;
    return *n * 1000;
}

ScriptParse ParseScript(std::istream& in, const std::string& name) {
    ScriptParse result;
    std::string line;
    int number = 0;
    // Drops the commands read so far, so a script with an error anywhere yields none of them.
    auto fail = [&](const std::string& problem) {
        result.error = name + ":" + std::to_string(number) + ": " + problem;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, line)) {
        ++number;
        // Editors that save UTF-8 with a byte-order mark put it before the first line.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Checked before the comment is cut off, so the text of comments has to be UTF-8 too.
        if (!IsUtf8Text(line)) return fail("the script is not UTF-8 text");
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = Words(line);
        // Blank and comment-only lines give no command but have been counted, so the numbers in
        // errors match the file.
        if (words.empty()) continue;
        const std::string& verb = words[0];
        ScriptCommand c;
        c.line = number;
        if (verb == "wait") {
            if (words.size() != 2) return fail("wait takes one duration");
            const auto ms = ParseDuration(words[1]);
            // ParseDuration gives nullopt for both problems; this tells a duration that is too
            // long from one that is badly written.
            if (!ms && IsOverLimit(words[1]))
                return fail("duration \"" + words[1] + "\" is longer than ten years (87600h)");
            if (!ms) return fail("bad duration \"" + words[1] + "\"");
            c.kind = ScriptCommand::Kind::Wait;
            c.milliseconds = *ms;
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            c.kind = verb == "key"       ? ScriptCommand::Kind::Key
                     : verb == "keydown" ? ScriptCommand::Kind::KeyDown
                                         : ScriptCommand::Kind::KeyUp;
            if (words.size() < 2 || (verb != "key" && words.size() != 2))
                return fail(verb == "key" ? "key takes one or more keys" : verb + " takes one key");
            for (std::size_t i = 1; i < words.size(); ++i) {
                const auto vk = ParseKeyName(words[i]);
                if (!vk) return fail("unknown key \"" + words[i] + "\"");
                // Order and repeats are kept: "key up up 5" stores VK_TUP twice, then VK_T0 + 5.
                c.keys.push_back(*vk);
            }
        } else if (verb == "time") {
            if (words.size() != 2) return fail("time takes YYYY-MM-DDTHH:MM:SS");
            const auto t = LocalDateTime::Parse(words[1]);
            if (!t) return fail("bad time \"" + words[1] + "\"");
            c.kind = ScriptCommand::Kind::Time;
            c.time = *t;
        } else if (verb == "screenshot" || verb == "windows") {
            c.kind = verb == "screenshot" ? ScriptCommand::Kind::Screenshot
                                          : ScriptCommand::Kind::Windows;
            // Taken from the line and not from the words, so a name with blanks such as "my
            // screen.png" stays whole. A "#" cannot be part of it, as the comment is already gone.
            c.text = Rest(line, verb);
            if (c.text.empty()) return fail(verb + " needs a file");
        } else if (verb == "run") {
            c.kind = ScriptCommand::Kind::Run;
            // The command line is optional: a bare "run" leaves the text empty and is no error.
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (i > 1) c.text += ' ';
                c.text += words[i];
            }
        } else if (verb == "quit") {
            if (words.size() != 1) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else if (verb == "poweron") {
            if (words.size() != 1) return fail("poweron takes nothing");
            c.kind = ScriptCommand::Kind::PowerOn;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

}  // namespace platform
