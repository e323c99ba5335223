#include "platform/user/messaging.h"

#include "platform/kernel/thread_block.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/message_wait_callbacks.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user_state.h"
#include "platform/user/window_painter.h"
#include "winbase.h"

namespace platform {

namespace {

LONG& LastMessageTimeOfThisThread() { return CurrentThreadBlock().lastMessageTime; }

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(Clock::Instance().Now());
    return msg;
}

}  // namespace

bool MessageFilter::AcceptsWindow(HWND target) const {
    if (hwnd == nullptr) return true;
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return target == nullptr;
    return target != nullptr && User().windows.IsAncestor(hwnd, target);
}

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) return 0;
        proc = w->proc;
    }
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hwnd);
    if (w == nullptr) {
        lock.unlock();
        if (auto result = ForwardSend(hwnd, message, wParam, lParam)) return *result;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->thread == CurrentThreadId()) {
        lock.unlock();
        return CallProcedure(hwnd, message, wParam, lParam);
    }
    auto sent = SentMessage::Of(hwnd, message, wParam, lParam);
    if (!QueueSentLocked(w->thread, sent)) return 0;
    AwaitReplyLocked(lock, *sent);
    return sent->result;
}

LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& work) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hwnd);
    if (w == nullptr || w->thread == CurrentThreadId()) {
        lock.unlock();
        return work();
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->call = work;
    if (!QueueSentLocked(w->thread, sent)) return 0;
    AwaitReplyLocked(lock, *sent);
    return sent->result;
}

bool PostToThreadLocked(DWORD thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageQueue* queue = User().Queue(thread);
    if (queue == nullptr) return false;
    queue->posted().push_back(MakeMessage(hwnd, message, wParam, lParam));
    return true;
}

bool PostLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = User().windows.Get(hwnd);
    if (w == nullptr || w->destroying) return false;
    return PostToThreadLocked(w->thread, hwnd, message, wParam, lParam);
}

bool QueueSentLocked(DWORD thread, const std::shared_ptr<SentMessage>& sent) {
    MessageQueue* queue = User().Queue(thread);
    if (queue == nullptr) return false;
    queue->incoming().push_back(sent);
    return true;
}

void CompleteSentLocked(KernelLock& lock, SentMessage& sent, LRESULT result) {
    if (sent.done) return;
    sent.result = result;
    sent.done = true;
    if (sent.onDone) {
        auto done = std::move(sent.onDone);
        sent.onDone = nullptr;
        lock.unlock();
        done(result);
        lock.lock();
    }
}

bool HandleIncomingLocked(KernelLock& lock, MessageQueue& queue) {
    bool any = false;
    while (!queue.incoming().empty()) {
        std::shared_ptr<SentMessage> sent = queue.incoming().front();
        queue.incoming().pop_front();
        any = true;
        queue.handling().push_back(sent);
        lock.unlock();
        const LRESULT result =
            sent->call ? sent->call()
                       : CallProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        lock.lock();
        std::erase(queue.handling(), sent);
        CompleteSentLocked(lock, *sent, result);
    }
    return any;
}

void AwaitReplyLocked(KernelLock& lock, SentMessage& sent) {
    MessageQueue& self = User().QueueOfThisThread();
    // What this thread drew shows while it waits.
    PresentThreadLocked(self.thread());
    Clock& clock = Clock::Instance();
    while (!sent.done) {
        if (HandleIncomingLocked(lock, self)) continue;
        clock.Wait(
            lock, [&] { return sent.done || !self.incoming().empty(); }, std::nullopt);
    }
}

bool PeekLocked(KernelLock& lock, MessageQueue& queue, const MessageFilter& filter,
                UINT removeFlags, MSG& out) {
    HandleIncomingLocked(lock, queue);
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    const long index = queue.FindPosted([&](const MSG& m) {
        return filter.AcceptsMessage(m.message) && filter.AcceptsWindow(m.hwnd);
    });
    if (index >= 0) {
        auto it = queue.posted().begin() + index;
        out = *it;
        if (remove) queue.posted().erase(it);
        LastMessageTimeOfThisThread() = static_cast<LONG>(out.time);
        return true;
    }
    if (queue.quitPending() && filter.AcceptsMessage(WM_QUIT)) {
        out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode()), 0);
        if (remove) queue.ClearQuit();
        return true;
    }
    const auto accept = [&](HWND h) { return filter.AcceptsWindow(h); };
    if (filter.AcceptsMessage(WM_PAINT)) {
        if (HWND h = FindPaintWindowLocked(queue.thread(), accept)) {
            out = MakeMessage(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (filter.AcceptsMessage(WM_TIMER)) {
        const PhoneMs now = Clock::Instance().Now();
        if (auto timer = User().timers.Due(queue.thread(), now, accept, remove)) {
            out = MakeMessage(timer->hwnd, WM_TIMER, timer->id,
                              reinterpret_cast<LPARAM>(timer->proc));
            LastMessageTimeOfThisThread() = static_cast<LONG>(out.time);
            return true;
        }
    }
    return false;
}

namespace {

// Whether a retrieval with this filter would find something other than a timer now.
bool HasUntimedMessageLocked(MessageQueue& queue, const MessageFilter& filter) {
    // Asked at every wake-up check of a waiting thread: the common empty cases first.
    if (!queue.incoming().empty()) return true;
    if (!queue.posted().empty() && queue.FindPosted([&](const MSG& m) {
            return filter.AcceptsMessage(m.message) && filter.AcceptsWindow(m.hwnd);
        }) >= 0)
        return true;
    if (queue.quitPending() && filter.AcceptsMessage(WM_QUIT)) return true;
    // The quick test first, so that the search (and its filter) is only made when a window
    // of the thread has something to paint.
    return filter.AcceptsMessage(WM_PAINT) && User().windows.AnyPaintPending(queue.thread()) &&
           FindPaintWindowLocked(queue.thread(), [&](HWND h) { return filter.AcceptsWindow(h); });
}

}  // namespace

bool HasMessageLocked(MessageQueue& queue, const MessageFilter& filter) {
    if (HasUntimedMessageLocked(queue, filter)) return true;
    return filter.AcceptsMessage(WM_TIMER) &&
           User().timers.AnyDue(queue.thread(), Clock::Instance().Now(),
                                [&](HWND h) { return filter.AcceptsWindow(h); });
}

std::optional<PhoneMs> NextTimerLocked(const MessageQueue& queue, const MessageFilter& filter) {
    if (!filter.AcceptsMessage(WM_TIMER)) return std::nullopt;
    // Most waits take every window's messages: no need to ask the filter for each timer.
    if (filter.hwnd == nullptr) return User().timers.NextDue(queue.thread());
    return User().timers.NextDue(queue.thread(), [&](HWND h) { return filter.AcceptsWindow(h); });
}

void WaitForMessageLocked(KernelLock& lock, MessageQueue& queue, const MessageFilter& filter,
                          std::optional<PhoneMs> deadline) {
    PresentThreadLocked(queue.thread());
    const std::optional<PhoneMs> timer = NextTimerLocked(queue, filter);
    std::optional<PhoneMs> wake = timer;
    if (deadline && (!wake || *deadline < *wake)) wake = deadline;
    const MessageWaitCallbacks callbacks(queue.thread());
    wake = callbacks.WakeBy(wake);
    // A timer set meanwhile by another thread changes when to wake up. One look at the
    // timers answers both whether one is due and whether an earlier one was set.
    Clock::Instance().Wait(
        lock,
        [&] {
            if (HasUntimedMessageLocked(queue, filter)) return true;
            const auto next = NextTimerLocked(queue, filter);
            return (next && (*next <= Clock::Instance().Now() || !timer || *next < *timer)) ||
                   callbacks.Changed();
        },
        wake);
    callbacks.RunDue(lock, queue);
}

BOOL RetrieveMessage(MSG& out, const MessageFilter& filter) {
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    for (;;) {
        if (PeekLocked(lock, queue, filter, PM_REMOVE, out)) return out.message != WM_QUIT;
        WaitForMessageLocked(lock, queue, filter, std::nullopt);
    }
}

void DeliverPaint(HWND hwnd) {
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) return;
        if (w->thread != CurrentThreadId()) {
            lock.unlock();
            RunOnWindowThread(hwnd, [hwnd] {
                DeliverPaint(hwnd);
                return LRESULT{0};
            });
            return;
        }
        w->paintCalled = false;
    }
    CallProcedure(hwnd, WM_PAINT, 0, 0);
    auto lock = LockUser();
    Window* w = User().windows.Get(hwnd);
    // A procedure that never calls BeginPaint must not be asked again and again.
    if (w != nullptr && !w->paintCalled) {
        w->update = Region();
        w->erase = false;
        w->frameDirty = false;
        User().windows.PaintStateChanged(*w);
    }
}

LRESULT DispatchToWindow(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        {
            auto lock = LockUser();
            if (!User().timers.Exists(msg.hwnd, msg.wParam, proc)) return 0;
        }
        proc(msg.hwnd, WM_TIMER, msg.wParam, static_cast<DWORD>(Clock::Instance().Now()));
        return 0;
    }
    if (msg.hwnd == nullptr) return 0;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(msg.hwnd);
        if (w == nullptr) return 0;
        if (w->thread != CurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    if (msg.message == WM_PAINT) {
        DeliverPaint(msg.hwnd);
        return 0;
    }
    return CallProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LONG LastMessageTime() { return LastMessageTimeOfThisThread(); }

}  // namespace platform
