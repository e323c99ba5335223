/*
 * Gives a soft-key bar its window, paints its labels and turns the keys it is handed into messages
 * for the parent. MenuBarProc looks up the window's SoftKeyBar in MenuBarRegistry, where
 * CreateMenuBarWindow put it and WM_NCDESTROY removes it. HandleKey asks the bar for a decision
 * and carries it out by posting to the parent, by DefaultBackAction or by RunMenu, a nested
 * message loop that returns once the menu has ended. KeyBarFor picks the bar that stands for a
 * given window.
 */
#include "platform/shell/menu_bar_window.h"

#include <algorithm>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "aygshell.h"
#include "platform/kernel/utf_convert.h"
#include "platform/shell/menu_bar_registry.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_layout.h"
#include "platform/shell/soft_key_bar_painter.h"
#include "platform/shell/window_facts.h"
#include "platform/user/window_manager.h"
#include "sysinfoapi.h"
#include "winbase.h"
#include "wingdi.h"
#include "winstring.h"

namespace platform {

namespace {

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text).value_or(""); }

// What the window dump tells of a bar: its keys as they show, and its menu while open.
void DescribeBar(HWND hwnd, nlohmann::ordered_json& entry) {
    std::shared_ptr<SoftKeyBar> bar = MenuBarRegistry::Instance().Find(hwnd);
    if (!bar) return;
    const SoftKeyLabels labels = bar->Labels();
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    // The first key takes the left label, a later one the right.
    for (std::size_t i = 0; i < bar->layout().keys.size(); ++i) {
        nlohmann::ordered_json key;
        key["text"] = Utf8(i == 0 ? labels.left : labels.right);
        key["enabled"] = i == 0 ? labels.leftEnabled : labels.rightEnabled;
        keys.push_back(std::move(key));
    }
    entry["keys"] = std::move(keys);
    if (std::optional<PopupMenuState> menu = bar->MenuSnapshot()) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        // The index counts the rows written, not the menu's entries. With the entries A,
        // separator, B and B selected (entry 2), one row has been written when B is reached, so
        // "selected" becomes 1. It stays -1 when no written row is selected.
        int selected = -1;
        for (std::size_t i = 0; i < menu->entries().size(); ++i) {
            const MenuEntry& e = menu->entries()[i];
            if (e.separator) continue;
            if (static_cast<int>(i) == menu->selected()) selected = static_cast<int>(items.size());
            items.push_back(Utf8(e.text));
        }
        entry["menu"] = {{"items", std::move(items)}, {"selected", selected}};
    }
}

// The outcome of the one registration is kept, so later calls return the same answer. A class that
// exists already counts as success.
bool RegisterMenuBarClass() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        WNDCLASSW cls;
        cls.style = CS_GLOBALCLASS;
        cls.lpfnWndProc = MenuBarProc;
        cls.lpszClassName = kMenuBarClass;
        registered = RegisterClassW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        WindowManager::Instance().SetDumpHook(kMenuBarClass, DescribeBar);
    });
    return registered;
}

// The bar's labels, and the menu the screen's composition draws over the windows.
void Repaint(HWND bar) {
    InvalidateRect(bar, nullptr, FALSE);
    NoteScreenChanged();
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR ||
           message == WM_DEADCHAR;
}

// The pop-up menu of `key`, run on the bar's thread until it is chosen from or cancelled.
// Keys for this thread's windows are the menu's while it is open; everything else is
// dispatched as usual. The menu itself is drawn by the screen's composition, over the
// window it belongs to, and only while that window is in front.
void RunMenu(const std::shared_ptr<SoftKeyBar>& bar, int key) {
    // Messages dispatched below can destroy the window. The caller's shared pointer keeps the bar
    // object alive through that, and the copied handles can still be tested with IsWindow.
    const HWND barWindow = bar->bar();
    const HWND parent = bar->parent();
    // Another window coming to the front (an alarm opened by a timer meanwhile) closes it.
    const HWND front = GetForegroundWindow();
    bar->OpenMenu(key);
    Repaint(barWindow);
    UINT chosen = 0;
    bool open = true;
    while (open) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT belongs to the loop outside the menu.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (IsKeyMessage(msg.message)) {
            // Only key presses drive the menu. Releases and characters are dropped, so the window
            // with the focus does not see half of a keystroke.
            if (msg.message != WM_KEYDOWN) continue;
            PopupMenuState::Outcome outcome = PopupMenuState::Outcome::Ignored;
            // The chosen id is copied out inside the callback, while the menu is at hand; the
            // posting waits until the menu is closed.
            bar->WithMenu([&](PopupMenuState& menu) {
                outcome = menu.Key(static_cast<UINT>(msg.wParam));
                if (outcome == PopupMenuState::Outcome::Chosen) chosen = menu.chosen();
            });
            if (outcome == PopupMenuState::Outcome::Chosen ||
                outcome == PopupMenuState::Outcome::Closed) {
                open = false;
            } else if (outcome == PopupMenuState::Outcome::Moved) {
                Repaint(barWindow);
            }
            continue;
        }
        if (msg.hwnd == barWindow && msg.message == kBarKeyMessage) {
            if (msg.lParam != 0) continue;  // releases change nothing here
            const auto vk = static_cast<UINT>(msg.wParam);
            // If the highlighted row cannot be chosen, `open` stays true and the menu remains.
            if (vk == VK_TSOFT1) {
                // "选择": the highlighted row, as the action key.
                bar->WithMenu([&](PopupMenuState& menu) {
                    if (menu.Choose() == PopupMenuState::Outcome::Chosen) {
                        chosen = menu.chosen();
                        open = false;
                    }
                });
            } else {
                // "取消", and Back.
                open = false;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // The bar went with its window, or another window came to the front.
        if (!IsWindow(barWindow) || !IsWindow(parent)) return;
        // `chosen` is still 0 on this way out, so closing for another window sends no command.
        if (GetForegroundWindow() != front) open = false;
    }
    bar->CloseMenu();
    Repaint(barWindow);
    // Posted, not sent: the parent handles the command from the queue after this loop has ended
    // and the menu is closed. An id of 0 stands for no choice and is never posted.
    if (chosen != 0) PostMessageW(parent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void HandleKey(const std::shared_ptr<SoftKeyBar>& bar, UINT vk, bool released) {
    // RunMenu takes bar keys from the queue itself, but a handler it dispatches to may run a loop
    // of its own and deliver one here. Without this check a second RunMenu could start inside the
    // first.
    if (bar->MenuOpen()) return;  // a key that arrived as the menu closed
    const SoftKeyBar::Decision decision = bar->Key(vk, released);
    const HWND parent = bar->parent();
    // The parts of a decision are tested independently, so one key may both notify the parent and
    // post a command. The menu comes last because RunMenu does not return until it ends, which
    // would hold up the other steps.
    if (decision.notifyParent) {
        // The low word of lParam carries MOD_KEYUP on release and 0 on a press; the high word
        // repeats the key.
        PostMessageW(parent, WM_HOTKEY, vk,
                     MAKELPARAM(released ? MOD_KEYUP : 0u, static_cast<WORD>(vk)));
    }
    if (decision.command) PostMessageW(parent, WM_COMMAND, MAKEWPARAM(*decision.command, 0), 0);
    if (decision.defaultBack) DefaultBackAction(parent);
    if (decision.openMenu >= 0) RunMenu(bar, decision.openMenu);
}

void PaintBar(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc != nullptr) {
        RECT client;
        GetClientRect(hwnd, &client);
        std::shared_ptr<SoftKeyBar> bar = MenuBarRegistry::Instance().Find(hwnd);
        // A window with no registered bar is still painted, with default labels.
        SoftKeyBarPainter::Paint(dc, client, bar ? bar->Labels() : SoftKeyLabels{});
    }
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case SHCMBM_OVERRIDEKEY: {
            std::shared_ptr<SoftKeyBar> bar = MenuBarRegistry::Instance().Find(hwnd);
            if (!bar) return FALSE;
            // The low word of lParam is the mask of flags to change, the high word their new
            // values.
            return bar->OverrideKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))
                       ? TRUE
                       : FALSE;
        }
        case kBarKeyMessage: {
            std::shared_ptr<SoftKeyBar> bar = MenuBarRegistry::Instance().Find(hwnd);
            if (bar) HandleKey(bar, static_cast<UINT>(wParam), lParam != 0);
            return 0;
        }
        case WM_WINDOWPOSCHANGING:
            // Shown or raised, a bar leaves the activation with the window it belongs to.
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintBar(hwnd);
            return 0;
        case WM_NCDESTROY:
            MenuBarRegistry::Instance().Remove(hwnd);
            // Goes on to DefWindowProcW, which still has to see this message.
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateMenuBarWindow(HWND parent, SoftKeyBarTemplate layout, bool hidden, DWORD& error) {
    if (!RegisterMenuBarClass()) {
        error = static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const ShellLayout screen =
        ShellLayout::For(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const RECT place = screen.SoftKeyBar();
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, u"", WS_POPUP, place.left,
                                place.top, place.right - place.left, place.bottom - place.top,
                                parent, nullptr, nullptr, nullptr);
    if (hwnd == nullptr) {
        error = GetLastError();
        // A null result must come with a reason, so a failure that left no last error gets a
        // general one.
        if (error == 0) error = static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The bar is registered before the window is shown, so that the first paint finds its labels
    // and a key finds its bar.
    MenuBarRegistry::Instance().Add(std::make_shared<SoftKeyBar>(hwnd, parent, std::move(layout)));
    if (!hidden) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    error = 0;
    return hwnd;
}

std::shared_ptr<SoftKeyBar> KeyBarFor(HWND window) {
    if (window == nullptr) return nullptr;
    // For a bar, the search starts again from its parent and may end at a different, newer bar of
    // the same window.
    if (std::shared_ptr<SoftKeyBar> itself = MenuBarRegistry::Instance().Find(window)) {
        window = itself->parent();
    }
    std::vector<std::shared_ptr<SoftKeyBar>> bars = MenuBarRegistry::Instance().OfParent(window);
    // OfParent lists the oldest first, so walking backwards meets the newest shown bar first and
    // passes over hidden ones.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        if (IsWindowVisible((*it)->bar())) return *it;
    }
    return nullptr;
}

bool IsEditWindow(HWND window) {
    if (window == nullptr) return false;
    WCHAR name[32] = {};
    if (GetClassNameW(window, name, 32) <= 0) return false;
    // The whole name must match, apart from case; a window class with another name built on the
    // edit box is not recognised.
    return lstrcmpiW(name, u"Edit") == 0;
}

void DefaultBackAction(HWND window) {
    // The focus of the device: Back may be handled on the shell's thread.
    const HWND focus = FocusWindow();
    // An edit box counts only if it is `window` or lies inside it; otherwise Back would delete
    // text in an unrelated window.
    if (focus != nullptr && IsEditWindow(focus) && (focus == window || IsChild(window, focus))) {
        SendMessageW(focus, WM_CHAR, VK_BACK, 1);
        return;
    }
    // If the name cannot be read, the buffer stays empty, matches nothing, and the window is
    // treated as an ordinary one.
    WCHAR name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, u"Dialog") == 0) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return;
    }
    Shell::Instance().ShowHome();
}

}  // namespace platform
