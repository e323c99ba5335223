/*
 * Sends resource text through the parser and the checker and tests what comes out: the parsed
 * model, the C++ written from it, and the position and message of errors. One sample text feeds
 * the first two tests, so its contents and even its line numbers are part of what they expect. The
 * last test runs a table of short bad texts, each of which must be refused with an RcError.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/rc/cpp_writer.h"
#include "tools/rc/resource_checker.h"
#include "tools/rc/resource_parser.h"

namespace {

// The check runs once the whole text has been read, because a reference may stand before what it
// names: the sample's dialog uses icon 105, which is defined at the very end. The set is returned
// by value, since the parser ends with this function.
rc::ResourceSet Parse(const std::string& text) {
    rc::ResourceParser parser;
    parser.ParseText("test.rsrc", text, ".");
    rc::CheckResourceSet(parser.set());
    return parser.set();
}

constexpr const char* kSample = R"(// A bit of everything.
include "commctrl.h"

strings
    1       "鸣钟精灵"
    3       "\\鸣钟精灵.lnk"      // a backslash is written twice
    40008   "a|b\n\"q\"\u00e9"
    40048   "菜单"
end

dialog 122
    style   DS_SETFONT | WS_POPUP|WS_CAPTION | 0x80
    rect    0 0 132 137
    font    9 "System"
    caption "设置 "
    control 1027 "Button" text "开机启动" rect 5 5 120 18 style WS_CHILD | BS_AUTOCHECKBOX
    control -1 "Static" icon 105 rect 6 6 20 20 style SS_ICON exstyle WS_EX_CLIENTEDGE
end

menu 102
    item 40007 "隐藏"
    popup "菜单"
        item 40009 "报时" checked
        separator
        popup "更多" grayed
            item 40034 "信息"
        end
    end
end

bar 102
    key 40007 text 40048
    key 40024 text 40048 popup 1
end

bar 202
    menu 102
    key 40067 text 1 text2 40067 style 16 state 0 image 3
end

icon 105
    color . transparent
    color k #000000
    row .k
    row k.
end
)";

TEST(RcParser, ReadsEveryKindOfResource) {
    const rc::ResourceSet set = Parse(kSample);
    ASSERT_EQ(set.includes.size(), 1u);
    EXPECT_EQ(set.includes[0], "commctrl.h");

    ASSERT_EQ(set.strings.size(), 4u);
    // The doubled backslash in the sample has become a single one; this literal doubles it again
    // only for C++.
    EXPECT_EQ(set.strings[1].text, u"\\鸣钟精灵.lnk");
    // The bar is ordinary text inside quotes; it joins terms only in a style.
    EXPECT_EQ(set.strings[2].text, u"a|b\n\"q\"é");
    EXPECT_EQ(set.strings[2].pos.line, 7);

    ASSERT_EQ(set.dialogs.size(), 1u);
    const rc::DialogDef& d = set.dialogs[0];
    EXPECT_EQ(d.id, 122);
    // Names are kept as names, for the C++ compiler to resolve, while a number is turned into an
    // unsigned literal. Spaces around the bar make no difference.
    EXPECT_EQ(d.style.terms,
              (std::vector<std::string>{"DS_SETFONT", "WS_POPUP", "WS_CAPTION", "0x80u"}));
    EXPECT_EQ(d.cx, 132);
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(*d.typeface, u"System");
    EXPECT_EQ(*d.caption, u"设置 ");
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(*d.controls[0].text, u"开机启动");
    EXPECT_EQ(d.controls[0].style.terms, (std::vector<std::string>{"WS_CHILD", "BS_AUTOCHECKBOX"}));
    // An id of -1 is held as its 16-bit pattern.
    EXPECT_EQ(d.controls[1].id, 0xFFFF);
    // A control carries either a text or a resource, so one with an icon has no text at all, not
    // an empty one.
    EXPECT_FALSE(d.controls[1].text.has_value());
    EXPECT_EQ(d.controls[1].resourceKind, rc::ControlDef::ResourceKind::kIcon);
    EXPECT_EQ(d.controls[1].resourceId, 105);
    EXPECT_EQ(d.controls[1].exStyle.terms, (std::vector<std::string>{"WS_EX_CLIENTEDGE"}));

    ASSERT_EQ(set.menus.size(), 1u);
    const auto& top = set.menus[0].items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].kind, rc::MenuItemDef::Kind::kPopup);
    ASSERT_EQ(top[1].items.size(), 3u);
    EXPECT_TRUE(top[1].items[0].checked);
    EXPECT_EQ(top[1].items[1].kind, rc::MenuItemDef::Kind::kSeparator);
    EXPECT_TRUE(top[1].items[2].grayed);
    // The item sits two pop-ups deep, which shows that each 'end' closes the innermost open one.
    EXPECT_EQ(top[1].items[2].items[0].id, 40034);

    ASSERT_EQ(set.bars.size(), 2u);
    // Bar 102 has no menu line and so takes the menu with its own id. Bar 202 names menu 102,
    // which is why both bars have the same menu.
    EXPECT_EQ(set.bars[0].menu, 102);
    // Without a style of its own a key gets 16, and one that opens a pop-up gets 24, that is 16 +
    // 8.
    EXPECT_EQ(set.bars[0].keys[0].EffectiveStyle(), 16);
    EXPECT_EQ(set.bars[0].keys[1].EffectiveStyle(), 24);
    // Entries of the menu are counted from 0: entry 0 of menu 102 is a plain item and entry 1 is
    // the pop-up.
    EXPECT_EQ(*set.bars[0].keys[1].popup, 1);
    const rc::BarKeyDef& back = set.bars[1].keys[0];
    EXPECT_EQ(set.bars[1].menu, 102);
    EXPECT_EQ(back.text2, 40067);
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(back.image, 3);
    EXPECT_EQ(back.EffectiveStyle(), 16);

    ASSERT_EQ(set.icons.size(), 1u);
    EXPECT_FALSE(set.icons[0].bytes.empty());
}

TEST(RcParser, TheWriterKeepsStyleNamesAtTheirResourceLines) {
    // The qualified name is split by the writer: the part before the colons becomes the namespace
    // and the rest the function, as checked further down.
    const std::string cpp = rc::WriteCpp(Parse(kSample), "orlivan::ProgramResources", "out.cpp");
    // The control's style names stand on the line right after a #line naming its source.
    const std::size_t control = cpp.find("static_cast<DWORD>(WS_CHILD | BS_AUTOCHECKBOX)");
    ASSERT_NE(control, std::string::npos);
    // Searching backwards from the style finds the nearest directive before it, the one in force
    // for that line.
    const std::size_t directive = cpp.rfind("#line", control);
    EXPECT_EQ(cpp.substr(directive, 23), "#line 16 \"test.rsrc\"\n  ");
    EXPECT_NE(cpp.find("#include \"commctrl.h\""), std::string::npos);
    // The text holds one backslash, the generated C++ needs two, and this literal needs four to
    // spell those two.
    EXPECT_NE(cpp.find("{3, u\"\\\\鸣钟精灵.lnk\"}"), std::string::npos);
    // The line break is written as an octal escape of three digits. Such an escape ends after the
    // third digit, whatever the next character is, whereas a hexadecimal one would go on through
    // any hex digits that follow.
    EXPECT_NE(cpp.find("{40008, u\"a|b\\012\\\"q\\\"é\"}"), std::string::npos);
    EXPECT_NE(cpp.find("namespace orlivan {\nconst platform::ResourceBundle& ProgramResources()"),
              std::string::npos);
    // Resources are listed by type and id, as the platform looks them up.
    const std::size_t menu = cpp.find("{4, 102, &kMenu102");
    const std::size_t dialog = cpp.find("{5, 122, &kDialog122");
    const std::size_t bar = cpp.find("{10, 102, kBar102");
    const std::size_t icon = cpp.find("{14, 105, kIcon105");
    EXPECT_LT(menu, dialog);
    EXPECT_LT(dialog, bar);
    EXPECT_LT(bar, icon);
    // A failed search gives npos, the largest value, so the comparison of bar and icon would pass
    // with no icon in the output. Once the icon is known to be there, the chain of comparisons
    // proves that the other three were found as well.
    EXPECT_NE(icon, std::string::npos);
}

// Bad input is reported at its line, with a message that says what is wrong.
TEST(RcParser, RejectsBadInputAtItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"strings\n  1 \"a\"\n  1 \"b\"\nend\n", 3,
         "string 1 is defined twice; first at test.rsrc:2"},
        {"strings\n  1 \"a\"\n", 1, "the string table has no 'end'"},
        {"strings\n  x \"a\"\nend\n", 2, "expected a string id"},
        {"strings\n  70000 \"a\"\nend\n", 2, "a number from 0 to 65535"},
        {"strings\n  1 \"C:\\Windows\"\nend\n", 2, "unknown escape \\W"},
        {"strings\n  1 \"\\鸣\"\nend\n", 2, "unknown escape \\鸣"},
        {"strings\n  1 \"open\nend\n", 2, "no closing quote"},
        {"strings\n  1 \"a\" extra\nend\n", 2, "unexpected 'extra'"},
        {"strings\n  1 \"\xFF\"\nend\n", 2, "not valid UTF-8"},
        {"strings\n  1 \"\\u12\"\nend\n", 2, "four hexadecimal digits"},
        {"strnigs\n", 1, "unknown statement 'strnigs'"},
        {"\n\ndialog 0\n", 3, "expected a dialog id"},
        {"dialog 5\n  font 9 \"System\"\nend\n", 1, "dialog 5 has no rect"},
        {"dialog 5\n  rect 0 0 1 1\n  rect 0 0 1 1\nend\n", 3, "'rect' is given twice"},
        {"dialog 5\n  rect 0 0 1\nend\n", 2, "expected a height at the end of the line"},
        {"dialog 5\n  rect 0 0 -1 1\nend\n", 2, "expected a width"},
        {"dialog 5\n  rect 0 0 1 1\n  style WS_POPUP || WS_CAPTION\nend\n", 3, "empty part"},
        {"dialog 5\n  rect 0 0 1 1\n  style WS_POPUP WS_CAPTION\nend\n", 3, "joined by '|'"},
        {"dialog 5\n  rect 0 0 1 1\n  style ws_popup\nend\n", 3, "neither a style name"},
        {"dialog 5\n  rect 0 0 1 1\n  control 1 \"Static\" text \"a\"\nend\n", 3, "has no rect"},
        {"dialog 5\n  rect 0 0 1 1\n  control 1 \"Static\" rect 0 0 1 1 colour 3\nend\n", 3,
         "unexpected 'colour'"},
        {"dialog 5\n  rect 0 0 1 1\n  control 1 \"Static\" text \"a\" icon 3 rect 0 0 1 1\nend\n",
         3, "one of text, icon and bitmap"},
        {"dialog 5\n  rect 0 0 1 1\n  control 7 \"Static\" rect 0 0 1 1\n"
         "  control 7 \"Edit\" rect 0 0 1 1\nend\n",
         4, "control 7 appears twice in dialog 5; first at test.rsrc:3"},
        {"dialog 5\n  rect 0 0 1 1\n  control 7 \"Static\" icon 105 rect 0 0 1 1\nend\n", 3,
         "icon 105 does not exist"},
        {"dialog 5\n  rect 0 0 1 1\n  title \"x\"\nend\n", 3, "unknown dialog statement 'title'"},
        {"menu 9\n  item 1 \"a\"\n  popup \"p\"\n    item 2 \"b\"\nend\n", 1,
         "menu 9 has no 'end'"},
        {"menu 9\n  popup \"p\"\n", 2, "the pop-up \"p\" has no 'end'"},
        {"menu 9\n  item 1\nend\n", 2, "expected the item's text"},
        {"menu 9\n  separator checked\nend\n", 2, "unexpected 'checked'"},
        {"bar 9\n  key 1 text 2\nend\n", 1, "bar 9 opens menu 9, which does not exist"},
        {"menu 9\n  item 1 \"a\"\nend\nbar 9\n  key 1\nend\n", 5, "the key has no text"},
        {"menu 9\n  item 1 \"a\"\nend\nbar 9\nend\n", 4, "bar 9 has no key"},
        {"menu 9\n  item 1 \"a\"\nend\nbar 9\n  key 1 text 40048\nend\n", 5,
         "string 40048, is not in the string table"},
        {"strings\n  2 \"t\"\nend\nmenu 9\n  item 1 \"a\"\nend\nbar 9\n  key 1 text 2 popup "
         "0\nend\n",
         8, "entry 0 of menu 9 is no pop-up"},
        {"strings\n  2 \"t\"\nend\nmenu 9\n  popup \"a\"\n  end\nend\nbar 9\n  key 1 text 2 popup "
         "1\nend\n",
         9, "entry 1 of menu 9 is no pop-up"},
        {"bitmap 3\n  color . #FFFFFF\n  row ..\n  row ...\nend\n", 4, "the row is 3 pixels wide"},
        {"bitmap 3\n  color . #FFFFFF\n  row .x\nend\n", 3, "the pixel 'x' has no colour"},
        {"bitmap 3\n  color . transparent\nend\n", 2, "a bitmap has no transparent colour"},
        {"bitmap 3\n  color . #FFF\nend\n", 2, "expected a colour as #RRGGBB"},
        {"bitmap 3\n  color .. #FFFFFF\nend\n", 2, "one printable ASCII character"},
        {"bitmap 3\n  color . #FFFFFF\nend\n", 1, "bitmap 3 has no rows"},
        {"icon 3\n  color . #FFFFFF\n  row .\n  image\nend\n", 4, "the image has no rows"},
        {"bitmap 3 file \"does-not-exist.bmp\"\n", 1, "cannot read"},
        {"include \"x; int y\"\n", 1, "include names a header"},
    };
    for (const auto& c : cases) {
        // Adds the input to the report of a failure, which would otherwise not show which case it
        // came from.
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            // Reached only if the text got through both the parser and the checker.
            ADD_FAILURE() << "accepted";
        } catch (const rc::RcError& e) {
            // This holds for an unreadable bitmap file too: the error points at the statement that
            // names it, not at the file.
            EXPECT_EQ(e.pos().file, "test.rsrc");
            EXPECT_EQ(e.pos().line, c.line);
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that what() begins with file, line and "error", and a result of 0 means that it
            // does.
            EXPECT_EQ(
                std::string(e.what()).rfind("test.rsrc:" + std::to_string(c.line) + ": error: ", 0),
                0u);
        }
    }
}

}  // namespace
