/*
 * Keeps one line of text under a mutex and asks the home window to repaint when it is set or when
 * a key press clears it.
 */
#include "platform/shell/missed_notice.h"

#include <mutex>

#include "platform/shell/shell.h"
#include "platform/user/keyboard.h"
#include "winuser.h"

namespace platform {

namespace {

std::mutex g_lock;
std::u16string g_notice;

void RepaintHome() {
    if (HWND home = Shell::Instance().Home()) InvalidateRect(home, nullptr, FALSE);
}

// The next key press takes the line away.
void ClearOnKey() {
    {
        std::lock_guard guard(g_lock);
        if (g_notice.empty()) return;
        g_notice.clear();
    }
    // Runs after the lock is released, so no window call is made while holding it.
    RepaintHome();
}

}  // namespace

void ShowMissedNotice(std::u16string text) {
    {
        std::lock_guard guard(g_lock);
        g_notice = std::move(text);
    }
    OnKeyDown(ClearOnKey);
    RepaintHome();
}

std::u16string MissedNotice() {
    std::lock_guard guard(g_lock);
    return g_notice;
}

}  // namespace platform
