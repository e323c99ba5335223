/*
 * Compares the program's soft-key bars and their menus with a table written out by hand. A bar and
 * its menu share one id, so each row of kBars drives two lookups, one for the RT_RCDATA bar and
 * one for the RT_MENU. The tests go from the table to the resources for keys, texts and nested
 * entries, and the last one goes from the resources back to the table, so a bar that is added,
 * dropped or moved also fails. A change to a bar therefore needs the same change here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "winres.h"

namespace {

// One key as the bar holds it, with the text its string id gives.
struct Key {
    // The command id the key sends, which for a plain key is also the id of its menu item.
    WORD command;
    // The string id, kept beside the expected words so that a wrong id and a wrong text fail
    // separately.
    WORD text;
    const char16_t* words;
    // Stays 0 except in bar 125, where it repeats the key's command.
    WORD text2 = 0;
    // A zero-based position in the bar's menu. The default marks a plain key; 1 marks a key that
    // drops down the menu's second entry.
    WORD subMenu = MENUBAR_NOSUBMENU;
};

// A menu entry: a command (id, text), a separator (0, nullptr) or a pop-up (0, its text, its
// entries).
struct Entry {
    WORD id;
    const char16_t* text;
    std::vector<Entry> items = {};
};

const Entry kSeparator{0, nullptr};

struct Bar {
    WORD id;
    std::vector<Key> keys;
    std::vector<Entry> menu;
};

// Every soft-key bar of the program, left key first, and the menu it opens.
const std::vector<Bar> kBars = {
    {102,
     {{40007, 40050, u"隐藏"}, {40024, 40048, u"菜单", 0, 1}},
     {{40007, u"隐藏"},
      {0,
       u"菜单",
       {{40009, u"报时"},
        kSeparator,
        {40062, u"声音"},
        {40046, u"设置"},
        kSeparator,
        {40034, u"信息"},
        {40014, u"关于"},
        kSeparator,
        {40008, u"退出"}}}}},
    {104, {{1, 40047, u"确定"}}, {{1, u"确定"}}},
    {107, {{1, 40047, u"确定"}, {2, 40049, u"取消"}}, {{1, u"确定"}, {2, u"取消"}}},
    {110,
     {{40067, 40070, u"返回"}, {40053, 40051, u"更多", 0, 1}},
     {{40067, u"返回"},
      {0,
       u"更多",
       {{40040, u"主要"}, {40042, u"存储"}, {40043, u"电池"}, {40045, u"CPU"}, {40041, u"版本"}}}}},
    {125,
     {{40059, 40060, u"立即执行", 40059}, {40054, 40094, u"停止执行", 40054}},
     {{40059, u"立即执行"}, {40054, u"停止执行"}}},
    {174,
     {{40067, 40070, u"返回"}, {40024, 40048, u"菜单", 0, 1}},
     {{40067, u"返回"}, {0, u"菜单", {{40089, u"系统音量+"}, {40090, u"系统音量-"}}}}},
    {177,
     {{40081, 40072, u"完成"}, {40073, 40075, u"推迟", 0, 1}},
     {{40081, u"完成"},
      {0,
       u"推迟",
       {{40082, u"推迟01分钟"},
        {40083, u"推迟05分钟"},
        {40084, u"推迟10分钟"},
        {40085, u"推迟30分钟"},
        {40086, u"推迟60分钟"}}}}},
    {202, {{40067, 40092, u"返回"}}, {{40067, u"返回"}}},
};

class SoftKeyBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::RegisterModuleResources(kModule, &orlivan::ProgramResources()));
    }
    void TearDown() override { platform::UnregisterModuleResources(kModule); }

    // A length of 0 or less gives an empty string, so a failed load shows up as a text mismatch.
    std::u16string String(UINT id) {
        WCHAR buffer[512];
        const int length = LoadStringW(kModule, id, buffer, 512);
        return std::u16string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    }

    const void* Lock(WORD id, LPCWSTR type, DWORD* size = nullptr) {
        HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) return nullptr;
        if (size != nullptr) *size = SizeofResource(kModule, found);
        return LockResource(LoadResource(kModule, found));
    }

    // Walks the real items and the expected ones in step and calls itself for pop-ups. It returns
    // void because the ASSERT macros need that, and a failed assertion leaves just the current
    // level: the caller carries on with its next entry.
    static void ExpectEntries(const MENUITEMTEMPLATE* items, WORD count,
                              const std::vector<Entry>& expected) {
        // The counts must agree first, since the loop indexes items by the expected size.
        ASSERT_EQ(count, expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            const MENUITEMTEMPLATE& item = items[i];
            const Entry& want = expected[i];
            // Separators come first because they too have id 0 and would otherwise be taken for
            // pop-ups below.
            if (want.text == nullptr) {
                EXPECT_NE(item.fFlags & MTF_SEPARATOR, 0u);
                EXPECT_EQ(item.text, nullptr);
                continue;
            }
            ASSERT_NE(item.text, nullptr);
            EXPECT_EQ(std::u16string(item.text), want.text);
            EXPECT_EQ(item.fFlags & (MTF_GRAYED | MTF_CHECKED), 0u);
            // Id 0 with a text means a pop-up, so a command with id 0 cannot be described in this
            // table.
            if (want.id == 0) {
                ASSERT_NE(item.fFlags & MTF_POPUP, 0u);
                ExpectEntries(item.items, item.cItems, want.items);
            } else {
                EXPECT_EQ(item.fFlags & (MTF_POPUP | MTF_SEPARATOR), 0u);
                EXPECT_EQ(item.wID, want.id);
            }
        }
    }

    const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x9100});
};

TEST_F(SoftKeyBarsTest, EveryBarHasItsKeysAndWords) {
    for (const Bar& want : kBars) {
        SCOPED_TRACE("bar " + std::to_string(want.id));
        DWORD size = 0;
        const auto* bar = static_cast<const MENUBARTEMPLATE*>(Lock(want.id, RT_RCDATA, &size));
        ASSERT_NE(bar, nullptr);
        // A 4-byte header and 14 bytes per key, so a bar with two keys is exactly 32 bytes.
        EXPECT_EQ(size, 4u + 14u * want.keys.size()) << "nothing after the last key";
        EXPECT_EQ(bar->idMenu, want.id);
        ASSERT_EQ(bar->cButtons, want.keys.size());
        for (UINT i = 0; i < bar->cButtons; ++i) {
            SCOPED_TRACE("key " + std::to_string(i));
            MENUBARBUTTON key;
            ASSERT_TRUE(GetMenuBarButton(bar, size, i, &key));
            const Key& k = want.keys[i];
            EXPECT_EQ(key.iImage, MENUBAR_NOIMAGE);
            EXPECT_EQ(key.idCommand, k.command);
            EXPECT_EQ(key.fsState, MENUBAR_STATE_ENABLED);
            // The style is not in the table: it follows from whether the key has a submenu.
            EXPECT_EQ(key.fsStyle, k.subMenu == MENUBAR_NOSUBMENU ? MENUBAR_STYLE_PLAIN
                                                                  : MENUBAR_STYLE_DROPDOWN);
            EXPECT_EQ(key.idsString, k.text);
            EXPECT_EQ(String(key.idsString), k.words);
            EXPECT_EQ(key.idsString2, k.text2);
            EXPECT_EQ(key.iSubMenu, k.subMenu);
        }
    }
}

TEST_F(SoftKeyBarsTest, EveryMenuHasItsItemsAndTexts) {
    for (const Bar& want : kBars) {
        SCOPED_TRACE("menu " + std::to_string(want.id));
        const auto* menu = static_cast<const MENUTEMPLATE*>(Lock(want.id, RT_MENU));
        ASSERT_NE(menu, nullptr);
        ExpectEntries(menu->items, menu->cItems, want.menu);
    }
}

// A plain key's menu item carries the key's own words.
TEST_F(SoftKeyBarsTest, PlainKeysAndTheirMenuItemsSayTheSame) {
    for (const Bar& want : kBars) {
        const auto* menu = static_cast<const MENUTEMPLATE*>(Lock(want.id, RT_MENU));
        ASSERT_NE(menu, nullptr);
        for (const Key& k : want.keys) {
            // Drop-down keys are skipped because their command is no menu item: bar 102 has key
            // 40024, but its pop-up entry has id 0.
            if (k.subMenu != MENUBAR_NOSUBMENU) continue;
            bool found = false;
            for (WORD i = 0; i < menu->cItems; ++i) {
                // The null test keeps separators out of the string built on the next line. Just
                // the top level is searched, since that is where the plain keys' items stand.
                if (menu->items[i].wID == k.command && menu->items[i].text != nullptr) {
                    EXPECT_EQ(std::u16string(menu->items[i].text), k.words) << want.id;
                    found = true;
                }
            }
            // Needed because the comparison above never runs when no item has the command.
            EXPECT_TRUE(found) << "bar " << want.id << " key " << k.command;
        }
    }
}

TEST_F(SoftKeyBarsTest, TheProgramHasNoOtherBars) {
    std::vector<WORD> ids;
    for (const platform::Resource& r : orlivan::ProgramResources().resources) {
        if (r.type == 10) ids.push_back(r.id);  // RT_RCDATA
    }
    std::vector<WORD> expected;
    for (const Bar& b : kBars) expected.push_back(b.id);
    // The order counts as well: bars must stand in the bundle in the order of kBars.
    EXPECT_EQ(ids, expected);
}

}  // namespace
