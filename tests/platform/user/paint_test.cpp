// Painting into the windows' pixels, the screen made from them, and the window dump.
#include <functional>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user_test.h"
#include "platform/user/window_painter.h"

namespace user_test {
namespace {

// Creates windows that fill themselves with one colour, then reads single pixels of the composed
// screen to see what covers what. The window procedures count WM_PAINT per window in g_paints,
// which shows when a paint came and how often. Invalidation leaves a paint waiting and Pump() or
// UpdateWindow delivers it, so most checks follow that order. Other tests cover borders, the
// screen's change counter and the window dump.
std::map<HWND, int> g_paints;

// Paints its whole client area in the colour kept in GWL_USERDATA.
LRESULT PainterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_paints[hwnd];
        PAINTSTRUCT ps;
        // BeginPaint validates the window, which is what stops the paint from waiting any longer.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(hwnd, GWL_USERDATA)));
        FillRect(dc, &client, brush);
        // The brush has to go here, since TearDown compares the number of drawing objects with the
        // count at the start.
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Ignores WM_PAINT altogether.
LRESULT LazyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_paints[hwnd];
        // Returning without BeginPaint leaves the window invalid, which the once-only check relies
        // on.
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PaintTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // The static initialiser runs once per process, so the two classes are registered by the
        // first test and not again by the later ones.
        static const bool registered = [] {
            WNDCLASSW cls;
            cls.lpfnWndProc = PainterProc;
            cls.lpszClassName = u"Painter";
            RegisterClassW(&cls);
            cls.lpfnWndProc = LazyProc;
            cls.lpszClassName = u"Lazy";
            RegisterClassW(&cls);
            return true;
        }();
        (void)registered;
        // A later test may be given a window handle used before, so old counts must not remain.
        g_paints.clear();
        // Taken after the base set-up, so objects made there are not held against the test.
        gdiObjects_ = platform::GdiObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(platform::GdiObjectCount(), gdiObjects_) << "a drawing object leaked";
        UserTest::TearDown();
    }
    // Creates the window hidden, stores its colour and then shows it if WS_VISIBLE was asked for,
    // so the first paint already finds the colour. The rectangle is in screen coordinates for a
    // top-level window and relative to the parent's client area for a child; its right and bottom
    // are exclusive.
    static HWND Make(COLORREF color, DWORD style, RECT r, HWND parent = nullptr,
                     LPCWSTR cls = u"Painter", int id = 0) {
        HWND hwnd =
            CreateWindowExW(0, cls, u"画", style & ~static_cast<DWORD>(WS_VISIBLE), r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        SetWindowLongW(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(color));
        if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }
    // Composes the whole screen anew from the windows' present pixels. It does not deliver waiting
    // paints, so call Pump() first where a window has to redraw.
    static std::uint32_t Pixel(int x, int y) {
        platform::Surface screen;
        platform::WindowManager::Instance().ComposeScreen(screen);
        return screen.At(x, y);
    }
    std::size_t gdiObjects_ = 0;
};

// Screen pixels are 0xRRGGBB, whereas a COLORREF has red in its low byte: RGB(255, 0, 0) is
// 0x0000FF but shows as 0xFF0000.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlack = 0x000000;

TEST_F(PaintTest, TheScreenIsMadeOfTheVisibleWindowsInZOrder) {
    HWND red = Make(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 60});
    // Placed relative to red at (10, 10), so it covers (15, 15) to (25, 25) on the screen. Point
    // (17, 17) is therefore blue and (12, 12) stays red.
    HWND blue = Make(RGB(0, 0, 255), WS_CHILD | WS_VISIBLE, RECT{5, 5, 15, 15}, red);
    Pump();
    EXPECT_EQ(Pixel(12, 12), kRed);
    EXPECT_EQ(Pixel(17, 17), kBlue);
    EXPECT_EQ(Pixel(5, 5), kBlack) << "no window there";

    HWND green = Make(RGB(0, 255, 0), WS_POPUP | WS_VISIBLE, RECT{30, 30, 100, 100});
    Pump();
    EXPECT_EQ(Pixel(40, 40), kGreen) << "the top window covers";
    ShowWindow(green, SW_HIDE);
    // No Pump() comes between hiding and reading, so red's pixels must have been kept while green
    // covered them.
    EXPECT_EQ(Pixel(40, 40), kRed) << "and uncovers when hidden";

    // A window region cuts the window.
    SetWindowRgn(red, CreateRectRgn(0, 0, 20, 20), TRUE);
    Pump();
    // The region is in window coordinates: 0 to 20 becomes 10 to 30 on the screen, which keeps
    // (12, 12) and cuts off (40, 40). The system owns the region after SetWindowRgn, so the test
    // does not delete it.
    EXPECT_EQ(Pixel(12, 12), kRed);
    EXPECT_EQ(Pixel(40, 40), kBlack);
    SetWindowRgn(red, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(40, 40), kRed);

    // A parent drawn again does not paint over its children.
    const int bluePaints = g_paints[blue];
    InvalidateRect(red, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(17, 17), kBlue);
    // The unchanged count shows that blue kept its pixels and was not simply painted again on top.
    EXPECT_EQ(g_paints[blue], bluePaints);
    // Hiding the child uncovers the parent beneath.
    ShowWindow(blue, SW_HIDE);
    Pump();
    EXPECT_EQ(Pixel(17, 17), kRed);
    DestroyWindow(green);
    // Takes the child window with it.
    DestroyWindow(red);
    EXPECT_EQ(Pixel(12, 12), kBlack);
}

TEST_F(PaintTest, PaintComesForShownWindowsOnlyAndOncePerInvalidation) {
    HWND w = Make(RGB(255, 0, 0), WS_POPUP, RECT{0, 0, 20, 20});
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_EQ(g_paints[w], 0) << "hidden";
    ShowWindow(w, SW_SHOWNA);
    Pump();
    // Invalidated while hidden and then shown, the window still gets a single paint.
    EXPECT_EQ(g_paints[w], 1);
    Pump();
    EXPECT_EQ(g_paints[w], 1) << "nothing invalid any more";
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_TRUE(UpdateWindow(w));
    // No Pump() since the invalidation: the paint was delivered inside UpdateWindow.
    EXPECT_EQ(g_paints[w], 2) << "UpdateWindow paints at once";
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(g_paints[w], 2) << "and only what is invalid";

    HWND lazy = Make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}, nullptr, u"Lazy");
    Pump();
    EXPECT_EQ(g_paints[lazy], 1) << "a procedure that never validates is not asked again";
    DestroyWindow(lazy);
    DestroyWindow(w);
}

// Whether a paint waits is asked at every wake-up check, from what the painting calls
// record; each way of ending a paint must be seen there.
TEST_F(PaintTest, APaintWaitsFromInvalidationUntilValidatedPaintedOrDestroyed) {
    // Looks for a waiting WM_PAINT without removing it, so asking does not change the answer. If
    // for_ is given, it receives the window whose paint waits, or null if there is none.
    const auto paintWaits = [](HWND* for_) {
        MSG msg{};
        const bool waits = PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
        if (for_ != nullptr) *for_ = waits ? msg.hwnd : nullptr;
        return waits;
    };
    HWND parent = Make(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 60});
    HWND child =
        Make(RGB(0, 0, 255), WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 25, 25}, parent);
    Pump();
    // Starts from nothing waiting; otherwise the checks below could see a leftover paint.
    ASSERT_FALSE(paintWaits(nullptr));

    RECT part{0, 0, 5, 5};
    InvalidateRect(child, &part, FALSE);
    HWND waiting = nullptr;
    EXPECT_TRUE(paintWaits(&waiting));
    EXPECT_EQ(waiting, child);
    // Validating the same rectangle that was invalidated leaves nothing to paint.
    ValidateRect(child, &part);
    EXPECT_FALSE(paintWaits(nullptr)) << "validated";

    InvalidateRect(child, nullptr, TRUE);
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_FALSE(paintWaits(nullptr)) << "painted";

    // With the child hidden, a paint that waits later can belong to the parent alone.
    ShowWindow(child, SW_HIDE);
    InvalidateRect(parent, nullptr, TRUE);
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(paintWaits(nullptr)) << "hidden windows do not paint";
    ShowWindow(parent, SW_SHOWNA);
    EXPECT_TRUE(paintWaits(&waiting)) << "and paint once shown";
    EXPECT_EQ(waiting, parent);

    DestroyWindow(parent);
    EXPECT_FALSE(paintWaits(nullptr)) << "destroyed with its paint waiting";
    // A fresh window right after the destruction: its paint must be found, and not hidden by what
    // was recorded for the destroyed ones.
    HWND next = Make(RGB(0, 255, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20});
    EXPECT_TRUE(paintWaits(&waiting));
    EXPECT_EQ(waiting, next);
    Pump();
    EXPECT_FALSE(paintWaits(nullptr));
    DestroyWindow(next);
}

// A window whose paints wait to be seen (the home screen under the program) keeps its
// "covered" answer between the wake-up checks that ask it: every change that uncovers it must
// let the paint come, and every change that covers it again must hold the paint back.
TEST_F(PaintTest, APaintThatWaitsToBeSeenComesWithEveryChangeThatUncoversIt) {
    HWND home = Make(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    const auto paintWaits = [home] {
        // Limited to home, so paints waiting for the cover or the other window do not count.
        MSG msg{};
        return PeekMessageW(&msg, home, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
    };
    platform::PaintOnlyWhenSeen(home);
    // Exactly home's rectangle, so a small shift or cut is enough to uncover part of it.
    HWND cover = Make(RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    // Never shown. A cover made its child disappears from the screen along with it.
    HWND other = Make(RGB(0, 255, 0), WS_POPUP, RECT{0, 0, 10, 10});
    Pump();
    // Changes the z-order alone, without activating, moving or resizing the window.
    const auto raise = [](HWND w) {
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    const LONG_PTR coverStyle = GetWindowLongW(cover, GWL_STYLE);
    struct Case {
        const char* change;
        std::function<void()> uncover;
        std::function<void()> coverAgain;
    };
    // Each pair ends in the state it started from, because the next case assumes home fully
    // covered. The uncovered part is often a strip: moving the cover by 10 frees the left 10
    // columns, a height of 90 frees the last 10 rows, and moving home down by 20 frees its rows
    // 100 to 119.
    const Case cases[] = {
        // Hiding the active window activates (and raises) the one beneath; shown, it is
        // activated again.
        {"hidden", [&] { ShowWindow(cover, SW_HIDE); }, [&] { ShowWindow(cover, SW_SHOW); }},
        {"moved", [&] { MoveWindow(cover, 10, 0, 100, 100, TRUE); },
         [&] { MoveWindow(cover, 0, 0, 100, 100, TRUE); }},
        {"made smaller", [&] { MoveWindow(cover, 0, 0, 100, 90, TRUE); },
         [&] { MoveWindow(cover, 0, 0, 100, 100, TRUE); }},
        {"cut by a region", [&] { SetWindowRgn(cover, CreateRectRgn(0, 0, 50, 50), TRUE); },
         [&] { SetWindowRgn(cover, nullptr, TRUE); }},
        {"raised above", [&] { raise(home); }, [&] { raise(cover); }},
        {"style without WS_VISIBLE",
         [&] { SetWindowLongW(cover, GWL_STYLE, coverStyle & ~static_cast<LONG_PTR>(WS_VISIBLE)); },
         [&] { SetWindowLongW(cover, GWL_STYLE, coverStyle); }},
        {"made a child", [&] { SetParent(cover, other); }, [&] { SetParent(cover, nullptr); }},
        {"the window itself moved", [&] { MoveWindow(home, 0, 20, 100, 100, TRUE); },
         [&] { MoveWindow(home, 0, 0, 100, 100, TRUE); }},
    };
    for (const Case& c : cases) {
        InvalidateRect(home, nullptr, TRUE);
        ASSERT_FALSE(paintWaits()) << c.change << ": covered before";
        // Asked a second time because the answer may now come from the one kept by the first
        // check.
        ASSERT_FALSE(paintWaits()) << c.change << ": and still, asked again";
        c.uncover();
        EXPECT_TRUE(paintWaits()) << c.change << ": the paint comes once uncovered";
        c.coverAgain();
        EXPECT_FALSE(paintWaits()) << c.change << ": and waits again once covered";
        // Delivers the paints these changes caused in other windows, so they do not pile up for
        // the next case.
        Pump();
    }
    // Destroyed, the cover shows what was beneath; a new window on top covers it again.
    DestroyWindow(cover);
    EXPECT_TRUE(paintWaits()) << "uncovered by a destruction";
    // Lets home paint while it is in view, so the invalidation after the new cover is a fresh one.
    Pump();
    HWND next = Make(RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    Pump();
    InvalidateRect(home, nullptr, TRUE);
    EXPECT_FALSE(paintWaits()) << "covered by a new window";
    DestroyWindow(next);
    EXPECT_TRUE(paintWaits());
    Pump();
    DestroyWindow(other);
    DestroyWindow(home);
}

TEST_F(PaintTest, FramedChildHasItsBorderOutsideTheClientArea) {
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND framed =
        Make(RGB(0, 0, 255), WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 30, 30}, parent);
    Pump();
    RECT client;
    GetClientRect(framed, &client);
    // 20 pixels wide less one on each side gives 18, and the client area starts at 10 + 1 = 11.
    EXPECT_EQ(client.right, 18);
    EXPECT_EQ(client.bottom, 18);
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    EXPECT_EQ(origin.x, 11);
    EXPECT_EQ(Pixel(10, 10), platform::XrgbFromColorref(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(Pixel(11, 11), kBlue);
    // The child's last pixel is (29, 29), so this one already belongs to the white parent.
    EXPECT_EQ(Pixel(30, 30), 0xFFFFFFu) << "right and bottom are exclusive";
    DestroyWindow(parent);
}

// On the 240 × 320 screen the shell's bars leave (0, 26)-(240, 292) to full-screen windows.
TEST_F(PaintTest, ATopLevelWindowHasABorderOnlyWhileItLeavesTheScreenUncovered) {
    struct Case {
        const char* what;
        DWORD style;
        RECT rect;
        int border;
    };
    // What decides is the area covered, not the style alone: a captioned window that fills the
    // space between the bars, or more, has no border, while one ending at 291 instead of 292 keeps
    // it.
    const Case cases[] = {
        {"a captioned band", WS_POPUP | WS_CAPTION, RECT{24, 106, 216, 212}, 1},
        {"a bordered band", WS_POPUP | WS_BORDER, RECT{24, 106, 216, 212}, 1},
        {"a band without a border", WS_POPUP, RECT{24, 106, 216, 212}, 0},
        {"between the bars", WS_POPUP | WS_CAPTION, RECT{0, 26, 240, 292}, 0},
        {"down to the bottom edge", WS_POPUP | WS_CAPTION, RECT{0, 26, 240, 320}, 0},
        {"the whole screen", WS_POPUP | WS_CAPTION, RECT{0, 0, 240, 320}, 0},
        {"a pixel short of the soft-key bar", WS_POPUP | WS_CAPTION, RECT{0, 26, 240, 291}, 1},
    };
    const std::uint32_t frame = platform::XrgbFromColorref(GetSysColor(COLOR_WINDOWFRAME));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = Make(RGB(0, 0, 255), c.style | WS_VISIBLE, c.rect);
        Pump();
        RECT client;
        GetClientRect(w, &client);
        // The band is 216 - 24 = 192 wide, so a border of 1 on each side leaves 190, and its
        // height of 106 leaves 104.
        EXPECT_EQ(client.right, c.rect.right - c.rect.left - 2 * c.border);
        EXPECT_EQ(client.bottom, c.rect.bottom - c.rect.top - 2 * c.border);
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x, c.rect.left + c.border);
        EXPECT_EQ(origin.y, c.rect.top + c.border);
        // The client area on the screen grows back to the window's rectangle.
        RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        // The call sees the style and the client rectangle but no window, so it must work out for
        // itself whether that area fills the screen. For a full-screen window it has to return the
        // rectangle unchanged.
        EXPECT_TRUE(AdjustWindowRectEx(&adjusted, c.style, FALSE, 0));
        EXPECT_TRUE(EqualRect(&adjusted, &c.rect));
        EXPECT_EQ(Pixel(c.rect.left, c.rect.top), c.border != 0 ? frame : kBlue);
        // Right and bottom are exclusive, so the last pixel lies one short of them.
        EXPECT_EQ(Pixel(c.rect.right - 1, c.rect.bottom - 1), c.border != 0 ? frame : kBlue);
        EXPECT_EQ(Pixel(c.rect.left + 1, c.rect.top + 1), kBlue);
        DestroyWindow(w);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_FALSE(AdjustWindowRectEx(nullptr, WS_POPUP, FALSE, 0));
}

TEST_F(PaintTest, ABandMadeFullScreenLosesItsBorderAndItsClientAreaGrows) {
    HWND w = Make(RGB(0, 0, 255), WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{24, 106, 216, 212});
    Pump();
    // Top 26 and height 266 reach down to 292, exactly the space between the bars. The null window
    // is ignored because of SWP_NOZORDER.
    SetWindowPos(w, nullptr, 0, 26, 240, 266, SWP_NOZORDER);
    Pump();
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 266);
    EXPECT_EQ(Pixel(0, 26), kBlue);
    // And back: the border is drawn again around the smaller client area.
    SetWindowPos(w, nullptr, 24, 106, 192, 106, SWP_NOZORDER);
    Pump();
    GetClientRect(w, &client);
    // The width is 192 again, less one pixel of border on each side.
    EXPECT_EQ(client.right, 190);
    EXPECT_EQ(Pixel(24, 106), platform::XrgbFromColorref(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(Pixel(0, 26), kBlack) << "uncovered";
    DestroyWindow(w);
}

TEST_F(PaintTest, GetDcDrawsOnTheWindowAndShowsWhenTheThreadWaits) {
    HWND w = Make(RGB(0, 0, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    // The window's own first paint must be over, or it would fill the client area after the pixel
    // is set and wipe it out.
    Pump();
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 3, 4, RGB(0, 255, 0));
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    Pump();
    // The window sits at (0, 0) and has no border, so client and screen coordinates are the same.
    EXPECT_EQ(Pixel(3, 4), kGreen);
    DestroyWindow(w);
}

TEST_F(PaintTest, ScreenChangesAreCountedAndCanBeAwaited) {
    auto& wm = platform::WindowManager::Instance();
    const std::uint64_t before = wm.ScreenVersion();
    HWND w = Make(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
    EXPECT_GT(wm.ScreenVersion(), before);
    const std::uint64_t now = wm.ScreenVersion();
    // The version passed in is already out of date, so the call returns at once; without a
    // deadline it would otherwise wait for the next change.
    EXPECT_EQ(wm.WaitForScreenChange(before, std::nullopt), now) << "changed already";
    // Gets the first paint out of the way, so that it cannot count as a change during the timed
    // wait.
    Pump();
    const std::uint64_t idle = wm.ScreenVersion();
    const platform::PhoneMs start = platform::Clock::Instance().Now();
    // The deadline is a point in time, not a duration. When it passes, the version comes back
    // unchanged.
    EXPECT_EQ(wm.WaitForScreenChange(idle, start + 250), idle);
    EXPECT_EQ(platform::Clock::Instance().Now(), start + 250) << "nothing changed meanwhile";
    DestroyWindow(w);
}

// One row of two cells, used both by the dump hook and as the expected value.
nlohmann::ordered_json Rows() {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    rows.push_back(nlohmann::ordered_json::array({"一", "二"}));
    return rows;
}

TEST_F(PaintTest, WindowDumpDescribesTopLevelWindowsAndTheirChildren) {
    HWND lower = Make(RGB(0, 0, 0), WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320});
    SetWindowTextW(lower, u"鸣钟精灵 ");
    HWND list = Make(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 264}, lower, u"Painter", 1013);
    SetWindowTextW(list, u"列表");
    HWND hidden = Make(0, WS_CHILD, RECT{1, 2, 4, 6}, lower, u"Painter", 7);
    EnableWindow(hidden, FALSE);
    HWND upper = Make(RGB(0, 0, 0), WS_POPUP | WS_VISIBLE, RECT{10, 20, 110, 70});
    // The hook is registered under the class name in lower case, though the class is "Painter". It
    // is called for windows of that class, so it has to pick out the list itself.
    platform::WindowManager::Instance().SetDumpHook(u"painter", [&](HWND h, auto& entry) {
        if (h == list) entry["items"] = Rows();
    });
    const nlohmann::ordered_json dump = platform::WindowManager::Instance().DumpWindows();
    // The hook refers to this test's local variables, so it must be removed before they go.
    platform::WindowManager::Instance().SetDumpHook(u"painter", nullptr);
    EXPECT_EQ(dump["time"], "2007-05-10T08:00:00.000");
    EXPECT_EQ(dump["foreground"], reinterpret_cast<std::uintptr_t>(upper));
    ASSERT_EQ(dump["windows"].size(), 2u);
    const auto& top = dump["windows"][0];
    EXPECT_EQ(top["hwnd"], reinterpret_cast<std::uintptr_t>(upper)) << "top of the z-order first";
    // Position and size, not corners: 10 to 110 and 20 to 70 become a width of 100 and a height of
    // 50.
    EXPECT_EQ(top["rect"], nlohmann::ordered_json::array({10, 20, 100, 50}));
    EXPECT_EQ(top["children"].size(), 0u);
    const auto& main = dump["windows"][1];
    EXPECT_EQ(main["class"], "Painter");
    EXPECT_EQ(main["title"], "鸣钟精灵 ");
    EXPECT_EQ(main["process"], GetCurrentProcessId());
    EXPECT_EQ(main["visible"], true);
    // The hidden child is listed too, marked as not visible.
    ASSERT_EQ(main["children"].size(), 2u);
    const auto& first = main["children"][0];
    EXPECT_EQ(first["id"], 1013);
    EXPECT_EQ(first["text"], "列表");
    EXPECT_EQ(first["items"], Rows());
    const auto& second = main["children"][1];
    EXPECT_EQ(second["visible"], false);
    EXPECT_EQ(second["enabled"], false);
    // The corners (1, 2) and (4, 6) give a size of 3 by 4.
    EXPECT_EQ(second["rect"], nlohmann::ordered_json::array({1, 2, 3, 4}));
    // The hook added nothing for this window, so the key is absent, not null or empty.
    EXPECT_FALSE(second.contains("items"));
    DestroyWindow(upper);
    DestroyWindow(lower);
}

}  // namespace
}  // namespace user_test
