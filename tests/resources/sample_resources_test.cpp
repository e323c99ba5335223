/*
 * Checks the resource formats on a small fixture bundle that covers cases such as nested menus,
 * captions, bitmaps and icons. The bundle is registered under a module handle for the length of
 * each test and read through the Win32 calls. Dialogs and menus come back as structures with
 * pointers, whereas bitmaps and icons come back as raw bytes, which the tests pick apart at fixed
 * offsets with U32.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/kernel/resource_registry.h"
#include "winres.h"

namespace testing_support {
// Compiled from fixtures/sample.rsrc by the build.
const platform::ResourceBundle& SampleResources();
}  // namespace testing_support

namespace {

// Copies the bytes instead of casting the pointer, because the offset need not be aligned for a
// 32-bit read. The value comes out in the host's byte order, which matches the little-endian
// formats read here on a little-endian machine.
std::uint32_t U32(const void* data, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, static_cast<const BYTE*>(data) + at, 4);
    return v;
}

class SampleResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            platform::RegisterModuleResources(kModule, &testing_support::SampleResources()));
    }
    void TearDown() override { platform::UnregisterModuleResources(kModule); }

    // Null means that no such resource exists, and *size is then not written.
    const void* Lock(WORD id, LPCWSTR type, DWORD* size = nullptr) {
        HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) return nullptr;
        if (size != nullptr) *size = SizeofResource(kModule, found);
        return LockResource(LoadResource(kModule, found));
    }

    const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(std::uintptr_t{0xA000});
};

TEST_F(SampleResourcesTest, DialogWithCaptionFontAndControls) {
    const auto* dialog = static_cast<LPCDLGTEMPLATEW>(Lock(301, RT_DIALOG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style, 0x80C80040u);
    EXPECT_EQ(dialog->cx, 108);
    EXPECT_EQ(dialog->cy, 119);
    EXPECT_EQ(std::u16string(dialog->caption), u"标题 ");
    EXPECT_EQ(dialog->pointSize, 42);
    EXPECT_EQ(std::u16string(dialog->typeface), u"微软雅黑");
    ASSERT_EQ(dialog->cdit, 3);
    const DLGITEMTEMPLATE& text = dialog->items[0];
    EXPECT_EQ(text.id, 1045);
    EXPECT_EQ(std::u16string(text.title), u"第一行\n第二行");
    // A control is titled either by text or by a resource number: this one has text and number 0,
    // the icon below has a null text and number 302.
    EXPECT_EQ(text.titleResource, 0);
    EXPECT_EQ(text.x, 4);
    EXPECT_EQ(text.cy, 80);
    const DLGITEMTEMPLATE& icon = dialog->items[1];
    EXPECT_EQ(icon.id, 0xFFFF);
    EXPECT_EQ(icon.title, nullptr);
    // 302 is the icon group that a later test opens, and 303, two lines down, is one of the
    // bitmaps.
    EXPECT_EQ(icon.titleResource, 302);
    EXPECT_EQ(icon.style, 0x50000003u);
    EXPECT_EQ(dialog->items[2].titleResource, 303);
    EXPECT_EQ(dialog->items[2].style, 0u);
}

TEST_F(SampleResourcesTest, StringsKeepTheirBars) {
    WCHAR buffer[16];
    // Three characters, the bar among them; the terminator is not counted.
    EXPECT_EQ(LoadStringW(kModule, 7, buffer, 16), 3);
    EXPECT_EQ(std::u16string(buffer), u"键|码");
}

TEST_F(SampleResourcesTest, NestedMenuAndItsBar) {
    const auto* menu = static_cast<const MENUTEMPLATE*>(Lock(305, RT_MENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->cItems, 2);
    EXPECT_EQ(menu->items[0].fFlags, 0);
    const MENUITEMTEMPLATE& popup = menu->items[1];
    EXPECT_EQ(popup.fFlags, MTF_POPUP);
    EXPECT_EQ(std::u16string(popup.text), u"菜单");
    ASSERT_EQ(popup.cItems, 3);
    EXPECT_EQ(popup.items[0].wID, 40082);
    EXPECT_EQ(popup.items[1].fFlags, MTF_SEPARATOR);
    // A separator has a null text, so code that walks a menu must test for it before making a
    // string.
    EXPECT_EQ(popup.items[1].text, nullptr);
    const MENUITEMTEMPLATE& inner = popup.items[2];
    ASSERT_EQ(inner.cItems, 1);
    EXPECT_EQ(inner.items[0].fFlags, MTF_GRAYED | MTF_CHECKED);
    EXPECT_EQ(std::u16string(inner.items[0].text), u"推迟05分钟");

    DWORD size = 0;
    const void* bar = Lock(305, RT_RCDATA, &size);
    ASSERT_NE(bar, nullptr);
    // Two header words, then seven words for each of two keys: 2 * (2 + 14) = 32 bytes.
    EXPECT_EQ(size, 2u * (2 + 2 * 7));
    MENUBARBUTTON right;
    ASSERT_TRUE(GetMenuBarButton(bar, size, 1, &right));
    EXPECT_EQ(right.idCommand, 40073);
    EXPECT_EQ(right.idsString, 7);
    EXPECT_EQ(right.idsString2, 40073);
    EXPECT_EQ(right.fsStyle, MENUBAR_STYLE_DROPDOWN);
    // Position 1 in the menu is the pop-up checked above.
    EXPECT_EQ(right.iSubMenu, 1);
}

TEST_F(SampleResourcesTest, BitmapsArePackedDibs) {
    DWORD size = 0;
    const void* art = Lock(303, RT_BITMAP, &size);
    ASSERT_NE(art, nullptr);
    // A row of two 3-byte pixels takes 6 bytes and is padded to a multiple of four, hence 8 after
    // the 40-byte header.
    EXPECT_EQ(size, 40u + 8u);
    EXPECT_EQ(U32(art, 4), 2u);  // width
    EXPECT_EQ(U32(art, 8), 1u);  // height
    const auto* pixels = static_cast<const BYTE*>(art) + 40;
    EXPECT_EQ(pixels[2], 0xFF);  // red, stored blue-green-red
    EXPECT_EQ(pixels[3], 0xFF);  // then blue

    const void* file = Lock(304, RT_BITMAP, &size);
    ASSERT_NE(file, nullptr);
    // Three pixels take 9 bytes, padded to 12, and there are two rows.
    EXPECT_EQ(size, 40u + 2 * 12u);
    // The first field is the header's own size, so the data starts at the info header with no file
    // header before it.
    EXPECT_EQ(U32(file, 0), 40u);
    EXPECT_EQ(U32(file, 4), 3u);
    // Rows are stored bottom first, so the first pixel in memory is the bottom-left one, and its
    // third byte is red.
    EXPECT_EQ(static_cast<const BYTE*>(file)[40 + 2], 0xFF);  // bottom-left pixel is red
}

TEST_F(SampleResourcesTest, IconIsAnIcoImageWithBothSizes) {
    DWORD size = 0;
    const void* icon = Lock(302, RT_GROUP_ICON, &size);
    ASSERT_NE(icon, nullptr);
    const auto* bytes = static_cast<const BYTE*>(icon);
    EXPECT_EQ(bytes[2], 1);  // an icon
    EXPECT_EQ(bytes[4], 2);  // two images
    EXPECT_EQ(bytes[6], 2);
    // The directory starts at byte 6 with 16 bytes per image, each beginning with the width, so
    // byte 22 is the second image's width.
    EXPECT_EQ(bytes[6 + 16], 1);
    // Offset plus length of the second image gives its end, which must be the end of the resource:
    // nothing is cut off and nothing trails.
    const std::uint32_t last = U32(icon, 6 + 16 + 12) + U32(icon, 6 + 16 + 8);
    EXPECT_EQ(last, size);
    // The images lie inside the group resource, so no separate RT_ICON exists under this id.
    EXPECT_EQ(FindResourceW(kModule, MAKEINTRESOURCEW(302), RT_ICON), nullptr);
}

}  // namespace
