#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "mmsystem.h"
#include "platform/kernel/clock.h"

namespace platform {

// The multimedia timer: each event has a platform thread of its own and runs its callback on
// the phone's clock. A periodic event keeps its rhythm: a late callback does not shift the
// ones after it, and periods missed meanwhile are dropped rather than run in a burst.
//
// Where a callback runs: on the thread that set the event (its owner) when, at the time it
// falls due, the owner waits for messages, there where a message sent to it would be
// handled; otherwise on the event's own thread. A heartbeat that sends to a window of its
// owner thus costs one wake-up of the owner and no hand-over between threads, and its
// callback still comes on time while the owner sleeps, waits for an object, is busy or has
// ended. A callback run on the owner counts as a message sent to it: InSendMessage holds
// there, and once ReplyMessage answers it, the event's next periods may run in the message
// waits nested within it (a dialog it opens), as they would if the event's own thread had
// sent it and gone on; they wait for the callback to return otherwise.
class MultimediaTimer {
public:
    // Never destroyed: event threads may still run while the process runs its exit handlers.
    // Made before main, so asking for it costs no check.
    static MultimediaTimer& Instance() { return *instance_; }

    // 0 when the event cannot be made. The calling thread is the event's owner.
    UINT Start(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic);
    // False when `id` names no running event. Returns at once; a callback already running
    // finishes, and none begins after.
    bool Kill(UINT id);
    std::size_t Running() const;

    // The owner's side, for its message wait; all with the clock's lock held.
    class OwnerRun;
    // A thread that set events: kept while it has events that have not ended, or while a
    // message wait of it holds it.
    class Owner {
    public:
        // Counts the changes of the owner's events that can make one due sooner than a
        // message wait was told: a wait that saw a different count looks again.
        std::uint64_t changes() const { return changes_; }
        // Whether the owner now waits for messages, and so runs its events' callbacks as they
        // fall due; returns what it was before.
        bool SetWaiting(bool waiting) { return std::exchange(waiting_, waiting); }

    private:
        friend class MultimediaTimer;
        DWORD thread_ = 0;
        bool waiting_ = false;
        std::uint64_t changes_ = 0;
        int events_ = 0;
        int holds_ = 0;
    };
    // `owner`, held for one message wait until ReleaseOwnerLocked; null when it set no events
    // that have not ended. Only the thread itself sets events it owns, so one that owns none
    // now gains none while it waits.
    Owner* HoldOwnerLocked(DWORD owner);
    void ReleaseOwnerLocked(Owner& owner);
    // When the next callback of the events `owner` set may fall due; nullopt when none.
    std::optional<PhoneMs> NextDueLocked(const Owner& owner) const;
    // A callback of `owner`'s events that is due now, claimed for the owner to run; nullopt
    // when none is.
    std::optional<OwnerRun> ClaimDueLocked(Owner& owner);

private:
    struct Event {
        UINT id = 0;
        UINT delay = 0;
        LPTIMECALLBACK callback = nullptr;
        DWORD_PTR user = 0;
        bool periodic = false;
        Owner* owner = nullptr;  // while the event is among events_
        PhoneMs next = 0;        // when the next period falls due
        bool ended = false;      // killed, or a one-shot that has run
        bool busy = false;       // a callback runs and has not been answered
        int onOwner = 0;         // callbacks running on the owner, answered or not
    };
    MultimediaTimer() = default;
    static DWORD Run(LPVOID parameter);
    // Whether the owner looks after the event's next period: it waits for messages, or runs
    // the event's callback.
    bool CoveredLocked(const Event& event) const;
    // A callback has returned or been answered at `now`: the next period is the first after.
    static void FinishPeriodLocked(Event& event, PhoneMs now);
    void RemoveLocked(Event& event);
    void EraseIfUnusedLocked(const Owner& owner);

    static MultimediaTimer* const instance_;

    std::map<UINT, std::shared_ptr<Event>> events_;  // guarded by the clock's lock
    std::map<DWORD, Owner> owners_;                  // their addresses stay while they are kept
    UINT nextId_ = 1;
};

// A callback claimed by its owner: call it without the clock's lock, then say, with it, that
// it returned.
class MultimediaTimer::OwnerRun {
public:
    void Call() const;
    // ReplyMessage answered it: its next period may begin. Clock's lock not held.
    void Answered() const;
    // It returned (and is answered now, if it was not before). Clock's lock held.
    void ReturnedLocked() const;

private:
    friend class MultimediaTimer;
    explicit OwnerRun(std::shared_ptr<Event> event) : event_(std::move(event)) {}
    std::shared_ptr<Event> event_;
};

}  // namespace platform
