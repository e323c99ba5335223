#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace platform {

// One thing that happened on the phone, as a user would name it: a chime with the words
// it speaks, an alarm, a countdown, what a countdown did (restart, shutdown, flight mode,
// a profile), the phone starting again.
struct Happening {
    std::string t;                // the phone's local time, as in the event log
    std::string what;             // "chime", "alarm", "countdown", "restart", "shutdown", ...
    std::string text;             // in the user's words
    nlohmann::ordered_json json;  // the same as one line of JSON, on the event log's pattern
};

// Tells the story of an event log: the lines in their order, each an object with `t` and
// `ev`. The first boot of the log is told only with `firstBoot` (in an agenda the phone is
// simply on); every later one is.
std::vector<Happening> TellEvents(const std::vector<nlohmann::ordered_json>& lines,
                                  bool firstBoot = false);

// Reads an event log's lines; lines that are not JSON objects are skipped.
std::vector<nlohmann::ordered_json> ReadEventLines(std::istream& in);
// The same, leaving out at once, without parsing them, the lines of events that TellEvents
// tells nothing of (most of a log: the title bar's icons, volumes, processes): the story is
// the same, and a week's log is read in a fraction of the time.
std::vector<nlohmann::ordered_json> ReadToldEventLines(std::istream& in);

// The happenings grouped by day ("Monday 2027-01-04", then "  HH:MM:SS  text"), or as JSON
// lines.
void PrintHappenings(std::ostream& out, const std::vector<Happening>& happenings, bool json);

}  // namespace platform
