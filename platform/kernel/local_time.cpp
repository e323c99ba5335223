/*
 * Converts between calendar fields, text and a count of milliseconds since the local 1970-01-01.
 * The ways in all end in FromFields, and ToString goes out through ToSystemTime, so text and
 * fields share one calendar. No time zone is applied except in HostNow, where the C library first
 * turns the host's clock into local fields.
 */
#include "platform/kernel/local_time.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

namespace chrono = std::chrono;

// The phone's calendar is its own local one: days count from its 1970-01-01.
using LocalMs = chrono::local_time<chrono::milliseconds>;

chrono::year_month_day Date(int year, int month, int day) {
    return {chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
            chrono::day{static_cast<unsigned>(day)}};
}

// Reads exactly `len` digits. The digit check is needed because from_chars accepts a minus sign
// for an int: "-1" in the month's place would otherwise parse.
bool ParseFixed(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return ec == std::errc() && ptr == text.data() + pos + len;
}

}  // namespace

LocalDateTime LocalDateTime::FromFields(int year, int month, int day, int hour, int minute,
                                        int second, int millisecond) {
    // A day past the end of its month counts on into the next one (SetLocalTime takes any
    // day from 1 to 31): the calendar's own rule for such a date.
    const chrono::local_days date{Date(year, month, day)};
    // 31 April arrives here as 1 May. The month must already be 1 to 12, since the calendar gives
    // no defined day for any other.
    const LocalMs time = date + chrono::hours{hour} + chrono::minutes{minute} +
                         chrono::seconds{second} + chrono::milliseconds{millisecond};
    return {time.time_since_epoch().count()};
}

LocalDateTime LocalDateTime::FromSystemTime(const SYSTEMTIME& st) {
    return FromFields(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                      st.wMilliseconds);
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length is tested first, so the fixed positions read after it all exist.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ParseFixed(text, 0, 4, y) || !ParseFixed(text, 5, 2, mo) || !ParseFixed(text, 8, 2, d) ||
        !ParseFixed(text, 11, 2, h) || !ParseFixed(text, 14, 2, mi) || !ParseFixed(text, 17, 2, s))
        return std::nullopt;
    // ok() refuses dates such as 30 February, which FromFields would carry on into March.
    if (y < 1601 || !Date(y, mo, d).ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return FromFields(y, mo, d, h, mi, s);
}

LocalDateTime LocalDateTime::HostNow() {
    // GCC 12's library has the calendar but no time zones: the C library reads the host's.
    const auto now = chrono::floor<chrono::milliseconds>(chrono::system_clock::now());
    // `tm` holds no milliseconds, so the time is split at the whole second and the remainder, 0 to
    // 999, is passed on separately.
    const auto second = chrono::floor<chrono::seconds>(now);
    const std::time_t secs = chrono::system_clock::to_time_t(second);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec, static_cast<int>((now - second).count()));
}

SYSTEMTIME LocalDateTime::ToSystemTime() const {
    const LocalMs time{chrono::milliseconds{ms}};
    // Rounds down, not toward zero, so times before 1970 work: ms = -1 gives day -1 and
    // 23:59:59.999 of 1969-12-31, where truncation would leave a negative time of day.
    const chrono::local_days day = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date{day};
    const chrono::hh_mm_ss inDay{time - day};
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    st.wDayOfWeek = static_cast<WORD>(chrono::weekday{day}.c_encoding());  // Sunday is 0
    st.wHour = static_cast<WORD>(inDay.hours().count());
    st.wMinute = static_cast<WORD>(inDay.minutes().count());
    st.wSecond = static_cast<WORD>(inDay.seconds().count());
    st.wMilliseconds = static_cast<WORD>(inDay.subseconds().count());
    return st;
}

std::string LocalDateTime::ToString() const {
    const SYSTEMTIME st = ToSystemTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", unsigned{st.wYear},
                  unsigned{st.wMonth}, unsigned{st.wDay}, unsigned{st.wHour}, unsigned{st.wMinute},
                  unsigned{st.wSecond}, unsigned{st.wMilliseconds});
    return text;
}

}  // namespace platform
