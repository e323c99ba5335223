#include "platform/kernel/local_time.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ParseFixed(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return ec == std::errc() && ptr == text.data() + pos + len;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

LocalDateTime LocalDateTime::FromFields(int year, int month, int day, int hour, int minute,
                                        int second, int millisecond) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond};
}

LocalDateTime LocalDateTime::FromSystemTime(const SYSTEMTIME& st) {
    return FromFields(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                      st.wMilliseconds);
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ParseFixed(text, 0, 4, y) || !ParseFixed(text, 5, 2, mo) || !ParseFixed(text, 8, 2, d) ||
        !ParseFixed(text, 11, 2, h) || !ParseFixed(text, 14, 2, mi) || !ParseFixed(text, 17, 2, s))
        return std::nullopt;
    if (y < 1601 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59)
        return std::nullopt;
    return FromFields(y, mo, d, h, mi, s);
}

LocalDateTime LocalDateTime::HostNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const std::time_t secs = static_cast<std::time_t>(FloorDiv(ms.count(), 1000));
    std::tm tm{};
    localtime_r(&secs, &tm);
    return FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec, static_cast<int>(ms.count() - FloorDiv(ms.count(), 1000) * 1000));
}

SYSTEMTIME LocalDateTime::ToSystemTime() const {
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    const std::int64_t inDay = ms - days * kMsPerDay;
    const Civil c = CivilFromDays(days);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(c.year);
    st.wMonth = static_cast<WORD>(c.month);
    st.wDay = static_cast<WORD>(c.day);
    // 1970-01-01 was a Thursday; Sunday is 0.
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    st.wHour = static_cast<WORD>(inDay / 3'600'000);
    st.wMinute = static_cast<WORD>(inDay / 60'000 % 60);
    st.wSecond = static_cast<WORD>(inDay / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(inDay % 1000);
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
