/*
 * Turns the words of the command line into HostOptions by way of getopt_long. ParseHostOptions
 * scans up to the first word that is no option and passes each option to Take, which checks the
 * value and stores it; the first error ends the scan with a message. The words left over become
 * the program's command line. The scan works on getopt's global variables, so two calls must not
 * run at the same time.
 */
#include "platform/host/host_options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

namespace platform {

namespace {

// getopt_long's codes for the options without a letter of their own.
enum : int {
    // Starting above every character value keeps these codes apart from option letters and from
    // getopt's ':' and '?'.
    kDevice = 256,
    kScreen,
    kPocketPc,
    kOs,
    kHeadless,
    kClock,
    kScript,
    kEvents,
    kCapture,
    kVersion,
};

// NameOf and Refusal search this table too, so a new option gets its error messages from its row
// here. It also needs a case in Take and a line in HostUsage. The null row ends the table for
// getopt_long.
constexpr option kOptions[] = {
    {"device", required_argument, nullptr, kDevice},
    {"screen", required_argument, nullptr, kScreen},
    {"pocketpc", no_argument, nullptr, kPocketPc},
    {"os", required_argument, nullptr, kOs},
    {"headless", no_argument, nullptr, kHeadless},
    {"clock", required_argument, nullptr, kClock},
    {"script", required_argument, nullptr, kScript},
    {"events", required_argument, nullptr, kEvents},
    {"capture", required_argument, nullptr, kCapture},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "+": the options end at the first other word, which begins the program's command line.
// ":": a missing value is told apart from an unknown option, and getopt prints nothing.
constexpr const char* kShortOptions = "+:h";

// Prefers the long name, so 'h' gives "--help"; a code not in the table is taken as a letter, so
// 'x' gives "-x".
std::string NameOf(int code) {
    for (const option& o : kOptions) {
        if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
    }
    return std::string("-") + static_cast<char>(code);
}

// The whole text must be one number in range: "12a", "+5", " 5" and a number too big for int are
// refused. `out` may be changed even then ("12a" leaves 12), so use it only after true.
bool ParseInt(const std::string& text, int& out, int min, int max) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= min && out <= max;
}

// "FIRSTsSECOND" (s the separator), each number from `min` to `max`, into the two fields.
bool ParsePair(const std::string& text, char separator, int min, int max, std::optional<int>& first,
               std::optional<int>& second) {
    // Splits at the first separator: "240x320" gives 240 and 320, while "240x320x2" fails because
    // "320x2" is not a number.
    const auto at = text.find(separator);
    int a = 0, b = 0;
    if (at == std::string::npos || !ParseInt(text.substr(0, at), a, min, max) ||
        !ParseInt(text.substr(at + 1), b, min, max))
        return false;
    // Stored only once both halves are good, so a refused pair never leaves one field set.
    first = a;
    second = b;
    return true;
}

// Why getopt_long refused `word`, the word it was reading; `code` is the option it found
// there (0 for none).
std::string Refusal(std::string_view word, int code) {
    if (!word.starts_with("--")) return "unknown option " + NameOf(code);
    // getopt_long leaves the option's code when it knew the name but was given a value it does not
    // take, as in "--headless=1". For an unknown or ambiguous long name it leaves 0.
    if (code != 0) return "option " + NameOf(code) + " takes no value";
    // Long names may be shortened, so the start of a name can fit several options. "--s=1" is cut
    // to "--s", which fits two rows and is reported as ambiguous (--screen, --script).
    const std::string_view name = word.substr(0, word.find('='));
    std::string matches;
    int count = 0;
    for (const option& o : kOptions) {
        if (o.name == nullptr || !std::string_view(o.name).starts_with(name.substr(2))) continue;
        matches += std::string(count++ == 0 ? "" : ", ") + "--" + o.name;
    }
    if (count > 1) return "option " + std::string(name) + " is ambiguous (" + matches + ")";
    return "unknown option " + std::string(name);
}

// Takes the value of one option; an error line when it is unusable.
std::string Take(int code, const std::string& v, HostOptions& o) {
    // An option given twice keeps its last value, since each case overwrites the field.
    switch (code) {
        case kDevice:
            // "--device=" satisfies getopt_long with an empty value, so emptiness has to be caught
            // here.
            if (v.empty()) return "option --device needs a directory";
            o.device = v;
            break;
        case kScreen:
            if (!ParsePair(v, 'x', 1, 4096, o.screenWidth, o.screenHeight))
                return "option --screen expects WIDTHxHEIGHT, not \"" + v + "\"";
            break;
        case kPocketPc:
            o.pocketPc = true;
            break;
        case kOs:
            if (!ParsePair(v, '.', 0, 99, o.osMajor, o.osMinor))
                return "option --os expects MAJOR.MINOR, not \"" + v + "\"";
            break;
        case kHeadless:
            o.headless = true;
            break;
        case kClock:
            o.clock = LocalDateTime::Parse(v);
            if (!o.clock) return "option --clock expects YYYY-MM-DDTHH:MM:SS, not \"" + v + "\"";
            break;
        case kScript:
        case kEvents:
        case kCapture:
            if (v.empty()) return "option " + NameOf(code) + " needs a file";
            (code == kScript ? o.script : code == kEvents ? o.events : o.capture) = v;
            break;
        // Asking for help does not end the scan: a bad option after --help is still reported as an
        // error.
        case 'h':
            o.help = true;
            break;
        case kVersion:
            o.version = true;
            break;
    }
    return "";
}

}  // namespace

const char* HostUsage() {
    return "usage: orlivan [host options] [command line]\n"
           "  --device DIR        the device directory (default $ORLIVAN_DEVICE, else\n"
           "                      $XDG_DATA_HOME/orlivan/device)\n"
           "  --screen WxH        screen size for this run (176x220, 240x320, 320x240, ...)\n"
           "  --pocketpc          report a touch-screen PocketPC for this run\n"
           "  --os MAJOR.MINOR    OS version for this run (default from the model: 5.2)\n"
           "  --headless          no window; sound goes to the capture sink\n"
           "  --clock YYYY-MM-DDTHH:MM:SS   the phone's local time at start\n"
           "  --script FILE       run the commands of FILE in virtual time ('-' for stdin)\n"
           "  --events FILE       write the event log to FILE as JSON lines ('-' for stdout)\n"
           "  --capture FILE.wav  write everything the phone plays to FILE.wav\n"
           "  -h, --help          this help\n"
           "  --version           the version\n"
           "  --OPTION=VALUE is the same as --OPTION VALUE; the host options end at the first\n"
           "  other word or at --, and what follows is the program's command line.\n";
}

HostOptionsResult ParseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult result;
    // getopt_long reads C strings; "orlivan" stands where it expects the program's name.
    std::vector<std::string> words = {"orlivan"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so `words` must not grow or change after
    // this.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    optind = 0;  // a fresh scan, whatever an earlier one left
    opterr = 0;
    // For "--os 5.2 a b" the first pass takes --os with its value and leaves optind at 3. The
    // second stops at "a", and the command line becomes "a b".
    for (;;) {
        // The word getopt_long is about to read: its errors name it.
        const std::size_t at = static_cast<std::size_t>(optind > 0 ? optind : 1);
        const int code = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
        if (code == -1) break;
        const std::string_view word = at < words.size() ? words[at] : std::string_view();
        // For a missing value optopt holds the option's code, so a final "--clock" gives "option
        // --clock needs a value".
        if (code == ':') {
            result.error = "option " + NameOf(optopt) + " needs a value";
            return result;
        }
        if (code == '?') {
            result.error = Refusal(word, optopt);
            return result;
        }
        result.error = Take(code, optarg != nullptr ? optarg : "", result.options);
        if (!result.error.empty()) return result;
    }
    std::string& commandLine = result.options.commandLine;
    // After a "--" optind is already past it, so it does not show up in the command line. The
    // words are joined without quotes: one word "a b" and two words "a" and "b" come out the same.
    for (std::size_t i = static_cast<std::size_t>(optind); i < words.size(); ++i) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += words[i];
    }
    return result;
}

}  // namespace platform
