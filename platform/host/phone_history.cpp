#include "platform/host/phone_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/hardware/device_directory.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/host_write.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// $XDG_STATE_HOME when absolute, else ~/.local/state.
fs::path StateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return state;
    // The device's default lives under the home as well: its parent's parent is it.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "state";
    return DefaultDeviceDirectory().parent_path().parent_path().parent_path() / "state";
}

// A path as a file name: letters, digits, '.', '_' and '-' stay, the rest as %XX.
std::string Spelt(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (const char letter : path) {
        const auto c = static_cast<unsigned char>(letter);
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    // A name may not be longer than 255 bytes: a long path keeps its end and a hash.
    if (name.size() > 200)
        name =
            std::to_string(std::hash<std::string>{}(path)) + "-" + name.substr(name.size() - 160);
    return name;
}

bool Telling(std::string_view ev, const nlohmann::ordered_json& fields) {
    if (ev == "window") return fields.value("class", "") == "Dialog";
    return ev == "boot" || ev == "power" || ev == "audio" || ev == "radio" || ev == "profile" ||
           ev == "vibrate";
}

void ReadLines(const fs::path& file, std::vector<nlohmann::ordered_json>& lines) {
    std::ifstream in(file);
    for (auto& line : ReadEventLines(in)) lines.push_back(std::move(line));
}

}  // namespace

fs::path HistoryFile(const fs::path& device) {
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(device, ec), ec);
    if (ec) absolute = fs::absolute(device);
    return StateHome() / "orlivan" / (Spelt(absolute.string()) + ".jsonl");
}

std::vector<nlohmann::ordered_json> ReadHistory(const fs::path& device) {
    const fs::path file = HistoryFile(device);
    std::vector<nlohmann::ordered_json> lines;
    ReadLines(fs::path(file.string() + ".1"), lines);
    ReadLines(file, lines);
    return lines;
}

namespace {

// The last line of `file` that is an event, read from its end: every phone start asks, and
// the file may hold a megabyte of history before it.
std::optional<nlohmann::ordered_json> LastEventLine(const fs::path& file) {
    static constexpr std::streamoff kTail = 64 * 1024;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    const std::streamoff start = std::max<std::streamoff>(0, size - kTail);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.seekg(start);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    // A tail that begins inside a line leaves that piece out.
    std::size_t first = 0;
    if (start > 0) {
        const std::size_t newline = tail.find('\n');
        if (newline == std::string::npos) return std::nullopt;
        first = newline + 1;
    }
    std::size_t end = tail.size();
    while (end > first) {
        const std::size_t newline = tail.rfind('\n', end - 1);
        const std::size_t begin =
            newline == std::string::npos || newline < first ? first : newline + 1;
        auto line = nlohmann::ordered_json::parse(tail.substr(begin, end - begin), nullptr, false);
        if (line.is_object()) return line;
        end = begin > first ? begin - 1 : first;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PhoneOff> LastOff(const fs::path& device) {
    const auto last = LastEventLine(HistoryFile(device));
    if (!last || last->value("ev", "") != "off") return std::nullopt;
    return PhoneOff{last->value("t", ""), last->value("clock", "") == "virtual"};
}

PhoneHistory::PhoneHistory(const fs::path& device) : file_(HistoryFile(device)) {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    listener_ = EventLog::Instance().Listen(
        [this](const std::string& text, std::string_view ev, const nlohmann::ordered_json& fields) {
            if (Telling(ev, fields)) Append(text);
        });
}

PhoneHistory::~PhoneHistory() { EventLog::Instance().StopListening(listener_); }

void PhoneHistory::AppendMissed(const std::vector<Happening>& missed) {
    for (const Happening& h : missed) {
        nlohmann::ordered_json line = {{"t", h.t}, {"ev", "missed"}, {"what", h.what}};
        for (auto it = h.json.begin(); it != h.json.end(); ++it) {
            if (it.key() != "t" && it.key() != "ev") line[it.key()] = it.value();
        }
        Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

void PhoneHistory::AppendOff(const std::string& when, bool virtualClock) {
    Append(nlohmann::ordered_json{
        {"t", when}, {"ev", "off"}, {"clock", virtualClock ? "virtual" : "real"}}
               .dump());
}

// One line in one append; the file is moved aside once it is full. A history that cannot
// be written costs the phone nothing.
void PhoneHistory::Append(const std::string& line) {
    std::lock_guard guard(lock_);
    std::error_code ec;
    if (fs::file_size(file_, ec) >= kHistoryFileMax && !ec)
        fs::rename(file_, fs::path(file_.string() + ".1"), ec);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    WriteWhole(fd, line + "\n");
    ::close(fd);
}

}  // namespace platform
