#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform {

// A local date and time as milliseconds since 1970-01-01 00:00:00 of the same time zone:
// the phone keeps local time only.
struct LocalDateTime {
    std::int64_t ms = 0;

    static LocalDateTime FromFields(int year, int month, int day, int hour, int minute, int second,
                                    int millisecond = 0);
    static LocalDateTime FromSystemTime(const SYSTEMTIME& st);
    // "YYYY-MM-DDTHH:MM:SS"; nullopt unless the text is exactly that and names a real time.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // The host's local time now.
    static LocalDateTime HostNow();

    SYSTEMTIME ToSystemTime() const;
    // "YYYY-MM-DDTHH:MM:SS.mmm", as the event log writes it.
    std::string ToString() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace platform
