// The resource compiler and the program's ids header: names stand for their numbers in every
// place an id is written, a number that has a name must be written by it, and the header
// holds only what the compiler can read.
#include <gtest/gtest.h>

#include <string>

#include "tools/rc/cpp_writer.h"
#include "tools/rc/resource_checker.h"
#include "tools/rc/resource_parser.h"

namespace {

constexpr const char* kIds = R"(// The ids.
#pragma once

#define IDD_MAIN 101    // the main window
#define IDR_BAR 0x66
#define IDM_HIDE 40007
#define IDM_MENU (40024)
#define IDC_LIST 1013
#define IDC_NONE (-1)
#define IDS_HIDE 40050
#define IDS_MENU 40048
#define IDB_STRIP 205
#define IDI_MAIN 105
#define IDT_LATE 0
)";

// One resource of every kind, each id written as {name|number}: the two forms must compile
// to the same C++.
std::string Resources(bool named) {
    auto id = [named](const char* name, const char* number) { return named ? name : number; };
    return std::string("strings\n    ") + id("IDS_HIDE", "40050") + " \"隐藏\"\n    " +
           id("IDS_MENU", "40048") + " \"菜单\"\nend\n" + "dialog " + id("IDD_MAIN", "101") +
           "\n    rect 0 0 120 140\n    control " + id("IDC_LIST", "1013") +
           " \"SysListView32\" rect 0 0 120 140\n    control " + id("IDC_NONE", "-1") +
           " \"Static\" icon " + id("IDI_MAIN", "105") + " rect 0 0 20 20\n    control 7 " +
           "\"Static\" bitmap " + id("IDB_STRIP", "205") + " rect 0 0 20 20\nend\n" + "menu " +
           id("IDR_BAR", "102") + "\n    item " + id("IDM_HIDE", "40007") +
           " \"隐藏\"\n    popup \"菜单\"\n        item 1 \"确定\"\n    end\nend\n" + "bar " +
           id("IDR_BAR", "102") + "\n    menu " + id("IDR_BAR", "102") + "\n    key " +
           id("IDM_HIDE", "40007") + " text " + id("IDS_HIDE", "40050") + "\n    key " +
           id("IDM_MENU", "40024") + " text " + id("IDS_MENU", "40048") + " text2 " +
           id("IDM_MENU", "40024") + " popup 1\nend\n" + "bitmap " + id("IDB_STRIP", "205") +
           "\n    color . #FFFFFF\n    row .\nend\n" + "icon " + id("IDI_MAIN", "105") +
           "\n    color . transparent\n    row .\nend\n";
}

rc::ResourceSet Parse(const std::string& text, const char* ids = kIds) {
    rc::ResourceParser parser;
    parser.ReadIdsText("ids.h", ids);
    parser.ParseText("test.rsrc", text, ".");
    rc::CheckResourceSet(parser.set());
    return parser.set();
}

TEST(RcIds, NamesCompileToExactlyWhatTheirNumbersDo) {
    const rc::ResourceSet named = Parse(Resources(true));
    ASSERT_EQ(named.dialogs.size(), 1u);
    EXPECT_EQ(named.dialogs[0].id, 101);
    EXPECT_EQ(named.dialogs[0].controls[0].id, 1013);
    EXPECT_EQ(named.dialogs[0].controls[1].id, 0xFFFF);
    EXPECT_EQ(named.dialogs[0].controls[1].resourceId, 105);
    EXPECT_EQ(named.bars[0].menu, 102);
    EXPECT_EQ(named.bars[0].keys[1].command, 40024);
    EXPECT_EQ(named.bars[0].keys[1].text2, 40024);

    // Without a header the numbers compile alone; with one, to the same bytes.
    rc::ResourceParser plain;
    plain.ParseText("test.rsrc", Resources(false), ".");
    rc::CheckResourceSet(plain.set());
    EXPECT_EQ(rc::WriteCpp(named, "f", "out.cpp"), rc::WriteCpp(plain.set(), "f", "out.cpp"));
}

struct BadCase {
    const char* text;
    const char* file;
    int line;
    const char* message;
};

void ExpectRejected(const BadCase& c, const char* ids) {
    SCOPED_TRACE(std::string(ids) + "\n---\n" + c.text);
    try {
        Parse(c.text, ids);
        ADD_FAILURE() << "accepted";
    } catch (const rc::RcError& e) {
        EXPECT_EQ(e.pos().file, c.file);
        EXPECT_EQ(e.pos().line, c.line);
        EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
}

// A number that has a name of its kind (by the name's prefix) is an id written twice. A
// number whose names are all of other kinds stays a number: command 1 is the platform's
// IDOK, and 101 is a dialog, not a string.
TEST(RcIds, ANumberWithANameOfItsKindMustBeWrittenByName) {
    const BadCase cases[] = {
        {"dialog 101\n    rect 0 0 1 1\nend\n", "test.rsrc", 1, "write IDD_MAIN for 101"},
        {"strings\n    40050 \"a\"\nend\n", "test.rsrc", 2, "write IDS_HIDE for 40050"},
        {"dialog 1\n    rect 0 0 1 1\n    control 1013 \"Static\" rect 0 0 1 1\nend\n", "test.rsrc",
         3, "write IDC_LIST for 1013"},
        {"menu 102\n    item 1 \"a\"\nend\n", "test.rsrc", 1, "write IDR_BAR for 102"},
        {"menu 1\n    item 40007 \"a\"\nend\n", "test.rsrc", 2, "write IDM_HIDE for 40007"},
        {"menu 1\n    item 1 \"a\"\nend\nbar 1\n    key 1 text 40048\nend\n", "test.rsrc", 5,
         "write IDS_MENU for 40048"},
        {"bitmap 205\n    color . #FFFFFF\n    row .\nend\n", "test.rsrc", 1,
         "write IDB_STRIP for 205"},
        {"icon 105\n    color . transparent\n    row .\nend\n", "test.rsrc", 1,
         "write IDI_MAIN for 105"},
        {"dialog IDD_NONE\n    rect 0 0 1 1\nend\n", "test.rsrc", 1,
         "'IDD_NONE' is not a name of the ids headers"},
        {"dialog IDT_LATE\n    rect 0 0 1 1\nend\n", "test.rsrc", 1,
         "expected a dialog id (a number from 1 to 65535), not IDT_LATE (0)"},
    };
    for (const auto& c : cases) ExpectRejected(c, kIds);

    const rc::ResourceSet kept = Parse(
        "strings\n    101 \"a\"\nend\nmenu 1\n    item 1 \"a\"\nend\nbar 1\n    key 1 text 101\n"
        "end\n");
    EXPECT_EQ(kept.strings[0].id, 101u);
    EXPECT_EQ(kept.bars[0].keys[0].command, 1);
}

// The header is C, but the compiler reads only "#define NAME number": anything it would have
// to guess at is refused at its line.
TEST(RcIds, TheHeaderHoldsOnlyDefinesOfNumbers) {
    const BadCase cases[] = {
        {"#include \"windows.h\"\n", "ids.h", 1, "holds only \"#define NAME number\" lines"},
        {"\n#define UM_TICK (WM_USER + 1000)\n", "ids.h", 2,
         "UM_TICK must be a plain number here, not '(WM_USER + 1000)'"},
        {"#define TITLE TEXT(\"a\")\n", "ids.h", 1, "TITLE must be a plain number"},
        {"#define IDD_A\n", "ids.h", 1, "IDD_A must be a plain number here, not ''"},
        {"#define 1X 2\n", "ids.h", 1, "#define needs a name, not '1X'"},
        {"/* ids */\n", "ids.h", 1, "not '/*'"},
        {"#ifdef X\n#define IDD_A 1\n#endif\n", "ids.h", 1, "not '#ifdef'"},
        {"#define IDD_A 1\n// again\n#define IDD_A 1\n", "ids.h", 3,
         "IDD_A is defined twice; first at ids.h:1"},
        {"#define IDD_A 0x100000000\n", "ids.h", 1, "IDD_A must be a plain number"},
    };
    for (const auto& c : cases) ExpectRejected({"", c.file, c.line, c.message}, c.text);
}

}  // namespace
