#include "platform/host/event_story.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// What the spoken recordings in the program's Sound folder say.
const std::map<std::string, std::string, std::less<>>& SpokenWords() {
    static const std::map<std::string, std::string, std::less<>> words = {
        {"Orlivan", "现在时间"},
        {"0", "零"},
        {"1", "一"},
        {"2", "二"},
        {"3", "三"},
        {"4", "四"},
        {"5", "五"},
        {"6", "六"},
        {"7", "七"},
        {"8", "八"},
        {"9", "九"},
        {"10", "十"},
        {"20", "二十"},
        {"30", "三十"},
        {"40", "四十"},
        {"50", "五十"},
        {"Order", "点"},
        {"Cent", "分"},
    };
    return words;
}

// The part of a phone path after its last backslash.
std::string_view BaseName(std::string_view path) {
    const auto at = path.rfind('\\');
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

// The word a file of the Sound folder speaks, or nullopt for any other file.
std::optional<std::string> SpokenWord(std::string_view path) {
    const std::string_view name = BaseName(path);
    const std::string_view folder = path.substr(0, path.size() - name.size());
    if (!folder.ends_with("\\Sound\\") || !name.ends_with(".wav")) return std::nullopt;
    const auto word = SpokenWords().find(name.substr(0, name.size() - 4));
    if (word == SpokenWords().end()) return std::nullopt;
    return word->second;
}

// The program's titles: the alarm ends in two blanks, the countdown in one.
constexpr std::string_view kAlarmTitle = "鸣钟精灵  ";
constexpr std::string_view kCountdownTitle = "倒计时 ";
constexpr std::string_view kMainTitle = "鸣钟精灵 ";

// The chimes: one player's files played one after the other, each as the last ends.
struct Series {
    std::string t;
    long long player = 0;
    std::string lastEnd;  // the time the last file ended, "" while one plays
    std::vector<std::string> files;
    std::string words;
};

class Storyteller {
public:
    explicit Storyteller(bool firstBoot) : firstBoot_(firstBoot) {}

    std::vector<Happening> Tell(const std::vector<Json>& lines) {
        for (const Json& line : lines) Take(line);
        CloseSeries();
        // A chime is told once its series ends: the list goes by the time each began.
        std::stable_sort(told_.begin(), told_.end(),
                         [](const Happening& a, const Happening& b) { return a.t < b.t; });
        if (!firstBoot_ && !told_.empty() && told_.back().what == "boot" && !programShown_) {
            told_.back().text +=
                ", without the program (its Startup folder does not start it): nothing more "
                "happens";
            told_.back().json["text"] = told_.back().text;
        }
        return std::move(told_);
    }

private:
    // The events looked at here are the ones IsTold names.
    void Take(const Json& line) {
        const std::string t = line.value("t", "");
        const std::string ev = line.value("ev", "");
        if (ev == "audio") return TakeAudio(t, line);
        if (ev == "missed") {
            // What a jump of the clock skipped, as the history keeps it.
            CloseSeries();
            Json fields = line;
            fields.erase("t");
            fields.erase("ev");
            fields.erase("text");
            Tell(t, "missed", "missed: " + line.value("text", line.value("what", "")), fields);
            return;
        }
        if (ev == "boot") {
            CloseSeries();
            // A new image of the phone: its windows and players are numbered afresh.
            alarms_.clear();
            creating_.clear();
            sounding_.clear();
            players_.clear();
            dialogPlayers_.clear();
            countdown_.reset();
            if (booted_ || firstBoot_)
                Tell(t, "boot", off_ || !booted_ ? "the phone starts" : "the phone starts again",
                     Json::object());
            booted_ = true;
            off_ = false;
            programShown_ = false;
        } else if (ev == "off") {
            CloseSeries();
            Tell(t, "off", "the phone is off", Json::object());
            off_ = true;
        } else if (ev == "window") {
            TakeWindow(t, line);
        } else if (ev == "power") {
            CloseSeries();
            if (line.value("action", "") == "reboot")
                TellAction(t, "restart", "restart", Json::object());
            else
                TellAction(t, "shutdown",
                           "shutdown: the phone is off, and nothing happens until it is turned on",
                           Json::object());
        } else if (ev == "radio") {
            const int state = line.value("state", 0);
            const std::string text = state == 1 ? "flight mode on (the radio off)"
                                     : state == 5
                                         ? "flight mode off (the radio on)"
                                         : "the radio set to state " + std::to_string(state);
            TellAction(t, "radio", text, Json{{"state", state}});
        } else if (ev == "profile") {
            const std::string name = line.value("name", "");
            TellAction(t, "profile", "profile \"" + name + "\"",
                       Json{{"order", line.value("order", 0)}, {"name", name}});
        }
    }

    void TakeWindow(const std::string& t, const Json& line) {
        const std::string action = line.value("action", "");
        const long long hwnd = line.value("hwnd", 0LL);
        if (line.value("class", "") != "Dialog") return;
        const std::string title = line.value("title", "");
        if (action == "create") creating_.insert(hwnd);
        if (action == "show" || action == "destroy") creating_.erase(hwnd);
        if (action == "show" && (title == kAlarmTitle || title == kCountdownTitle))
            sounding_.insert(hwnd);
        if (action == "hide" || action == "destroy") sounding_.erase(hwnd);
        if (action == "show" && title == kAlarmTitle && alarms_.insert(hwnd).second) {
            CloseSeries();
            Tell(t, "alarm", "alarm (listed at its first ring, without snoozes)", Json::object());
        } else if (action == "show" && title == kCountdownTitle) {
            CloseSeries();
            Tell(t, "countdown", "countdown of ten seconds, which changes nothing", Json::object());
            countdown_ = told_.size() - 1;
        } else if (action == "show" && title == kMainTitle) {
            programShown_ = true;
        } else if (action == "destroy") {
            alarms_.erase(hwnd);
        }
    }

    void TakeAudio(const std::string& t, const Json& line) {
        const std::string action = line.value("action", "");
        const long long player = line.value("player", 0LL);
        const std::string file = line.value("file", "");
        if (action == "end" && series_ && series_->player == player) {
            series_->lastEnd = t;
        } else if (action == "stop" && series_ && series_->player == player) {
            CloseSeries();
        } else if (action == "play") {
            // A file that follows at once on the last of its player goes on with its series.
            const bool goesOn = series_ && series_->player == player && series_->lastEnd == t;
            if (!goesOn) {
                CloseSeries();
                // A dialog that sounds (the alarm, the countdown) plays with a player of its
                // own, which first plays while it opens or is up, never a chime; and an
                // alarm's sound is the alarm's.
                if (players_.insert(player).second && (!creating_.empty() || !sounding_.empty()))
                    dialogPlayers_.insert(player);
                if (!alarms_.empty() || dialogPlayers_.contains(player)) return;
                series_ = Series{t, player, "", {}, ""};
            }
            series_->lastEnd.clear();
            series_->files.push_back(file);
            if (const auto word = SpokenWord(file)) series_->words += *word;
        }
    }

    void CloseSeries() {
        if (!series_) return;
        Series s = std::move(*series_);
        series_.reset();
        Json files = Json::array();
        for (const std::string& f : s.files) files.push_back(f);
        std::string text = s.t.substr(14, 2) == "30" ? "half-hour chime" : "chime";
        if (!s.words.empty()) {
            text += " \"" + s.words + "\"";
        } else {
            text += " (";
            for (std::size_t i = 0; i < s.files.size(); ++i)
                text += (i ? ", " : "") + std::string(BaseName(s.files[i]));
            text += ")";
        }
        Tell(s.t, "chime", text, Json{{"words", s.words}, {"files", files}});
    }

    // What a countdown goes ahead with is told with it.
    void TellAction(const std::string& t, const std::string& what, const std::string& text,
                    const Json& fields) {
        if (countdown_) {
            Happening& countdown = told_[*countdown_];
            countdown.text = "countdown of ten seconds, then " + text;
            countdown.json["then"] = what;
            countdown.json["text"] = countdown.text;
            countdown_.reset();
        }
        Tell(t, what, text, fields);
    }

    void Tell(const std::string& t, const std::string& what, const std::string& text,
              const Json& fields) {
        Json json = {{"t", t}, {"ev", what}};
        for (auto it = fields.begin(); it != fields.end(); ++it) json[it.key()] = it.value();
        json["text"] = text;
        told_.push_back({t, what, text, std::move(json)});
    }

    std::vector<Happening> told_;
    std::optional<Series> series_;
    std::set<long long> alarms_;         // alarm windows on the screen
    std::set<long long> creating_;       // dialogs made and not shown yet
    std::set<long long> sounding_;       // alarms and countdowns on the screen
    std::set<long long> players_;        // every player heard
    std::set<long long> dialogPlayers_;  // the players of the dialogs that sound
    const bool firstBoot_;               // the first boot is told too
    bool booted_ = false;
    bool off_ = false;           // the phone went off since the last boot
    bool programShown_ = false;  // since the last boot
    // The countdown told last, until what it confirms happens.
    std::optional<std::size_t> countdown_;
};

// "Monday 2027-01-04" for a time "2027-01-04T...".
std::string DayHeading(const std::string& t) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    const std::string date = t.substr(0, 10);
    int y = 0;
    unsigned m = 0, d = 0;
    if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return date;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m},
                                          std::chrono::day{d}};
    if (!ymd.ok()) return date;
    return std::string(kDays[std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding()]) + " " +
           date;
}

}  // namespace

std::vector<Happening> TellEvents(const std::vector<Json>& lines, bool firstBoot) {
    return Storyteller(firstBoot).Tell(lines);
}

namespace {

// The events Storyteller::Take looks at; every other line changes nothing it tells.
bool IsTold(std::string_view ev) {
    for (std::string_view told :
         {"audio", "missed", "boot", "off", "window", "power", "radio", "profile"}) {
        if (ev == told) return true;
    }
    return false;
}

// The `ev` of a line as the event log writes it (`t`, then `ev`, first); nullopt when the
// line does not begin so, and must be parsed to be known.
std::optional<std::string_view> WrittenEventName(std::string_view text) {
    constexpr std::string_view kEv = "\"ev\":\"";
    constexpr std::size_t kWithin = 64;  // past `{"t":"2007-05-10T06:00:00.000",`
    const std::size_t at = text.substr(0, kWithin).find(kEv);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + kEv.size();
    const std::size_t end = text.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(start, end - start);
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    return name;
}

std::vector<Json> ReadLines(std::istream& in, bool toldOnly) {
    std::vector<Json> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (toldOnly) {
            const auto ev = WrittenEventName(text);
            if (ev && !IsTold(*ev)) continue;
        }
        Json line = Json::parse(text, nullptr, false);
        if (line.is_object()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<Json> ReadEventLines(std::istream& in) { return ReadLines(in, false); }

std::vector<Json> ReadToldEventLines(std::istream& in) { return ReadLines(in, true); }

void PrintHappenings(std::ostream& out, const std::vector<Happening>& happenings, bool json) {
    std::string day;
    for (const Happening& h : happenings) {
        if (json) {
            out << h.json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
            continue;
        }
        if (h.t.substr(0, 10) != day) {
            if (!day.empty()) out << '\n';
            day = h.t.substr(0, 10);
            out << DayHeading(h.t) << '\n';
        }
        out << "  " << h.t.substr(11, 8) << "  " << h.text << '\n';
    }
}

}  // namespace platform
