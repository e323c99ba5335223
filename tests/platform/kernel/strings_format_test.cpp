/*
 * Checks the phone's wide-character formatters against exact expected text. Most tests go through
 * Format, which fills an oversized buffer with '#', calls wsprintfW and keeps both the buffer and
 * the returned count, so that text, length and writes past the limit can be checked from one
 * result. The rest call wvsprintfW through a variadic lambda, or _snwprintf, which takes a buffer
 * size and also formats floating-point values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/utf_convert.h"
#include "winstring.h"

namespace {

// Formats into a buffer larger than the limit, with a guard after it.
struct Formatted {
    // The output limit is 1024 units with the terminator, so indexes 1024 to 1099 must still hold
    // '#' after any call.
    WCHAR buffer[1100];
    int count = 0;
    // Reads up to the first NUL, so it relies on the formatter having terminated its output.
    std::string text() const { return platform::ToUtf8(std::u16string(buffer)); }
};

// Arguments are taken by value and passed on through C varargs, so string literals arrive as
// pointers and each argument's type must fit its conversion.
template <class... Args>
Formatted Format(const WCHAR* format, Args... args) {
    Formatted f;
    for (WCHAR& ch : f.buffer) ch = u'#';
    f.count = wsprintfW(f.buffer, format, args...);
    return f;
}

TEST(StringsFormat, IntegerConversions) {
    // The h size keeps the low 16 bits: 65537 is 0x10001 and prints as 1. The l size stays at 32
    // bits, so a plain int serves for %ld and %lu. The sign counts towards a zero-padded width,
    // giving -007 for %04d, and a minus flag overrides the zero flag. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int.
    struct Case {
        const char16_t* format;
        int value;
        const char* expected;
    } cases[] = {
        {u"%d", 0, "0"},
        {u"%d", -42, "-42"},
        {u"%i", 2147483647, "2147483647"},
        {u"%d", -2147483647 - 1, "-2147483648"},
        {u"%u", -1, "4294967295"},
        {u"%lu", 300, "300"},
        {u"%ld", -7, "-7"},
        {u"%x", 255, "ff"},
        {u"%X", 0xBEEF, "BEEF"},
        {u"%#x", 255, "0xff"},
        {u"%02d", 5, "05"},
        {u"%02d", 14, "14"},
        {u"%02d", 123, "123"},
        {u"%04d", 7, "0007"},
        {u"%04d", -7, "-007"},
        {u"%2d", 5, " 5"},
        {u"%-4d|", 5, "5   |"},
        {u"%-04d|", 5, "5   |"},
        {u"%.3d", 5, "005"},
        {u"%hd", 65537, "1"},
        {u"%hu", -1, "65535"},
        {u"[%5X]", 0xab, "[   AB]"},
    };
    for (const auto& c : cases) {
        const Formatted f = Format(c.format, c.value);
        EXPECT_EQ(f.text(), c.expected) << platform::ToUtf8(c.format);
        // The count leaves out the terminator; the expected texts are ASCII, so bytes and UTF-16
        // units agree.
        EXPECT_EQ(f.count, static_cast<int>(std::string(c.expected).size()));
    }
}

TEST(StringsFormat, SixtyFourBitSizes) {
    // These values need more than 32 bits, so a conversion that read only the low half would print
    // something else.
    EXPECT_EQ(Format(u"%I64d", -5000000000LL).text(), "-5000000000");
    EXPECT_EQ(Format(u"%llu", 18446744073709551615ULL).text(), "18446744073709551615");
    EXPECT_EQ(Format(u"%I64X", 0x123456789ABCULL).text(), "123456789ABC");
}

TEST(StringsFormat, TextAndCharacters) {
    EXPECT_EQ(Format(u"%sSound\\Orlivan.wav", u"\\Program Files\\鸣钟精灵\\").text(),
              "\\Program Files\\鸣钟精灵\\Sound\\Orlivan.wav");
    // Only the 2 comes from %c; the 0 after it is literal text.
    EXPECT_EQ(Format(u"%sSound\\%c0.wav", u"\\p\\", static_cast<int>(u'2')).text(),
              "\\p\\Sound\\20.wav");
    EXPECT_EQ(Format(u"%c", static_cast<int>(u'钟')).text(), "钟");
    // A null string prints a placeholder instead of being read.
    EXPECT_EQ(Format(u"<%s>", static_cast<const WCHAR*>(nullptr)).text(), "<(null)>");
    EXPECT_EQ(Format(u"[%6s][%-6s]", u"ab", u"cd").text(), "[    ab][cd    ]");
    // For strings the precision is a maximum length.
    EXPECT_EQ(Format(u"%.2s", u"abcdef").text(), "ab");
    // Both conversions take a narrow string, decoded as UTF-8.
    EXPECT_EQ(Format(u"%S|%hs", "narrow", "ütf").text(), "narrow|ütf");
    EXPECT_EQ(Format(u"%ls", u"wide").text(), "wide");
    EXPECT_EQ(Format(u"100%%").text(), "100%");
}

TEST(StringsFormat, TheProgramsRowAndTimeFormats) {
    EXPECT_EQ(Format(u"鸣钟精灵 -> %02d:%02d - %02d:%02d", 6, 0, 22, 0).text(),
              "鸣钟精灵 -> 06:00 - 22:00");
    EXPECT_EQ(Format(u"%02d:%02d:%02d %04d-%02d-%02d", 9, 5, 0, 2007, 5, 10).text(),
              "09:05:00 2007-05-10");
}

// Unknown conversions are copied and consume nothing, so the arguments after them
// still line up with the conversions that follow.
TEST(StringsFormat, UnknownConversionsAreCopiedAndReadNoArgument) {
    // Had %q taken the 7, nothing would be left for %d.
    EXPECT_EQ(Format(u"%q %d", 7).text(), "%q 7");
    // The whole conversion is copied, width and precision included, and 3 still reaches %d.
    EXPECT_EQ(Format(u"%5.2f|%d", 3).text(), "%5.2f|3");
    // A * width is not supported, so it does not read an argument either.
    EXPECT_EQ(Format(u"%*d|%s", u"x").text(), "%*d|x");
    // A format that ends in the middle of a conversion is copied as it stands, without reading
    // past its end.
    EXPECT_EQ(Format(u"end %").text(), "end %");
    EXPECT_EQ(Format(u"end %04").text(), "end %04");
}

TEST(StringsFormat, OutputStopsAtTheLimitAndIsTerminated) {
    std::u16string longText(1500, u'a');
    // 1500 characters are cut to 1023 plus the terminator at index 1023; the '#' after it shows
    // that nothing more was written.
    const Formatted f = Format(u"%s", longText.c_str());
    EXPECT_EQ(f.count, 1023);
    EXPECT_EQ(f.buffer[1023], 0);
    EXPECT_EQ(f.buffer[1024], u'#');
    EXPECT_EQ(lstrlenW(f.buffer), 1023);

    // The limit holds for literal text too: the b's alone fill the buffer before %d is reached.
    std::u16string format(1030, u'b');
    format += u"%d";
    const Formatted g = Format(format.c_str(), 5);
    EXPECT_EQ(g.count, 1023);
    EXPECT_EQ(g.buffer[1024], u'#');
}

TEST(StringsFormat, VaListVariant) {
    // A va_list can only be made inside a variadic function, hence this small wrapper.
    auto call = [](WCHAR* out, const WCHAR* format, ...) {
        va_list args;
        va_start(args, format);
        const int n = wvsprintfW(out, format, args);
        va_end(args);
        return n;
    };
    WCHAR buffer[1024];
    EXPECT_EQ(call(buffer, u"%s=%d", u"x", 3), 3);
    EXPECT_EQ(std::u16string(buffer), u"x=3");
}

}  // namespace

namespace {

// The C library's formatter: wsprintfW's conversions and %f; its output is cut to the
// buffer given, terminated, and a cut is reported as -1.
TEST(StringsFormat, SnwprintfFormatsFloatsWithinItsBuffer) {
    // Exact halves round to the even digit: 0.125 gives 0.12, 34.375 gives 34 at no decimals
    // because it is below the half, and 2.25 gives 2.2. The value 4294967295 does not fit a signed
    // 32-bit integer, so it would expose a conversion through one.
    struct Case {
        const char16_t* format;
        double value;
        const char* expected;
    } cases[] = {
        {u"%.2fMB", 64.0, "64.00MB"},      {u"%.2fMB(%%)", 0.125, "0.12MB(%)"},
        {u"%.0f%%", 34.375, "34%"},        {u"%.0f%%", 65.625, "66%"},
        {u"%.0fKB", 64.0, "64KB"},         {u"%f", -1.5, "-1.500000"},
        {u"%8.2f|", 3.14159, "    3.14|"}, {u"%-8.1f|", 2.25, "2.2     |"},
        {u"%08.3f", -2.5, "-002.500"},     {u"%.0f", 4294967295.0, "4294967295"},
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        const int n = _snwprintf(buffer, 64, c.format, c.value);
        EXPECT_EQ(platform::ToUtf8(std::u16string(buffer)), c.expected) << c.expected;
        EXPECT_EQ(n, lstrlenW(buffer));
    }
    WCHAR mixed[64];
    // Mixes integer, string and floating-point arguments, so each conversion must read its own
    // type for the next to line up.
    _snwprintf(mixed, 64, u"%s %d %.1f %u", u"a", -3, 0.25, 7u);
    EXPECT_EQ(std::u16string(mixed), u"a -3 0.2 7");

    // One unit longer than the size passed below, so index 5 is the guard.
    WCHAR small[6];
    std::fill(std::begin(small), std::end(small), u'#');
    // 123.46 needs six characters and a terminator; five units keep "123." and the terminator, and
    // the cut returns -1.
    EXPECT_EQ(_snwprintf(small, 5, u"%.2f", 123.456), -1);
    EXPECT_EQ(std::u16string(small), u"123.");
    EXPECT_EQ(small[5], u'#');
    EXPECT_EQ(_snwprintf(small, 5, u"%.1f", 1.5), 3);
    // Four characters and the terminator take all five units, so this is not a cut.
    EXPECT_EQ(_snwprintf(small, 5, u"%.1f", 12.5), 4) << "exactly fits with its NUL";
    EXPECT_EQ(_snwprintf(nullptr, 5, u"x"), -1);

    // wsprintfW keeps to its own conversions.
    WCHAR plain[64];
    // To wsprintfW %f is an unknown conversion, so it is copied and the 1.0 is never read.
    wsprintfW(plain, u"%.2f", 1.0);
    EXPECT_EQ(std::u16string(plain), u"%.2f");
}

}  // namespace
