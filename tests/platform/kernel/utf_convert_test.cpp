/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, driven by two tables. A row runs
 * through the lenient conversion, which puts U+FFFD in place of bad input, the strict one, which
 * returns no value for it, and the mode that keeps unpaired surrogates. Results are compared as
 * hex dumps, so a failure shows the exact units. The last test walks a string one code point at a
 * time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/utf_convert.h"

namespace {

using platform::LoneSurrogates;

std::string Hex(std::string_view bytes) {
    std::string text;
    // Two digits, a blank and the terminator fill these four bytes exactly.
    char piece[4];
    for (const char c : bytes) {
        // Where char is signed, E9 would otherwise widen to FFFFFFE9 and no longer fit the piece.
        std::snprintf(piece, sizeof piece, "%02X ", static_cast<unsigned char>(c));
        text += piece;
    }
    return text;
}

std::string Hex(std::u16string_view units) {
    std::string text;
    char piece[8];
    for (const char16_t u : units) {
        std::snprintf(piece, sizeof piece, "%04X ", static_cast<unsigned>(u));
        text += piece;
    }
    return text;
}

// A strict conversion accepts exactly the well-formed texts, and gives what the lenient
// one gives for them.
template <class Text>
void ExpectStrict(const std::optional<Text>& strict, bool wellFormed, const Text& lenient) {
    EXPECT_EQ(strict.has_value(), wellFormed);
    // A value that is wrongly absent has already failed above; this keeps the empty optional from
    // being read.
    if (strict) {
        EXPECT_EQ(Hex(*strict), Hex(lenient));
    }
}

// From UTF-16: what the lenient conversion gives, whether the strict one accepts the text,
// and what keeping unpaired surrogates gives (the registry's names).
struct FromUtf16Case {
    const char* name;
    std::u16string units;
    std::string utf8;
    bool wellFormed;
    // Unpaired surrogates appear here as three-byte sequences, so D83D becomes ED A0 BD. In
    // well-formed rows this equals utf8.
    std::string kept;
};

// The rows from U+007F to U+FFFF sit at the points where the UTF-8 length changes: 7F takes one
// byte and 80 two, 7FF two and 800 three, and FFFF is the last with three. Texts with a NUL inside
// are built with an explicit length, since they would otherwise end at it.
const FromUtf16Case kFromUtf16[] = {
    {"empty", u"", "", true, ""},
    {"ASCII", u"Orlivan", "Orlivan", true, "Orlivan"},
    {"Chinese", u"鸣钟", "\xE9\xB8\xA3\xE9\x92\x9F", true, "\xE9\xB8\xA3\xE9\x92\x9F"},
    {"a NUL inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3), true,
     std::string("a\0b", 3)},
    {"U+007F", u"\u007F", "\x7F", true, "\x7F"},
    {"U+0080", u"\u0080", "\xC2\x80", true, "\xC2\x80"},
    {"U+07FF", u"\u07FF", "\xDF\xBF", true, "\xDF\xBF"},
    {"U+0800", u"\u0800", "\xE0\xA0\x80", true, "\xE0\xA0\x80"},
    {"U+FFFF", u"\uFFFF", "\xEF\xBF\xBF", true, "\xEF\xBF\xBF"},
    {"a pair", u"\U0001F514", "\xF0\x9F\x94\x94", true, "\xF0\x9F\x94\x94"},
    {"U+10FFFF", u"\U0010FFFF", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
    {"a lone high surrogate",
     {u'a', 0xD83D, u'b'},
     "a\xEF\xBF\xBD"
     "b",
     false,
     "a\xED\xA0\xBD"
     "b"},
    {"a lone low surrogate", {0xDC14}, "\xEF\xBF\xBD", false, "\xED\xB0\x94"},
    {"a high surrogate at the end", {u'x', 0xD800}, "x\xEF\xBF\xBD", false, "x\xED\xA0\x80"},
    {"low before high pairs nothing",
     {0xDC00, 0xD800},
     "\xEF\xBF\xBD\xEF\xBF\xBD",
     false,
     "\xED\xB0\x80\xED\xA0\x80"},
    {"a high before a pair",
     {0xD83D, 0xD83D, 0xDD14},
     "\xEF\xBF\xBD\xF0\x9F\x94\x94",
     false,
     "\xED\xA0\xBD\xF0\x9F\x94\x94"},
};

TEST(UtfConvert, FromUtf16) {
    for (const FromUtf16Case& c : kFromUtf16) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(platform::ToUtf8(c.units)), Hex(c.utf8));
        ExpectStrict(platform::Utf16ToUtf8(c.units), c.wellFormed, c.utf8);
        // The lenient form turns D83D and DC14 alike into EF BF BD. Keeping them distinct is what
        // makes the round trip below possible.
        const std::string kept = platform::ToUtf8(c.units, LoneSurrogates::Keep);
        EXPECT_EQ(Hex(kept), Hex(c.kept));
        // Whatever the units, the kept form brings them back.
        EXPECT_EQ(Hex(platform::ToUtf16(kept, LoneSurrogates::Keep)), Hex(c.units));
    }
}

// From UTF-8, both ways of treating an encoded surrogate. Each maximal ill-formed part is
// one U+FFFD.
struct FromUtf8Case {
    const char* name;
    std::string bytes;
    // The number of U+FFFD depends on where a sequence goes wrong. E2 82 is a valid beginning cut
    // short and gives one; in E0 80 80 the second byte is already not allowed after E0, so the
    // three bytes are replaced separately.
    std::u16string utf16;
    bool wellFormed;
    // ED A0 80 gives the single unit D800 here, but three U+FFFD in utf16.
    std::u16string kept;
    // Differs from wellFormed for lone encoded surrogates, which this mode accepts. An encoded
    // pair is still refused by the strict call: ED A0 BD ED B8 80 yields the units of U+1F600,
    // whose proper form has four bytes.
    bool keptWellFormed;
};

const FromUtf8Case kFromUtf8[] = {
    {"empty", "", u"", true, u"", true},
    {"Chinese and ASCII", "鸣钟精灵 Orlivan", u"鸣钟精灵 Orlivan", true, u"鸣钟精灵 Orlivan", true},
    {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true,
     std::u16string(u"a\0b", 3), true},
    {"four bytes", "\xF0\x9F\x94\x94", u"\U0001F514", true, u"\U0001F514", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true, u"\U0010FFFF", true},
    {"a byte that starts nothing", "a\xFFz", u"a\uFFFDz", false, u"a\uFFFDz", false},
    {"F5 never starts a sequence", "\xF5\x80", u"\uFFFD\uFFFD", false, u"\uFFFD\uFFFD", false},
    {"a stray continuation byte", "\x80", u"\uFFFD", false, u"\uFFFD", false},
    {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD", false, u"\uFFFD\uFFFD", false},
    {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD", false, u"\uFFFD\uFFFD\uFFFD",
     false},
    {"overlong four bytes", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false,
     u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"truncated at the end", "\xE2\x82", u"\uFFFD", false, u"\uFFFD", false},
    {"truncated before a letter", "\xE2\x82x", u"\uFFFDx", false, u"\uFFFDx", false},
    {"a truncated lead then a lead", "\xFF\xC3", u"\uFFFD\uFFFD", false, u"\uFFFD\uFFFD", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false,
     u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false, {0xD800}, true},
    {"encoded low then high",
     "\xED\xB0\x94\xED\xA0\xBD",
     u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",
     false,
     {0xDC14, 0xD83D},
     true},
    {"an encoded pair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false,
     u"\U0001F600", false},
};

TEST(UtfConvert, FromUtf8) {
    for (const FromUtf8Case& c : kFromUtf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(platform::ToUtf16(c.bytes)), Hex(c.utf16));
        ExpectStrict(platform::Utf8ToUtf16(c.bytes), c.wellFormed, c.utf16);
        EXPECT_EQ(Hex(platform::ToUtf16(c.bytes, LoneSurrogates::Keep)), Hex(c.kept));
        // Keeping surrogates does not relax the other rules: a byte such as FF must still be
        // rejected.
        ExpectStrict(platform::Utf8ToUtf16(c.bytes, LoneSurrogates::Keep), c.keptWellFormed,
                     c.kept);
    }
}

TEST(UtfConvert, NextCodePointStepsOverPairsAndReplacesLoneHalves) {
    // After 'a' and a proper pair come a low half alone, a high half followed by an ordinary
    // character, and a high half at the very end.
    const std::u16string text = {u'a', 0xD83D, 0xDD14, 0xDC00, 0xD800, u'鸣', 0xD83D};
    struct Step {
        char32_t cp;
        // Index after the step. The pair moves it from 1 to 3, a lone half by one, from 3 to 4.
        std::size_t next;
    };
    const std::vector<Step> expected = {{U'a', 1},   {U'\U0001F514', 3}, {0xFFFD, 4},
                                        {0xFFFD, 5}, {U'鸣', 6},         {0xFFFD, 7}};
    std::size_t i = 0;
    for (const Step& step : expected) {
        // Ends the test if the walk has run ahead, before a call is made with an index past the
        // end.
        ASSERT_LT(i, text.size());
        EXPECT_EQ(platform::NextCodePoint(text, i), step.cp) << "at " << i;
        EXPECT_EQ(i, step.next);
    }
}

}  // namespace
