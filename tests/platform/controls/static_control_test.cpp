/*
 * Creates static controls under a parent that paints them blue on red, then judges them by their
 * pixels on the composed screen. The fixture installs the parent's procedure and makes the brush
 * it hands out; Shot forces the painting and copies the control's rectangle, and InkOf reduces
 * that copy to the bounds of what is not background. Text tests compare these bounds, since exact
 * glyph pixels depend on the font. Icon tests look at single pixels, the control's size and who
 * destroys the icon.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource_registry.h"
#include "platform/user/window_manager.h"
#include "tests/platform/controls/control_window_fixture.h"
#include "tests/platform/controls/controls_test_support.h"
#include "tests/platform/controls/ico_builder.h"
#include "winres.h"
#include "winuser.h"

namespace {

using controls_test::ControlWindowTest;
using controls_test::MakeBitmap;

constexpr std::uint32_t kRed = 0xFF0000;

// Global because a window procedure is a plain function and cannot reach the fixture. It is valid
// from SetUp to TearDown.
HBRUSH g_red = nullptr;

// The parent paints its statics on red, in blue.
LRESULT RedParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        // For this message wParam carries the control's device context and the returned brush
        // fills the background, so text colour and brush both come from here.
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        return reinterpret_cast<LRESULT>(g_red);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Where the ink is: the columns and rows of a window's pixels that differ from `background`.
struct Ink {
    // The bounds start inside out, so the first differing pixel sets all four through min and max.
    // A right of -1 means that no ink was found.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};

class StaticControlTest : public ControlWindowTest {
protected:
    void SetUp() override {
        // The brush comes first, so that it exists before the parent can receive its first colour
        // request.
        g_red = CreateSolidBrush(RGB(255, 0, 0));
        ControlWindowTest::SetUp();
        SetWindowLongW(parent_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RedParentProc));
    }
    void TearDown() override {
        // The base teardown runs while the brush is still valid; deleting the brush first would
        // leave the parent's procedure returning a dead handle.
        ControlWindowTest::TearDown();
        DeleteObject(g_red);
    }

    HWND CreateStatic(DWORD style, const char16_t* text, int width, int height,
                      HINSTANCE instance = nullptr) {
        // For a child window the menu argument is the control's identifier. Every control is
        // placed at (10, 10), so a test must destroy one before it photographs the next.
        return CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                               height, parent_, reinterpret_cast<HMENU>(1045), instance, nullptr);
    }

    // The static's pixels on the screen, after painting.
    platform::Surface Shot(HWND control) {
        // Pending painting must be done before the screen is composed, or the copy would show old
        // pixels. UpdateWindow paints only what is already invalid, so a change that fails to
        // invalidate the control stays visible as a failure.
        UpdateWindow(parent_);
        platform::Surface screen;
        platform::WindowManager::Instance().ComposeScreen(screen);
        RECT r;
        GetWindowRect(control, &r);
        platform::Surface shot(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                shot.Set(x, y, screen.At(r.left + x, r.top + y) & 0xFFFFFF);
        return shot;
    }

    static Ink InkOf(const platform::Surface& s, std::uint32_t background) {
        Ink ink;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.At(x, y) != background) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

TEST_F(StaticControlTest, TextIsPlacedByItsStyleInTheParentsColours) {
    struct Case {
        const char* name;
        DWORD style;
        const char16_t* text;
        int width, height;
        // What must hold of the ink.
        bool (*check)(const Ink&, int width, int height);
    };
    const Case cases[] = {
        {"left", SS_LEFT, u"鸣钟精灵", 160, 20, [](const Ink& i, int, int) { return i.left < 3; }},
        {"right", SS_RIGHT, u"鸣钟精灵", 160, 20,
         [](const Ink& i, int w, int) { return i.right > w - 4 && i.left > 60; }},
        {"centred", SS_CENTER, u"鸣钟精灵", 160, 20,
         [](const Ink& i, int w, int) { return std::abs((i.left + i.right) / 2 - w / 2) <= 3; }},
        {"centred vertically", SS_LEFT | SS_CENTERIMAGE, u"鸣钟精灵 3.5 正式版", 160, 40,
         [](const Ink& i, int, int h) { return i.top > 8 && i.bottom < h - 8; }},
        {"wrapped at words", SS_LEFT, u"所有信息仅供参考 所有信息仅供参考 所有信息仅供参考", 90, 80,
         [](const Ink& i, int, int) { return i.bottom > 30; }},
        {"not wrapped", SS_LEFTNOWORDWRAP, u"所有信息仅供参考 所有信息仅供参考 所有信息仅供参考",
         90, 80, [](const Ink& i, int, int) { return i.bottom < 16; }},
    };
    for (const Case& c : cases) {
        HWND control = CreateStatic(c.style, c.text, c.width, c.height);
        ASSERT_NE(control, nullptr) << c.name;
        platform::Surface shot = Shot(control);
        // The corner pixel is expected to be free of text, so it shows the background brush alone.
        EXPECT_EQ(shot.At(0, 0), kRed) << c.name << ": the parent's brush";
        Ink ink = InkOf(shot, kRed);
        ASSERT_TRUE(ink.any()) << c.name;
        EXPECT_TRUE(c.check(ink, c.width, c.height))
            << c.name << ": ink " << ink.left << ".." << ink.right << " x " << ink.top << ".."
            << ink.bottom;
        DestroyWindow(control);
    }
}

TEST_F(StaticControlTest, PrefixesUnlessTold) {
    // Six ampersands collapse to three with prefix handling and stay six without it, so the first
    // text must be narrower.
    HWND prefixed = CreateStatic(SS_LEFT, u"&&&&&&", 160, 20);
    const Ink a = InkOf(Shot(prefixed), kRed);
    DestroyWindow(prefixed);
    HWND plain = CreateStatic(SS_LEFT | SS_NOPREFIX, u"&&&&&&", 160, 20);
    const Ink b = InkOf(Shot(plain), kRed);
    EXPECT_LT(a.right - a.left, b.right - b.left) << "'&&' is one '&' unless SS_NOPREFIX";
}

TEST_F(StaticControlTest, SettingTheTextRepaints) {
    HWND control = CreateStatic(SS_LEFT, u"", 160, 20);
    EXPECT_FALSE(InkOf(Shot(control), kRed).any());
    SetWindowTextW(control, u"热键注册不成功");
    EXPECT_TRUE(InkOf(Shot(control), kRed).any());
    WCHAR text[32] = {};
    GetWindowTextW(control, text, 32);
    EXPECT_EQ(std::u16string(text), u"热键注册不成功");
}

TEST_F(StaticControlTest, AnIconSetByTheProgramIsShownAtItsSizeAndStaysTheProgramsOwn) {
    // Black where the mask sees through, as icons are made.
    HBITMAP color = MakeBitmap(16, 16, [](int x, int) { return x < 8 ? 0u : 0x00FF00u; });
    HBITMAP mask = MakeBitmap(16, 16, [](int x, int) { return x < 8 ? 0xFFFFFFu : 0u; });
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect makes its own copies of both bitmaps, so they can go at once.
    DeleteObject(color);
    DeleteObject(mask);

    HWND control = CreateStatic(SS_ICON, nullptr, 40, 40);
    // STM_SETICON returns the icon it replaces, here none.
    EXPECT_EQ(SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0)), icon);
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ(r.right - r.left, 16) << "the control takes the icon's size";
    EXPECT_EQ(r.bottom - r.top, 16);
    platform::Surface shot = Shot(control);
    EXPECT_EQ(shot.At(2, 5), kRed) << "see-through";
    EXPECT_EQ(shot.At(12, 5), 0x00FF00u);
    DestroyWindow(control);
    // Destroying the icon succeeds only if the handle outlived the control.
    EXPECT_TRUE(DestroyIcon(icon)) << "the program's icon is not destroyed with the control";
}

TEST_F(StaticControlTest, TheTemplatesIconComesFromTheProgramsResources) {
    controls_test::IcoPicture picture;
    picture.width = picture.height = 32;
    picture.color = [](int, int) { return 0x0000FFu; };
    picture.seeThrough = [](int, int y) { return y < 4; };
    // The resource table points into these bytes and the bundle refers to the table, so all three
    // are static and stay in place while registered.
    static const std::vector<std::byte> ico = controls_test::IcoFile({picture});
    static const platform::Resource resources[] = {
        {14 /* RT_GROUP_ICON */, 105, ico.data(), static_cast<DWORD>(ico.size())}};
    static const platform::ResourceBundle bundle{{}, resources};
    // A made-up handle serves as the key: the control created with it as instance finds its icon
    // in this bundle.
    auto module = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7E5700));
    ASSERT_TRUE(platform::RegisterModuleResources(module, &bundle));

    // The text argument carries the resource number 105 instead of a string. The 30 by 30 box then
    // grows to the picture's 32.
    HWND control = CreateStatic(SS_ICON, MAKEINTRESOURCEW(105), 30, 30, module);
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ(r.right - r.left, 32);
    platform::Surface shot = Shot(control);
    // Row 1 lies in the four see-through rows at the top, and row 20 in the blue part.
    EXPECT_EQ(shot.At(10, 1), kRed);
    EXPECT_EQ(shot.At(10, 20), 0x0000FFu);
    EXPECT_NE(SendMessageW(control, STM_GETICON, 0, 0), 0);

    // A missing icon leaves an empty control, not a failure.
    HWND missing = CreateStatic(SS_ICON, MAKEINTRESOURCEW(999), 30, 30, module);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(SendMessageW(missing, STM_GETICON, 0, 0), 0);
    DestroyWindow(missing);
    DestroyWindow(control);  // the icon it loaded goes with it (the leak check)
    // The module is withdrawn after both controls that were created from it are gone.
    platform::UnregisterModuleResources(module);
}

}  // namespace
