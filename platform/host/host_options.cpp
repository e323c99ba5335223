#include "platform/host/host_options.h"

#include <charconv>

namespace platform {

namespace {

bool ParseInt(const std::string& text, int& out, int min, int max) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= min && out <= max;
}

bool ParsePair(const std::string& text, char separator, int& first, int& second, int max) {
    const auto at = text.find(separator);
    if (at == std::string::npos) return false;
    return ParseInt(text.substr(0, at), first, 0, max) &&
           ParseInt(text.substr(at + 1), second, 0, max);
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
           "  --help, --version\n";
}

HostOptionsResult ParseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult result;
    HostOptions& o = result.options;
    std::size_t i = 0;
    auto value = [&](const std::string& option, std::string& out) {
        if (i + 1 >= args.size()) {
            result.error = "option " + option + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) break;
        std::string v;
        if (a == "--device") {
            if (!value(a, v)) return result;
            if (v.empty()) {
                result.error = "option --device needs a directory";
                return result;
            }
            o.device = v;
        } else if (a == "--screen") {
            if (!value(a, v)) return result;
            int w = 0, h = 0;
            if (!ParsePair(v, 'x', w, h, 4096) || w < 1 || h < 1) {
                result.error = "option --screen expects WIDTHxHEIGHT, not \"" + v + "\"";
                return result;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--pocketpc") {
            o.pocketPc = true;
        } else if (a == "--os") {
            if (!value(a, v)) return result;
            int major = 0, minor = 0;
            if (!ParsePair(v, '.', major, minor, 99)) {
                result.error = "option --os expects MAJOR.MINOR, not \"" + v + "\"";
                return result;
            }
            o.osMajor = major;
            o.osMinor = minor;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--clock") {
            if (!value(a, v)) return result;
            o.clock = LocalDateTime::Parse(v);
            if (!o.clock) {
                result.error = "option --clock expects YYYY-MM-DDTHH:MM:SS, not \"" + v + "\"";
                return result;
            }
        } else if (a == "--script" || a == "--events" || a == "--capture") {
            if (!value(a, v)) return result;
            if (v.empty()) {
                result.error = "option " + a + " needs a file";
                return result;
            }
            (a == "--script" ? o.script : a == "--events" ? o.events : o.capture) = v;
        } else if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            result.error = "unknown option " + a;
            return result;
        }
    }
    for (; i < args.size(); ++i) {
        if (!o.commandLine.empty()) o.commandLine += ' ';
        o.commandLine += args[i];
    }
    return result;
}

}  // namespace platform
