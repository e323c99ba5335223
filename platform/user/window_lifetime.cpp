/*
 * Creates and destroys windows, taking the user lock for each change of state and releasing it
 * before a window procedure runs. CreateWindowFor adds the record first and then sends the
 * creation messages; DestroyWindowFor hides the window, destroys its owned windows and walks its
 * tree twice, once for WM_DESTROY and once for WM_NCDESTROY. ForgetThread drops a thread's windows
 * without sending them messages, and both ways of removal end in ForgetWindowLocked. Since
 * handlers can destroy windows between two locked sections, handles rather than pointers are
 * carried across and looked up again.
 */
#include "platform/user/window_lifetime.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/hardware/current_model.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/activation.h"
#include "platform/user/hotkey_events.h"
#include "platform/user/messaging.h"
#include "platform/user/remote_windows.h"
#include "platform/user/system_classes.h"
#include "platform/user/system_library.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "platform/user/window_positioner.h"
#include "winbase.h"
#include "wingdi.h"

namespace platform {

namespace {

bool IsDialogClass(const WindowClass& cls) {
    // This is the name from the registration, not the spelling used in the create request.
    const std::u16string& n = cls.name;
    return n.size() == 6 && (n[0] == u'D' || n[0] == u'd') && n.substr(1) == u"ialog";
}

LPARAM PointParam(LONG x, LONG y) {
    // Each coordinate is cut to 16 signed bits, x in the low word: (-1, 5) becomes 0x0005FFFF,
    // which the receiver reads back as -1 and 5.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

// Lock held: keys that went back to their standing holders are registered anew.
void LogReinstated(const UserState& user, const std::vector<HotkeyTable::Hotkey>& hotkeys) {
    for (const HotkeyTable::Hotkey& h : hotkeys)
        LogHotkey(user, "register", h.hwnd, h.id, h.vk, h.modifiers, true);
}

// Lock held: drops what refers to a window that is gone.
void ForgetWindowLocked(Window* w) {
    UserState& user = User();
    user.timers.KillWindow(w->hwnd);
    LogReinstated(user, user.hotkeys.RemoveWindow(w->hwnd));
    if (MessageQueue* queue = user.Queue(w->thread)) {
        // Messages already posted would otherwise be delivered for a handle that names nothing.
        std::erase_if(queue->posted(), [&](const MSG& m) { return m.hwnd == w->hwnd; });
    }
    if (user.active == w->hwnd) user.active = nullptr;
    if (user.focus == w->hwnd) user.focus = nullptr;
    if (user.capture == w->hwnd) user.capture = nullptr;
    if (!w->IsChild()) {
        // CreateWindowFor stores a root window as the owner, so only the end of a top-level window
        // can leave owner links dangling.
        for (Window* owned : user.windows.TopLevelWindows()) {
            if (owned->owner == w->hwnd) owned->owner = nullptr;
        }
        LogWindowEventLocked("destroy", w);
        user.DirectoryChanged();
        user.ScreenChanged();
    }
    // Comes last: the steps above, the log entry among them, still read the record, and `w` must
    // not be used afterwards.
    user.windows.Remove(w->hwnd);
}

void SendDestroy(HWND hwnd) {
    SendToWindow(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) return;
        // Copied, because the handlers called below run without the lock and may change the list.
        children = w->children;
        for (HWND h : children) {
            // Marked before the children get their own WM_DESTROY, so that DestroyWindowFor called
            // on a created child by a handler returns FALSE instead of starting a second teardown.
            if (Window* child = User().windows.Get(h)) child->destroying = true;
        }
    }
    for (HWND h : children) {
        if (IsWindow(h)) SendDestroy(h);
    }
}

void FinishDestroy(HWND hwnd) {
    std::vector<HWND> children;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) return;
        children = w->children;
    }
    // Depth first: a child's record is gone before its parent receives WM_NCDESTROY.
    for (HWND h : children) FinishDestroy(h);
    SendToWindow(hwnd, WM_NCDESTROY, 0, 0);
    HFONT font = nullptr;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) return;
        // The font handle is copied out while the record can still be read, and deleted only after
        // the lock is released.
        if (w->dialog) font = w->dialog->font;
        // The window's record (and its pixels) may still be held by a waiting sender.
        std::shared_ptr<Window> keep = User().windows.Share(hwnd);
        ForgetWindowLocked(w);
    }
    if (font != nullptr) DeleteObject(font);
}

}  // namespace

HWND CreateWindowFor(CreateRequest request) {
    InstallWindowContextProvider();
    EnsureSystemClasses();
    EnsureSystemLibrary();
    // Shared ownership keeps the class record valid here even if the class is unregistered
    // meanwhile.
    auto cls = ClassTable::Instance().Find(request.className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (request.style & WS_CHILD) != 0;
    HWND hwnd = nullptr;
    HWND parentHwnd = nullptr;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* parent = user.windows.Get(request.parent);
        if (child && parent == nullptr) {
            SetLastError(request.parent == nullptr ? ERROR_TLW_WITH_WSCHILD
                                                   : ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A null parent is fine for a top-level window and means no owner; a handle that names no
        // window is refused.
        if (!child && request.parent != nullptr && parent == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto w = std::make_shared<Window>();
        w->hwnd = user.windows.Allocate(GetCurrentProcessId());
        w->process = GetCurrentProcessId();
        w->thread = CurrentThreadId();
        w->cls = cls;
        w->proc = cls->proc;
        // WS_VISIBLE is held back until the creation messages are through, and ShowWindowCommand
        // shows the window at the end. WM_CREATE still sees the style as requested.
        w->style = request.style & ~static_cast<DWORD>(WS_VISIBLE);
        w->exStyle = request.exStyle;
        w->instance = request.instance;
        // A small integer in place of the name is a resource id, and reading it as a pointer to
        // text would crash.
        if (request.windowName != nullptr && !IS_INTRESOURCE(request.windowName))
            w->text = request.windowName;
        const ScreenModel& screen = CurrentModel().screen;
        // x alone decides for both coordinates and width for both sizes: with x at CW_USEDEFAULT
        // and y at 40 the window lands at 0, 0. A default size is the screen for a top-level
        // window and nothing for a child; negative sizes become 0.
        const bool defaultPos = request.x == CW_USEDEFAULT;
        const bool defaultSize = request.width == CW_USEDEFAULT;
        const LONG x = defaultPos ? 0 : request.x;
        const LONG y = defaultPos ? 0 : request.y;
        const LONG width = defaultSize ? (child ? 0 : screen.width) : std::max(0, request.width);
        const LONG height = defaultSize ? (child ? 0 : screen.height) : std::max(0, request.height);
        w->rect = RECT{x, y, x + width, y + height};
        // A window of the dialog class gets a state even when the request brings none, so it
        // exists before the first message.
        if (IsDialogClass(*cls))
            w->dialog =
                request.dialog ? std::move(request.dialog) : std::make_unique<DialogState>();
        if (child) {
            w->parent = parent->hwnd;
            w->id = reinterpret_cast<UINT_PTR>(request.menu);
            parentHwnd = parent->hwnd;
        } else if (parent != nullptr) {
            // Naming a control as the parent makes the top-level window around it the owner.
            Window* owner = user.windows.Root(parent);
            w->owner = owner->hwnd;
            parentHwnd = owner->hwnd;
        }
        // Taken before the move, which leaves `w` empty.
        hwnd = w->hwnd;
        user.windows.Add(std::move(w));
        if (!child) user.DirectoryChanged();
        user.QueueOfThisThread();
    }

    CREATESTRUCTW cs;
    cs.lpCreateParams = request.param;
    cs.hInstance = request.instance;
    cs.hMenu = request.menu;
    cs.hwndParent = parentHwnd;
    {
        auto lock = LockUser();
        const Window* w = User().windows.Get(hwnd);
        // Read back from the record, so that WM_CREATE gets the resolved position and size and not
        // CW_USEDEFAULT.
        cs.x = static_cast<int>(w->rect.left);
        cs.y = static_cast<int>(w->rect.top);
        cs.cx = static_cast<int>(w->rect.right - w->rect.left);
        cs.cy = static_cast<int>(w->rect.bottom - w->rect.top);
    }
    cs.style = static_cast<LONG>(request.style);
    cs.lpszName = request.windowName;
    cs.lpszClass = request.className;
    cs.dwExStyle = request.exStyle;
    const LRESULT created = SendToWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (created == -1) {
        DestroyWindowFor(hwnd);
        // Set after the teardown, whose handlers may themselves change the last error.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LPARAM sizeParam = 0;
    LPARAM moveParam = 0;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hwnd);
        // The WM_CREATE handler may have destroyed the window and still returned something other
        // than -1.
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        w->created = true;
        const RECT client = WindowTable::ClientRect(*w);
        sizeParam = MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom));
        const int frame = WindowTable::FrameWidth(*w);
        // WM_MOVE carries the corner of the client area: a window at 10, 20 with a frame of 1
        // reports 11, 21.
        moveParam = PointParam(w->rect.left + frame, w->rect.top + frame);
        LogWindowEventLocked("create", w);
    }
    SendToWindow(hwnd, WM_SIZE, SIZE_RESTORED, sizeParam);
    SendToWindow(hwnd, WM_MOVE, 0, moveParam);
    PublishWindows();
    // The size and move handlers may have destroyed the window, and so may the show messages,
    // hence the second test on return.
    if ((request.style & WS_VISIBLE) != 0 && IsWindow(hwnd)) ShowWindowCommand(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindowFor(HWND hwnd) {
    bool child = false;
    bool visible = false;
    {
        WindowLock lock;
        Window* w = lock.Require(hwnd);
        if (w == nullptr) return FALSE;
        if (w->thread != CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Stops re-entry: a WM_DESTROY handler that destroys its own, fully created window again
        // gets FALSE.
        if (w->destroying && w->created) return FALSE;
        w->destroying = true;
        lock.windows().StackingChanged();
        child = w->IsChild();
        visible = w->IsVisibleStyle();
    }
    // Hidden while the tree is still whole. SWP_NOACTIVATE leaves the choice of the next active
    // window to ActivateOther below.
    if (visible) {
        if (child)
            ShowWindowCommand(hwnd, SW_HIDE);
        else
            SetWindowPosition(
                hwnd, nullptr, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    if (!child) {
        std::vector<HWND> owned;
        {
            WindowLock lock;
            for (Window* w : lock.windows().TopLevelWindows()) {
                if (w->owner != hwnd) continue;
                // A window of another thread would be refused with ERROR_ACCESS_DENIED, so it only
                // loses its owner. The others are collected and destroyed after the lock is
                // released, as that sends messages.
                if (w->thread == CurrentThreadId())
                    owned.push_back(w->hwnd);
                else
                    w->owner = nullptr;
            }
        }
        // A handler may have destroyed a later one already; that call then returns FALSE, which is
        // ignored.
        for (HWND h : owned) DestroyWindowFor(h);
    }
    ActivateOther(hwnd);
    {
        auto lock = LockUser();
        // Stops the timers before WM_DESTROY goes out. ForgetWindowLocked does it again for a
        // timer that a handler sets in between.
        User().timers.KillWindow(hwnd);
    }
    // The first walk removes no record itself, so a parent's WM_DESTROY handler can still reach
    // its children; records go in the second.
    SendDestroy(hwnd);
    FinishDestroy(hwnd);
    PublishWindows();
    return TRUE;
}

void ForgetThread(DWORD thread) {
    {
        auto lock = LockUser();
        UserState& user = User();
        const std::function<void(Window*)> removeTree = [&](Window* w) {
            // Copied, since the recursion removes windows while the loop runs.
            const std::vector<HWND> children = w->children;
            for (HWND c : children) {
                if (Window* cw = user.windows.Get(c)) removeTree(cw);
            }
            ForgetWindowLocked(w);
        };
        for (HWND h : user.windows.WindowsOfThread(thread)) {
            // A child listed here may have gone already with its parent's tree; the lookup then
            // gives null and it is skipped.
            if (Window* w = user.windows.Get(h)) removeTree(w);
        }
        user.timers.KillThread(thread);
        LogReinstated(user, user.hotkeys.RemoveThread(thread));
        auto it = user.queues.find(thread);
        if (it != user.queues.end()) {
            // Taken out of the table first, then the senders still waiting on this thread are
            // answered with 0, as nobody is left to handle their messages and they would wait on.
            std::unique_ptr<MessageQueue> queue = std::move(it->second);
            user.queues.erase(it);
            for (auto& sent : queue->incoming()) CompleteSentLocked(lock, *sent, 0);
        }
    }
    PublishWindows();
}

}  // namespace platform
