/*
 * Keeps one flat vector of timers, matched by window and id together, and works out which of a
 * thread's timers comes next. Set stamps a timer with a due time and a rising order number; Due
 * picks the lowest pair of these and, when taking, stamps that timer anew in place. No method here
 * takes a lock, so the caller must hold it across the whole call, the `accept` filter included.
 */
#include "platform/user/timer_list.h"

#include <algorithm>

namespace platform {

void TimerList::Set(HWND hwnd, UINT_PTR id, DWORD thread, UINT elapse, TIMERPROC proc,
                    PhoneMs now) {
    // Dropping the old entry first keeps the pair unique and restarts its period. A replacement
    // raises changes_ twice, which only signals "look again".
    Kill(hwnd, id);
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.thread = thread;
    t.elapse = elapse;
    t.due = now + elapse;
    t.proc = proc;
    t.order = nextOrder_++;
    timers_.push_back(t);
    ++changes_;
}

bool TimerList::Kill(HWND hwnd, UINT_PTR id) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (timers_.size() == before) return false;
    ++changes_;
    return true;
}

void TimerList::KillWindow(HWND hwnd) {
    if (std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; }) > 0) ++changes_;
}

void TimerList::KillThread(DWORD thread) {
    if (std::erase_if(timers_, [&](const Timer& t) { return t.thread == thread; }) > 0) ++changes_;
}

UINT_PTR TimerList::FreeThreadId() {
    for (;;) {
        const UINT_PTR id = ++nextThreadId_;
        // The first id tried is 0x8000. After a wrap 0 is passed over, as SetTimer returns 0 for
        // failure.
        if (id == 0) continue;
        const bool used = std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
            return t.hwnd == nullptr && t.id == id;
        });
        if (!used) return id;
    }
}

bool TimerList::Exists(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.proc == proc;
    });
}

bool TimerList::AnyDue(DWORD thread, PhoneMs now, const std::function<bool(HWND)>& accept) const {
    for (const Timer& t : timers_) {
        if (t.thread == thread && t.due <= now && accept(t.hwnd)) return true;
    }
    return false;
}

std::optional<PhoneMs> TimerList::NextDue(DWORD thread,
                                          const std::function<bool(HWND)>& accept) const {
    std::optional<PhoneMs> next;
    for (const Timer& t : timers_) {
        if (t.thread != thread || !accept(t.hwnd)) continue;
        if (!next || t.due < *next) next = t.due;
    }
    return next;
}

std::optional<PhoneMs> TimerList::NextDue(DWORD thread) const {
    std::optional<PhoneMs> next;
    for (const Timer& t : timers_) {
        if (t.thread == thread && (!next || t.due < *next)) next = t.due;
    }
    return next;
}

std::optional<TimerList::Timer> TimerList::Due(DWORD thread, PhoneMs now,
                                               const std::function<bool(HWND)>& accept, bool take) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (t.thread != thread || t.due > now || !accept(t.hwnd)) continue;
        if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (best == nullptr) return std::nullopt;
    Timer found = *best;
    if (take) {
        // Missed periods are not made up: a timer of 100 due at 1000 and taken at 1350 is next due
        // at 1450.
        best->due = now + best->elapse;
        // The new number puts it behind others due at the same moment, so a timer of 0 ms cannot
        // starve them.
        best->order = nextOrder_++;
        ++changes_;
    }
    return found;
}

}  // namespace platform
