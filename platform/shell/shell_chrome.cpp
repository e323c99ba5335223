#include "platform/shell/shell_chrome.h"

#include <atomic>

#include "platform/gdi/gdi.h"
#include "platform/hardware/current_model.h"
#include "platform/shell/menu_bar_registry.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/popup_menu_painter.h"
#include "platform/shell/shell_layout.h"
#include "platform/shell/title_bar_painter.h"
#include "platform/shell/window_facts.h"
#include "platform/user/window_manager.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

std::atomic<int> g_signalBars{4};

// The shown bar of the window in front, else of the nearest owner that has one (a small
// pop-up such as the key capture leaves its owner's bar on the screen).
std::shared_ptr<SoftKeyBar> BarInFront(HWND front) {
    for (HWND window = front; window != nullptr; window = GetWindow(window, GW_OWNER)) {
        if (std::shared_ptr<SoftKeyBar> bar = KeyBarFor(window)) return bar;
    }
    return nullptr;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void ShellChrome::SetSignalBars(int bars) {
    if (g_signalBars.exchange(bars) != bars) NoteScreenChanged();
}

ShellChrome::State ShellChrome::Gather(int screenWidth, int screenHeight) {
    State state;
    state.screenWidth = screenWidth;
    state.screenHeight = screenHeight;
    const FrontWindowFacts front = ReadFrontWindow();
    state.foreground = front.foreground;
    state.title = front.title;
    state.foregroundRect = front.rect;
    if (std::shared_ptr<SoftKeyBar> bar = BarInFront(front.foreground)) {
        state.hasBar = true;
        state.labels = bar->Labels();
        // A menu shows only over the window it belongs to.
        if (bar->parent() == front.foreground) state.menu = bar->MenuSnapshot();
        state.menuOnRight = bar->MenuKey() != 0;
    }
    state.icons = NotificationArea::Instance().Entries();
    GetLocalTime(&state.now);
    state.signalBars = g_signalBars;
    const BatteryModel& battery = CurrentModel().battery;
    state.batteryPercent =
        (battery.flag & 128) != 0 || battery.percent > 100 ? -1 : battery.percent;
    return state;
}

void ShellChrome::Paint(Surface& screen, const State& state) {
    if (screen.empty()) return;
    const ShellLayout layout = ShellLayout::For(screen.width(), screen.height());
    HDC dc = CreateSurfaceDC(screen, {0, 0}, layout.Screen());
    if (dc == nullptr) return;

    TitleBarContent title;
    title.title = state.title;
    title.icons = state.icons;
    title.hour = state.now.wHour;
    title.minute = state.now.wMinute;
    title.signalBars = state.signalBars;
    title.batteryPercent = state.batteryPercent;
    TitleBarPainter::Paint(dc, layout.TitleBar(), title);

    // Without a bar the band stays the windows' own when the window in front reaches
    // over it; otherwise it is an empty bar.
    const bool coveredByFront =
        state.foreground != nullptr && Overlaps(state.foregroundRect, layout.SoftKeyBar());
    if (state.hasBar) {
        SoftKeyBarPainter::Paint(dc, layout.SoftKeyBar(), state.labels);
    } else if (!coveredByFront) {
        SoftKeyBarPainter::Paint(dc, layout.SoftKeyBar(), {});
    }

    if (state.menu) {
        const RECT frame =
            PopupMenuPainter::Place(state.menu->entries(), layout, state.menuOnRight);
        PopupMenuPainter::Paint(dc, frame, *state.menu, layout);
    }
    DeleteDC(dc);
}

void ShellChrome::Paint(Surface& screen) { Paint(screen, Gather(screen.width(), screen.height())); }

void ComposePhoneScreen(Surface& screen) {
    WindowManager::Instance().ComposeScreen(screen);
    ShellChrome::Paint(screen);
}

}  // namespace platform
