/*
 * Checks the conversion between time strings and seconds in both directions, with tables of cases.
 * The reader must turn the clock part into signed seconds, whatever the date, and the writer puts
 * a fixed date in front. Each written string is then parsed again, so the two functions must agree
 * over the whole int range.
 */
#include "settings/time_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(TimeString, ReadingTakesWhatParsesAndCountsTheRestAsZero) {
    struct Case {
        std::u16string text;
        int seconds;
    };
    // Reading stops at the first field that fails and keeps what came before: "6:x:7" gives 21600,
    // without the 7. 1193047 hours are 4294969200 seconds, which would wrap to 1904, or 00:31:44.
    const Case cases[] = {
        {u"2007-5-10 6:0:0", 21600},
        {u"2007-5-10 6:5:0", 21900},
        {u"2007-05-10 06:05:09", 21909},
        {u"2007-5-10 22:0:0", 79200},
        {u"2007-5-10 25:0:0", 90000},
        {u"2007-5-10 -1:0:0", -3600},
        {u"2007-5-10 +1:+1:+1", 3661},
        {u" 2007-5-10\t\t 6: 7: 8", 6 * 3600 + 7 * 60 + 8},
        {u"2007-5-106:0:0",
         0},  // the day swallows the hour: "106", then ":" is no "-"... (no hour)
        {u"2007-5-10 6", 21600},
        {u"2007-5-10 6:5", 21900},
        {u"2007-5-10 6:5:7xyz", 21907},
        {u"2007-5-10 6:x:7", 21600},
        {u"2007 -5-10 6:0:0", 0},
        {u"2007/5/10 6:0:0", 0},
        {u"abc", 0},
        {u"", 0},
        {u"%n%s%d%x", 0},
        {u"2007-5-10 %n:%s:%d", 0},
        {u"2007-5-10 -:0:0", 0},
        // Sums beyond 32 bits stay at its ends: wrapped, they would show as negative times
        // or land on a time of day (00:31:44) and fire.
        {u"2007-5-10 99999999999:0:0", INT_MAX},
        {u"2007-5-10 600000:0:0", INT_MAX},
        {u"2007-5-10 1193047:0:0", INT_MAX},
        {u"2007-5-10 -600000:0:0", INT_MIN},
        {u"2007-5-10 596523:14:8", INT_MAX},
        {u"2007-5-10 0:-2147483648:0", INT_MIN},
        {u"2007-5-10 0:0:-2147483648", INT_MIN},
        {u"2007-5-10 0:0:2147483647", INT_MAX},
        {u"2007-5-10 " + std::u16string(300, u'0') + u"7:0:0", 25200},
        {u"2007-5-10 ６:0:0", 0},  // full-width digits are no digits
    };
    for (const Case& c : cases) {
        // Cuts each UTF-16 unit to a char, so the full-width digit is garbled, but only in the
        // failure label.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(ParseTimeString(c.text.c_str()), c.seconds);
    }
    EXPECT_EQ(ParseTimeString(nullptr), 0);
}

TEST(TimeString, WritingUsesPlainDecimalAndReadsBack) {
    struct Case {
        int seconds;
        const char16_t* text;
    };
    // Every nonzero field carries the sign, so that the plain sum reads back: -3661 is -3600 - 60
    // - 1.
    const Case cases[] = {
        {21900, u"2007-5-10 6:5:0"},
        {0, u"2007-5-10 0:0:0"},
        {86399, u"2007-5-10 23:59:59"},
        {90000, u"2007-5-10 25:0:0"},
        {-1, u"2007-5-10 0:0:-1"},
        {-3661, u"2007-5-10 -1:-1:-1"},
        {INT_MIN, u"2007-5-10 -596523:-14:-8"},
        {INT_MAX, u"2007-5-10 596523:14:7"},
    };
    for (const Case& c : cases) {
        // The INT_MIN row needs 24 characters and the terminator.
        WCHAR buffer[TIME_STRING_CHARS];
        FormatTimeString(c.seconds, buffer);
        EXPECT_EQ(std::u16string(buffer), c.text);
        EXPECT_EQ(ParseTimeString(buffer), c.seconds);
    }
}

}  // namespace
