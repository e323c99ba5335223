/*
 * Checks the program's compiled resource bundle by reading it back through the Win32 resource
 * calls. SetUp registers the bundle under a module handle, String and Lock look things up under
 * that same handle, and TearDown removes the registration, so both helpers work just between the
 * two. Some checks compare fixed ids and texts, while others walk the bundle's own lists, so an
 * added string or a bar that does not fit its menu is noticed as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "winres.h"

namespace {

// The string ids the program loads: start-up, messages, countdown captions, list rows, the
// spoken intro and the soft-key texts.
const std::vector<UINT> kProgramStringIds = {1,     2,     3,     4,     5,     40008, 40009, 40010,
                                             40011, 40012, 40013, 40014, 40016, 40017, 40018, 40019,
                                             40020, 40022, 40036, 40047, 40048, 40049, 40050, 40051,
                                             40060, 40070, 40072, 40075, 40092, 40094};

class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::RegisterModuleResources(kModule, &orlivan::ProgramResources()));
    }
    void TearDown() override { platform::UnregisterModuleResources(kModule); }

    // LoadStringW returns the length without the terminator, and 0 for an id the table lacks, so a
    // missing string comes back empty. The length, not the terminator, sets the size of the
    // result.
    std::u16string String(UINT id) {
        WCHAR buffer[512];
        const int length = LoadStringW(kModule, id, buffer, 512);
        return std::u16string(buffer, static_cast<std::size_t>(length));
    }

    // Gives null when no resource has this id and type, and then leaves *size untouched, so
    // callers assert on the pointer before they use either. T is taken on trust: the cast does not
    // check that the type asked for matches it.
    template <class T>
    const T* Lock(WORD id, LPCWSTR type, DWORD* size = nullptr) {
        HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) return nullptr;
        if (size != nullptr) *size = SizeofResource(kModule, found);
        return static_cast<const T*>(LockResource(LoadResource(kModule, found)));
    }

    // Serves as the key of the registration, so SetUp, the lookups and TearDown must use the same
    // value. The fixtures in the neighbouring resource tests use other values.
    const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x9000});
};

TEST_F(ProgramResourcesTest, EveryStringIdIsPresentAndFitsTheProgramsBuffer) {
    for (UINT id : kProgramStringIds) {
        const std::u16string text = String(id);
        EXPECT_FALSE(text.empty()) << "string " << id;
        EXPECT_LT(text.size(), 512u) << "string " << id;
    }
    // Nothing else: the table is exactly these ids.
    EXPECT_EQ(orlivan::ProgramResources().strings.size(), kProgramStringIds.size());
}

TEST_F(ProgramResourcesTest, KnownTextsAreExact) {
    struct Case {
        UINT id;
        const char16_t* text;
    } cases[] = {
        {1, u"鸣钟精灵"},
        {2, u"Orlivan"},
        {3, u"\\鸣钟精灵.lnk"},
        {4, u"\\Orlivan.lnk"},
        {5, u"Orlivan"},
        {40008, u"热键注册不成功，可能已经有其它程序使用热键"},
        {40009, u"注册热键失败"},
        {40010, u"降落"},
        {40011, u"飞行"},
        {40014, u"情景"},
        {40016, u"鸣钟精灵 -> %02d:%02d - %02d:%02d"},
        {40018, u"个性闹钟 -> %02d:%02d"},
        {40036, u"%sSound\\Orlivan.wav"},
    };
    // The table holds the raw texts, so format fields such as %02d and %s are compared as they
    // stand, before any formatting.
    for (const auto& c : cases) EXPECT_EQ(String(c.id), c.text) << c.id;
}

TEST_F(ProgramResourcesTest, TheMainDialogIsAListAndNothingElse) {
    const auto* dialog = Lock<DLGTEMPLATE>(101, RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, nullptr);
    // The top bit of a window style is WS_POPUP.
    EXPECT_EQ(dialog->style & 0x80000000u, 0u) << "the main dialog is no popup";
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(std::u16string(dialog->typeface), u"System");
    // Asserted rather than expected because the lines below read items[0].
    ASSERT_EQ(dialog->cdit, 1);
    EXPECT_EQ(dialog->items[0].id, 1013);
    EXPECT_EQ(std::u16string(dialog->items[0].windowClass), u"SysListView32");
}

TEST_F(ProgramResourcesTest, TheMessageBoxBarHasOneKeyOk) {
    DWORD size = 0;
    const auto* bar = Lock<MENUBARTEMPLATE>(104, RT_RCDATA, &size);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->idMenu, 104);
    ASSERT_EQ(bar->cButtons, 1);
    MENUBARBUTTON key;
    ASSERT_TRUE(GetMenuBarButton(bar, size, 0, &key));
    // The bar has one key, so index 1 is the first one past the end and must be refused.
    EXPECT_FALSE(GetMenuBarButton(bar, size, 1, &key));
    // Key 0 is read again so that the checks below rest on a successful read and not on what the
    // refused call left in key.
    ASSERT_TRUE(GetMenuBarButton(bar, size, 0, &key));
    EXPECT_EQ(key.iImage, MENUBAR_NOIMAGE);
    EXPECT_EQ(key.idCommand, 1);
    EXPECT_EQ(key.fsState, MENUBAR_STATE_ENABLED);
    EXPECT_EQ(key.fsStyle, MENUBAR_STYLE_PLAIN);
    EXPECT_EQ(key.idsString, 40047);
    EXPECT_EQ(key.idsString2, 0);
    EXPECT_EQ(key.iSubMenu, MENUBAR_NOSUBMENU);
    EXPECT_EQ(String(key.idsString), u"确定");

    const auto* menu = Lock<MENUTEMPLATE>(104, RT_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->cItems, 1);
    EXPECT_EQ(menu->items[0].wID, 1);
    EXPECT_EQ(std::u16string(menu->items[0].text), u"确定");
}

// Whatever bars the program gets, each must open a menu it has, show texts the table
// holds and point its drop-down keys at pop-ups.
TEST_F(ProgramResourcesTest, EveryBarFitsItsMenuAndTheStringTable) {
    int bars = 0;
    for (const platform::Resource& r : orlivan::ProgramResources().resources) {
        // 10 is the number behind RT_RCDATA, the type under which the bars are stored.
        if (r.type != 10) continue;
        ++bars;
        SCOPED_TRACE("bar " + std::to_string(r.id));
        const auto* bar = static_cast<const MENUBARTEMPLATE*>(r.data);
        const auto* menu = Lock<MENUTEMPLATE>(bar->idMenu, RT_MENU);
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(bar->cButtons, 1);
        for (UINT i = 0; i < bar->cButtons; ++i) {
            MENUBARBUTTON key;
            ASSERT_TRUE(GetMenuBarButton(bar, r.size, i, &key));
            EXPECT_FALSE(String(key.idsString).empty());
            if (key.iSubMenu != MENUBAR_NOSUBMENU) {
                // iSubMenu is a zero-based position among the menu's top-level items, so with two
                // items 1 is the highest valid value. The assertion stops the test before the next
                // line indexes past the end.
                ASSERT_LT(key.iSubMenu, menu->cItems);
                EXPECT_NE(menu->items[key.iSubMenu].fFlags & MTF_POPUP, 0u);
                EXPECT_EQ(key.fsStyle, MENUBAR_STYLE_DROPDOWN);
            }
        }
    }
    // Without this, a bundle with no bars would pass, since the loop would check nothing.
    EXPECT_GE(bars, 1);
}

}  // namespace
