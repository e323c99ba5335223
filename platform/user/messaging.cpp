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
    // The value -1 selects messages posted to the thread itself, which carry no window.
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return target == nullptr;
    return target != nullptr && User().windows.IsAncestor(hwnd, target);
}

namespace {

LRESULT Call(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

// A message to send from this thread, in the record of the last one when nobody holds that
// any more: a heartbeat sends one every second. Lock held.
std::shared_ptr<SentMessage> MessageToSendLocked(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    thread_local std::shared_ptr<SentMessage> t_last;
    auto sent = SentMessage::BlankIn(t_last);
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return sent;
}

// The procedure of a window of this process, or null. Lock held.
WNDPROC ProcedureLocked(HWND hwnd) {
    const Window* w = User().windows.Get(hwnd);
    return w != nullptr ? w->proc : nullptr;
}

}  // namespace

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        // Every message delivered asks this: a look, not a change.
        auto lock = LockUserToRead();
        proc = ProcedureLocked(hwnd);
    }
    return Call(proc, hwnd, message, wParam, lParam);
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
        const WNDPROC proc = w->proc;
        lock.unlock();
        return Call(proc, hwnd, message, wParam, lParam);
    }
    auto sent = MessageToSendLocked(hwnd, message, wParam, lParam);
    if (!QueueSentLocked(w->thread, sent)) return 0;
    AwaitReplyLocked(lock, *sent);
    return sent->result;
}

LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& work) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hwnd);
    // With no such window the work still runs, on the calling thread, so it must cope with a
    // missing window itself.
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
    // A window being destroyed takes no new posted messages, though SendToWindow still reaches it.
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
    // The message may have been answered before its handler returned. The first answer stands, and
    // the handler's later result is dropped.
    if (sent.done) return;
    sent.result = result;
    sent.done = true;
    if (sent.onDone) {
        // The callback is moved out before the lock is released, so it runs once and may take the
        // lock itself.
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
        // Looked up while the lock is held anyway.
        const WNDPROC proc = sent->call ? nullptr : ProcedureLocked(sent->hwnd);
        lock.unlock();
        const LRESULT result =
            sent->call ? sent->call()
                       : Call(proc, sent->hwnd, sent->message, sent->wParam, sent->lParam);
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
        // Serving incoming sends here prevents a deadlock: if A sends to B and B's handler sends
        // back to A, A must answer before B can. After handling some, done is tested again before
        // sleeping.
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

bool HasPostedLocked(const MessageQueue& queue, const MessageFilter& filter) {
    return queue.FindPosted([&](const MSG& m) {
        return filter.AcceptsMessage(m.message) && filter.AcceptsWindow(m.hwnd);
    }) >= 0;
}

bool HasPaintLocked(const MessageQueue& queue, const MessageFilter& filter) {
    return FindPaintWindowLocked(queue.thread(), [&](HWND h) { return filter.AcceptsWindow(h); }) !=
           nullptr;
}

// Whether a retrieval with this filter would find something other than a timer now.
// Asked at every wake-up check of a waiting thread: the common empty cases first, the
// searches (and their filters) in functions of their own, made only when there is
// something to look for.
inline bool HasUntimedMessageLocked(const UserState& user, MessageQueue& queue,
                                    const MessageFilter& filter) {
    if (!queue.incoming().empty()) return true;
    if (!queue.posted().empty() && HasPostedLocked(queue, filter)) return true;
    if (queue.quitPending() && filter.AcceptsMessage(WM_QUIT)) return true;
    return filter.AcceptsMessage(WM_PAINT) && user.windows.AnyPaintPending(queue.thread()) &&
           HasPaintLocked(queue, filter);
}

std::optional<PhoneMs> NextTimerLocked(const UserState& user, const MessageQueue& queue,
                                       const MessageFilter& filter) {
    if (!filter.AcceptsMessage(WM_TIMER)) return std::nullopt;
    // Most waits take every window's messages: no need to ask the filter for each timer.
    if (filter.hwnd == nullptr) return user.timers.NextDue(queue.thread());
    return user.timers.NextDue(queue.thread(), [&](HWND h) { return filter.AcceptsWindow(h); });
}

// A message wait's wake-up check, asked at every release of the lock while the thread
// waits: what it needs is looked up before the wait, and the timers again only after they
// changed.
class MessageWait {
public:
    MessageWait(const UserState& user, MessageQueue& queue, const MessageFilter& filter)
        : user_(user),
          clock_(Clock::Instance()),
          queue_(queue),
          filter_(filter),
          timer_(NextTimerLocked(user, queue, filter)),
          next_(timer_),
          timersSeen_(user.timers.changes()) {}

    // The timer the wait's deadline was set for.
    std::optional<PhoneMs> timer() const { return timer_; }

    bool Ready() const {
        if (HasUntimedMessageLocked(user_, queue_, filter_)) return true;
        // A timer set meanwhile by another thread changes when to wake up. One look at the
        // timers answers both whether one is due and whether an earlier one was set. Which
        // timers a window filter lets through depends on the window tree too, so only an
        // unfiltered wait keeps what it found.
        if (filter_.hwnd != nullptr || user_.timers.changes() != timersSeen_) {
            next_ = NextTimerLocked(user_, queue_, filter_);
            timersSeen_ = user_.timers.changes();
        }
        return next_ && (*next_ <= clock_.Now() || !timer_ || *next_ < *timer_);
    }

private:
    const UserState& user_;
    const Clock& clock_;
    MessageQueue& queue_;
    const MessageFilter& filter_;
    const std::optional<PhoneMs> timer_;
    mutable std::optional<PhoneMs> next_;
    mutable std::uint64_t timersSeen_;
};

}  // namespace

bool HasMessageLocked(MessageQueue& queue, const MessageFilter& filter) {
    const UserState& user = User();
    if (HasUntimedMessageLocked(user, queue, filter)) return true;
    return filter.AcceptsMessage(WM_TIMER) &&
           user.timers.AnyDue(queue.thread(), Clock::Instance().Now(),
                              [&](HWND h) { return filter.AcceptsWindow(h); });
}

std::optional<PhoneMs> NextTimerLocked(const MessageQueue& queue, const MessageFilter& filter) {
    return NextTimerLocked(User(), queue, filter);
}

void WaitForMessageLocked(KernelLock& lock, MessageQueue& queue, const MessageFilter& filter,
                          std::optional<PhoneMs> deadline) {
    PresentThreadLocked(queue.thread());
    const MessageWait wait(User(), queue, filter);
    std::optional<PhoneMs> wake = wait.timer();
    if (deadline && (!wake || *deadline < *wake)) wake = deadline;
    const MessageWaitCallbacks callbacks(queue.thread());
    wake = callbacks.WakeBy(wake);
    // Two references captured: the check fits in the function object without an allocation.
    Clock::Instance().Wait(
        lock, [&wait, &callbacks] { return wait.Ready() || callbacks.Changed(); }, wake);
    callbacks.RunDue(lock, queue);
}

BOOL RetrieveMessage(MSG& out, const MessageFilter& filter) {
    auto lock = LockUser();
    MessageQueue& queue = User().QueueOfThisThread();
    for (;;) {
        // A wake-up may bring only sent messages or an earlier timer, so the loop peeks again. The
        // result is FALSE for WM_QUIT alone.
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
            // The timer may have been killed between retrieval and dispatch; its callback must
            // then not run.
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
        // Dispatch, unlike SendToWindow, does not cross threads: it sets an error and returns 0.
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
