#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/kernel/clock.h"
#include "winuser.h"

namespace platform {

// The timers of SetTimer, on the phone's elapsed time. A timer is due from `due` on; its
// WM_TIMER is made when its thread looks for messages and finds nothing else, so at most
// one is ever pending, and the next period starts when it is taken. Guarded by the
// clock's lock.
class TimerList {
public:
    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        DWORD thread = 0;
        UINT elapse = 0;
        PhoneMs due = 0;
        TIMERPROC proc = nullptr;
        std::uint64_t order = 0;  // ties on `due` go to the older timer
    };

    // Sets or replaces the timer (hwnd, id).
    void Set(HWND hwnd, UINT_PTR id, DWORD thread, UINT elapse, TIMERPROC proc, PhoneMs now);
    bool Kill(HWND hwnd, UINT_PTR id);
    void KillWindow(HWND hwnd);
    void KillThread(DWORD thread);
    // A free id for a timer without a window.
    UINT_PTR FreeThreadId();
    bool Exists(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

    // Whether a timer of `thread` accepted by `accept` is due at `now`: the wake-up check,
    // which looks at the time before it asks the filter.
    bool AnyDue(DWORD thread, PhoneMs now, const std::function<bool(HWND)>& accept) const;
    // The earliest due time of the thread's timers that `accept` lets through; without
    // `accept`, of all the thread's timers.
    std::optional<PhoneMs> NextDue(DWORD thread, const std::function<bool(HWND)>& accept) const;
    std::optional<PhoneMs> NextDue(DWORD thread) const;
    // The thread's timer due soonest, if due by `now`. With `take`, its next period starts
    // at `now`.
    std::optional<Timer> Due(DWORD thread, PhoneMs now, const std::function<bool(HWND)>& accept,
                             bool take);
    std::size_t Count() const { return timers_.size(); }
    // Counts the changes of the list (a timer set, killed or taken), so that a waiting
    // thread looks at the timers again only after one.
    std::uint64_t changes() const { return changes_; }

private:
    std::vector<Timer> timers_;
    std::uint64_t changes_ = 0;
    std::uint64_t nextOrder_ = 0;
    UINT_PTR nextThreadId_ = 0x7FFF;
};

}  // namespace platform
