/*
 * Checks copying, appending, number conversion and the UTF-8 boundary on 16-bit strings. Buffers
 * for bounded copies are first filled with '#', so padding, termination and stray writes can be
 * told apart. Numbers go both ways, from text with clamping and to text in several radixes, and
 * the last test feeds malformed input to the converters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/utf_convert.h"
#include "winstring.h"

namespace {

TEST(StringsCopy, LstrcpynTruncatesAndTerminates) {
    struct Case {
        const char16_t* source;
        // Room in the destination, terminator included: 5 keeps four letters of "Close", and 1
        // leaves nothing but the terminator.
        int max;
        const char16_t* expected;
    } cases[] = {
        {u"Close", 6, u"Close"},   {u"Close", 5, u"Clos"}, {u"Close", 1, u""},
        {u"Close", 100, u"Close"}, {u"", 4, u""},
    };
    for (const auto& c : cases) {
        WCHAR buffer[16];
        for (WCHAR& ch : buffer) ch = u'#';
        EXPECT_EQ(lstrcpynW(buffer, c.source, c.max), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.max;
        // For "Clos" the terminator is at index 4, so index 5 must still hold the filler. This
        // also shows that the rest is not padded with zeros, unlike wcsncpy below.
        const std::size_t length = std::u16string(c.expected).size();
        EXPECT_EQ(buffer[length + 1], u'#') << "wrote past the terminator";
    }
    WCHAR untouched[2] = {u'x', u'y'};
    // With a size of 0 there is no room even for a terminator, so nothing is written.
    EXPECT_EQ(lstrcpynW(untouched, u"abc", 0), untouched);
    EXPECT_EQ(untouched[0], u'x');
}

TEST(StringsCopy, CopyAndConcatenate) {
    WCHAR buffer[64];
    EXPECT_EQ(lstrcpyW(buffer, u"\\Windows"), buffer);
    EXPECT_EQ(lstrcatW(buffer, u"\\StartUp.exe"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"\\Windows\\StartUp.exe");
    EXPECT_EQ(lstrlenW(buffer), 20);
    EXPECT_EQ(lstrcpyW(nullptr, u"x"), nullptr);
    // A null source makes the append return null and leaves the text already in the buffer intact.
    EXPECT_EQ(lstrcatW(buffer, nullptr), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"\\Windows\\StartUp.exe");

    wcscpy(buffer, u"鸣钟");
    wcscat(buffer, u"精灵");
    EXPECT_EQ(wcslen(buffer), 4u);
    // The limit counts appended units, here " 3.5"; the terminator comes on top of it.
    wcsncat(buffer, u" 3.5 正式版", 4);
    EXPECT_EQ(std::u16string(buffer), u"鸣钟精灵 3.5");
}

TEST(StringsCopy, WcsncpyPadsAndDoesNotTerminateWhenFull) {
    WCHAR buffer[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    wcsncpy(buffer, u"ab", 4);
    // The explicit length of 6 keeps the zeros in the comparison. Two letters are padded with two
    // zeros to reach the count of 4.
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0##", 6));
    wcsncpy(buffer, u"abcdefgh", 3);
    // Three letters use up the count, so no terminator is written; the zero at index 3 is left
    // from the previous call.
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"abc\0##", 6));
}

TEST(StringsCopy, DecimalParsing) {
    struct Case {
        const char16_t* text;
        // Values out of range clamp to the LONG limits. The lowest one is written as -2147483647 -
        // 1 because 2147483648 does not fit an int before the minus is applied.
        LONG value;
    } cases[] = {
        {u"131", 131},
        {u"  \t 42xyz", 42},
        {u"-17", -17},
        {u"+8", 8},
        {u"", 0},
        {u"abc", 0},
        {u"- 5", 0},
        {u"0009", 9},
        {u"1000", 1000},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"99999999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999999", -2147483647 - 1},
        {u"１２", 0},  // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_wtol(c.text), c.value) << platform::ToUtf8(c.text);
        EXPECT_EQ(_wtoi(c.text), c.value) << platform::ToUtf8(c.text);
    }
    EXPECT_EQ(_wtol(nullptr), 0);
}

TEST(StringsCopy, IntegerToText) {
    struct Case {
        int value;
        // Radix 10 keeps the sign, while radix 16 prints the 32-bit pattern, so -1 gives ffffffff.
        int radix;
        const char16_t* expected;
    } cases[] = {
        {0, 10, u"0"},     {131, 10, u"131"},
        {-42, 10, u"-42"}, {-2147483647 - 1, 10, u"-2147483648"},
        {255, 16, u"ff"},  {-1, 16, u"ffffffff"},
        {5, 2, u"101"},    {35, 36, u"z"},
    };
    for (const auto& c : cases) {
        WCHAR buffer[40];
        EXPECT_EQ(_itow(c.value, buffer, c.radix), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.value << " radix " << c.radix;
    }
    WCHAR buffer[4] = {u'x'};
    // Radix 1 cannot express a number, and the result is an empty string in place of the 'x'.
    _itow(5, buffer, 1);
    EXPECT_EQ(buffer[0], 0);
}

TEST(StringsCopy, Utf8AndUtf16AtTheHostBoundary) {
    EXPECT_EQ(platform::ToUtf8(u"鸣钟精灵 Orlivan"), "鸣钟精灵 Orlivan");
    EXPECT_EQ(platform::ToUtf16("鸣钟精灵 Orlivan"), u"鸣钟精灵 Orlivan");
    EXPECT_EQ(platform::ToUtf8(u"\U0001F514"), "\xF0\x9F\x94\x94");
    EXPECT_EQ(platform::ToUtf16("\xF0\x9F\x94\x94"), u"\U0001F514");

    struct Bad {
        const char* utf8;
        const char16_t* utf16;
    } bad[] = {
        {"a\xFFz", u"a\uFFFDz"},                            // a byte that never starts a sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE2\x82", u"\uFFFD"},                            // truncated at the end
        {"\xE2\x82x", u"\uFFFDx"},                          // truncated before a letter
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\x80", u"\uFFFD"},                                // a stray continuation byte
    };
    for (const auto& b : bad) EXPECT_EQ(platform::ToUtf16(b.utf8), b.utf16) << b.utf8;

    const char16_t loneHigh[] = {u'a', 0xD83D, u'b', 0};
    const char16_t loneLow[] = {0xDC14, 0};
    // The literal is split because a 'b' directly after \xBD would be read as another hex digit.
    EXPECT_EQ(platform::ToUtf8(loneHigh),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(platform::ToUtf8(loneLow), "\xEF\xBF\xBD");
}

}  // namespace
