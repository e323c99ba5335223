/*
 * Checks conversions of LocalDateTime between calendar fields, a signed count of milliseconds from
 * the start of 1970, SYSTEMTIME and text. A table of edge dates drives the main test, which builds
 * both ends of a day and steps one millisecond over midnight. The other tests cover days past a
 * month's end, strict parsing, known weekdays and the last year that SetLocalTime accepts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/kernel/local_time.h"
#include "winbase.h"

namespace {

using platform::LocalDateTime;

// 24 * 60 * 60 * 1000. LocalDateTime has no time zone or daylight shift in these checks, so a day
// has this length throughout.
constexpr std::int64_t kMsPerDay = 86'400'000;

struct Date {
    int year, month, day;
};

// Dates where calendar arithmetic goes wrong: leap days (2000 is a leap year, 1900 and 2100
// are not), month and year ends, the start of the count and the days before it.
struct EdgeDate {
    Date date;
    // Signed, because days before 1970 count down from zero: 1969-12-31 is -1 and 1601-01-01 is
    // -134774.
    std::int64_t daysSince1970;
    int weekday;  // Sunday is 0
    // Written out rather than computed, so that the test does not repeat the arithmetic it checks.
    Date next;
};

// Neighbouring rows check each other: 2000-02-28 is day 11015 and its successor, the leap day, is
// 11016. In 2100 the successor of February 28 is March 1 instead.
const EdgeDate kEdgeDates[] = {
    {{1601, 1, 1}, -134774, 1, {1601, 1, 2}},    {{1900, 1, 1}, -25567, 1, {1900, 1, 2}},
    {{1900, 2, 28}, -25509, 3, {1900, 3, 1}},    {{1969, 12, 31}, -1, 3, {1970, 1, 1}},
    {{1970, 1, 1}, 0, 4, {1970, 1, 2}},          {{1999, 12, 31}, 10956, 5, {2000, 1, 1}},
    {{2000, 1, 31}, 10987, 1, {2000, 2, 1}},     {{2000, 2, 28}, 11015, 1, {2000, 2, 29}},
    {{2000, 2, 29}, 11016, 2, {2000, 3, 1}},     {{2007, 5, 10}, 13643, 4, {2007, 5, 11}},
    {{2023, 4, 30}, 19477, 0, {2023, 5, 1}},     {{2024, 2, 29}, 19782, 4, {2024, 3, 1}},
    {{2026, 12, 31}, 20818, 4, {2027, 1, 1}},    {{2038, 1, 19}, 24855, 2, {2038, 1, 20}},
    {{2100, 2, 28}, 47540, 0, {2100, 3, 1}},     {{2100, 12, 31}, 47846, 5, {2101, 1, 1}},
    {{9999, 12, 31}, 2932896, 5, {10000, 1, 1}},
};

std::string Name(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST(LocalDateTimeTest, EdgeDatesCountTheirDaysWeekdaysAndSuccessors) {
    for (const EdgeDate& c : kEdgeDates) {
        SCOPED_TRACE(Name(c.date));
        const LocalDateTime midnight =
            LocalDateTime::FromFields(c.date.year, c.date.month, c.date.day, 0, 0, 0);
        // For 1969-12-31 this is -1 * 86,400,000, so midnight before 1970 is a negative count.
        EXPECT_EQ(midnight.ms, c.daysSince1970 * kMsPerDay);

        // The last millisecond of the day reads back field by field ...
        const LocalDateTime last =
            LocalDateTime::FromFields(c.date.year, c.date.month, c.date.day, 23, 59, 59, 999);
        // For 1969-12-31 the count here is -1. Splitting it into day and time must round down, to
        // day -1 and 86,399,999 ms; rounding toward zero would give day 0.
        const SYSTEMTIME st = last.ToSystemTime();
        EXPECT_EQ(st.wYear, c.date.year);
        EXPECT_EQ(st.wMonth, c.date.month);
        EXPECT_EQ(st.wDay, c.date.day);
        EXPECT_EQ(st.wDayOfWeek, c.weekday);
        EXPECT_EQ(st.wHour, 23);
        EXPECT_EQ(st.wMinute, 59);
        EXPECT_EQ(st.wSecond, 59);
        EXPECT_EQ(st.wMilliseconds, 999);
        // The way back must give the same millisecond, so no field may be lost or rounded in
        // SYSTEMTIME.
        EXPECT_EQ(LocalDateTime::FromSystemTime(st), last);

        // ... and the next one is midnight of the following day, a weekday later.
        const SYSTEMTIME following = LocalDateTime{last.ms + 1}.ToSystemTime();
        EXPECT_EQ(following.wYear, c.next.year);
        EXPECT_EQ(following.wMonth, c.next.month);
        EXPECT_EQ(following.wDay, c.next.day);
        // The remainder wraps Saturday to Sunday: 5 gives 6, while 6 would give 0.
        EXPECT_EQ(following.wDayOfWeek, (c.weekday + 1) % 7);
        // The fields are unsigned, so their small values add up to zero just when all three are
        // zero.
        EXPECT_EQ(following.wHour + following.wMinute + following.wSecond, 0);
        EXPECT_EQ(following.wMilliseconds, 0);
    }
}

TEST(LocalDateTimeTest, ADayPastTheMonthsEndCountsOnIntoTheNextMonth) {
    // SetLocalTime takes any day from 1 to 31 in any month.
    struct Case {
        Date given;
        Date meant;
    };
    const Case cases[] = {
        {{2023, 2, 31}, {2023, 3, 3}},    {{2024, 2, 30}, {2024, 3, 1}},
        {{2100, 2, 29}, {2100, 3, 1}},    {{2023, 4, 31}, {2023, 5, 1}},
        {{2023, 12, 31}, {2023, 12, 31}},
    };
    for (const Case& c : cases) {
        // February 2023 has 28 days, so day 31 is three days past its end and means March 3. In
        // leap year 2024, day 30 is one past the end and means March 1. Both sides use noon, so
        // equality also shows that the time of day is kept.
        EXPECT_EQ(LocalDateTime::FromFields(c.given.year, c.given.month, c.given.day, 12, 0, 0),
                  LocalDateTime::FromFields(c.meant.year, c.meant.month, c.meant.day, 12, 0, 0))
            << Name(c.given);
    }
}

TEST(LocalDateTimeTest, ParsesOnlyRealTimes) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The format is fixed: two-digit months, a 'T' between date and time, and seconds present.
    // Hour 24 is refused, and years start at 1601. Unlike FromFields, Parse does not carry
    // 2023-04-31 over into May.
    const Case cases[] = {
        {"2007-05-10T14:00:00", true},
        {"2024-02-29T23:59:59", true},
        {"2023-02-29T00:00:00", false},
        {"2007-05-10T24:00:00", false},
        {"2007-5-10T14:00:00", false},
        {"2007-05-10 14:00:00", false},
        {"2007-05-10T14:00", false},
        {"", false},
        {"abcd-ef-ghTij:kl:mn", false},
        {"2007-13-01T00:00:00", false},
        // Only dates of the calendar.
        {"2000-02-29T00:00:00", true},
        {"1900-02-29T00:00:00", false},
        {"2100-02-29T00:00:00", false},
        {"2400-02-29T00:00:00", true},
        {"2023-04-30T12:00:00", true},
        {"2023-04-31T12:00:00", false},
        {"2023-12-31T23:59:59", true},
        {"2023-12-32T00:00:00", false},
        {"2023-00-10T00:00:00", false},
        {"2023-01-00T00:00:00", false},
        {"1601-01-01T00:00:00", true},
        {"1600-12-31T23:59:59", false},
        {"9999-12-31T23:59:59", true},
        {"1969-12-31T23:59:59", true},
    };
    for (const Case& c : cases) {
        const auto parsed = LocalDateTime::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            // The input has no milliseconds but ToString prints them, so an accepted text comes
            // back with ".000" added. This also catches a date that was accepted but moved to
            // another day.
            EXPECT_EQ(parsed->ToString(), std::string(c.text) + ".000");
        }
    }
}

TEST(LocalDateTimeTest, WeekdaysFollowTheCalendar) {
    // 2007-05-10 was a Thursday; 2000-01-01 a Saturday; 1999-12-31 a Friday.
    EXPECT_EQ(LocalDateTime::FromFields(2007, 5, 10, 0, 0, 0).ToSystemTime().wDayOfWeek, 4);
    EXPECT_EQ(LocalDateTime::FromFields(2000, 1, 1, 0, 0, 0).ToSystemTime().wDayOfWeek, 6);
    EXPECT_EQ(LocalDateTime::FromFields(1999, 12, 31, 23, 59, 59).ToSystemTime().wDayOfWeek, 5);
}

TEST(LocalDateTimeTest, SetLocalTimeRefusesYearsPastTheCalendarsEnd) {
    SYSTEMTIME st{};
    // One year past the last accepted one. The other date fields are valid, so the year alone
    // causes the refusal.
    st.wYear = 30828;
    st.wMonth = 1;
    st.wDay = 1;
    EXPECT_FALSE(SetLocalTime(&st));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // The last day of year 30827 must still survive the trip through the millisecond count and
    // back.
    const SYSTEMTIME last =
        LocalDateTime::FromFields(30827, 12, 31, 23, 59, 59, 999).ToSystemTime();
    EXPECT_EQ(last.wYear, 30827);
    EXPECT_EQ(last.wMonth, 12);
    EXPECT_EQ(last.wDay, 31);
}

}  // namespace
