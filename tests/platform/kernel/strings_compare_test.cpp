/*
 * Checks comparison, case mapping and searching on 16-bit strings. One table of pairs runs through
 * both the lstr functions and the C-style wcs functions, so the two families are held to the same
 * order. The lstr results must be exactly -1, 0 or 1, while the wcs results are reduced to their
 * sign first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/utf_convert.h"
#include "winstring.h"

namespace {

// The C comparison functions promise a sign and no particular magnitude, so their results need
// this before being compared with the table.
int SignOf(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(StringsCompare, OrdinalAndCaseInsensitive) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int cmp;
        // The two orders can disagree. For "a_" and "AB" the plain order decides at 'a' (0x61)
        // over 'A' (0x41) and gives 1; folding makes those equal, and '_' (0x5F) is then below 'b'
        // (0x62), which gives -1.
        int cmpi;
    } cases[] = {
        {u"Close", u"Close", 0, 0},
        {u"close", u"Close", 1, 0},
        {u"PocketPC", u"POCKETPC", 1, 0},
        {u"Hide", u"Hid", 1, 1},
        {u"", u"a", -1, -1},
        {u"ÀÉÎ", u"àéî", -1, 0},
        {u"Ÿ", u"ÿ", 1, 0},
        {u"ĀĞŁŽ", u"āğłž", -1, 0},
        {u"ΑΒΓ", u"αβγ", -1, 0},
        {u"ПРИВЕТ", u"привет", -1, 0},
        {u"ＡＢＣ", u"ａｂｃ", -1, 0},
        {u"鸣钟精灵", u"鸣钟精灵", 0, 0},
        {u"鸣钟", u"鸣钟精灵", -1, -1},
        // Folding to lower case puts '_' after the letters, as the C library does.
        {u"a_", u"AB", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.a) + " vs " + platform::ToUtf8(c.b));
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmpiW(c.a, c.b), c.cmpi);
        EXPECT_EQ(SignOf(wcscmp(c.a, c.b)), c.cmp);
        EXPECT_EQ(SignOf(_wcsicmp(c.a, c.b)), c.cmpi);
        EXPECT_EQ(SignOf(wcsicmp(c.a, c.b)), c.cmpi);
        // Swapping the arguments must negate the result exactly.
        EXPECT_EQ(lstrcmpW(c.b, c.a), -c.cmp);
    }
}

TEST(StringsCompare, NullSortsFirstInTheLstrFamily) {
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    // Null ranks below even the empty string and is not treated as equal to it.
    EXPECT_EQ(lstrcmpW(nullptr, u""), -1);
    EXPECT_EQ(lstrcmpiW(u"", nullptr), 1);
}

TEST(StringsCompare, CaseMappingOfSingleUnits) {
    struct Case {
        WCHAR lower;
        WCHAR upper;
    } pairs[] = {{u'a', u'A'}, {u'z', u'Z'}, {u'é', u'É'}, {u'þ', u'Þ'}, {u'ÿ', u'Ÿ'},
                 {u'ā', u'Ā'}, {u'ı', u'I'}, {u'ĺ', u'Ĺ'}, {u'ž', u'Ž'}, {u'ạ', u'Ạ'},
                 {u'ω', u'Ω'}, {u'ά', u'Ά'}, {u'ё', u'Ё'}, {u'я', u'Я'}, {u'ｚ', u'Ｚ'}};
    for (const auto& p : pairs) {
        EXPECT_EQ(towupper(p.lower), p.upper) << static_cast<int>(p.lower);
        // Dotless i becomes plain I, whose lower case is i, so this pair has no way back.
        if (p.lower != u'ı') {
            EXPECT_EQ(towlower(p.upper), p.lower) << static_cast<int>(p.upper);
        }
    }
    // No case: left alone.
    for (WCHAR ch : {u'1', u'_', u'ß', u'×', u'÷', u'钟', u'ĸ', static_cast<WCHAR>(0xD800)}) {
        EXPECT_EQ(towupper(ch), ch);
        EXPECT_EQ(towlower(ch), ch);
    }
    // Final sigma shares its capital with the ordinary sigma, so the final form is lost on the way
    // back.
    EXPECT_EQ(towupper(u'ς'), u'Σ');
    EXPECT_EQ(towlower(u'Σ'), u'σ');
}

TEST(StringsCompare, BoundedComparisons) {
    EXPECT_EQ(wcsncmp(u"Sound\\1.wav", u"Sound\\2.wav", 6), 0);
    // Six units cover "Sound\" alone; the seventh sets '1' against '2'.
    EXPECT_LT(wcsncmp(u"Sound\\1.wav", u"Sound\\2.wav", 7), 0);
    EXPECT_EQ(_wcsnicmp(u"SOUND\\x", u"sound\\y", 6), 0);
    EXPECT_NE(_wcsnicmp(u"SOUND\\x", u"sound\\y", 7), 0);
    EXPECT_EQ(wcsncmp(u"ab", u"ab", 10), 0);
}

TEST(StringsCompare, Searching) {
    WCHAR path[] = u"\\Program Files\\鸣钟精灵\\Orlivan.exe";
    WCHAR* last = wcsrchr(path, u'\\');
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::u16string(last), u"\\Orlivan.exe");
    EXPECT_EQ(wcschr(path, u'\\'), path);
    EXPECT_EQ(wcschr(path, u'?'), nullptr);
    // The terminator belongs to the searched text, so looking for 0 gives the end pointer and not
    // null.
    EXPECT_EQ(wcschr(path, u'\0'), path + wcslen(path));
    EXPECT_EQ(wcsrchr(u"abc", u'z'), nullptr);
    const WCHAR* constPath = path;
    EXPECT_EQ(std::u16string(wcsstr(constPath, u"精灵")), u"精灵\\Orlivan.exe");
    EXPECT_EQ(wcsstr(path, u"ORLIVAN"), nullptr);
    EXPECT_EQ(wcsstr(path, u""), path);
}

}  // namespace
