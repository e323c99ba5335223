#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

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
    static MultimediaTimer& Instance();

    // 0 when the event cannot be made. The calling thread is the event's owner.
    UINT Start(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic);
    // False when `id` names no running event. Returns at once; a callback already running
    // finishes, and none begins after.
    bool Kill(UINT id);
    std::size_t Running() const;

    // The owner's side, for its message wait; all with the clock's lock held.
    class OwnerRun;
    // Whether `owner` set events that have not ended yet.
    bool IsOwnerLocked(DWORD owner) const { return owners_.contains(owner); }
    // When the next callback of the events `owner` set may fall due; nullopt when none.
    std::optional<PhoneMs> NextDueOfOwnerLocked(DWORD owner) const;
    // Counts the changes of `owner`'s events that can make one due sooner than a message
    // wait was told: a wait that saw a different count looks again.
    std::uint64_t ChangesOfOwnerLocked(DWORD owner) const;
    // Whether `owner` now waits for messages, and so runs its events' callbacks as they fall
    // due; returns what it was before.
    bool SetOwnerWaitingLocked(DWORD owner, bool waiting);
    // A callback of `owner`'s events that is due now, claimed for the owner to run; null when
    // none is.
    std::shared_ptr<OwnerRun> ClaimDueLocked(DWORD owner);

private:
    struct Event {
        UINT id = 0;
        UINT delay = 0;
        LPTIMECALLBACK callback = nullptr;
        DWORD_PTR user = 0;
        bool periodic = false;
        DWORD owner = 0;
        PhoneMs next = 0;    // when the next period falls due
        bool ended = false;  // killed, or a one-shot that has run
        bool busy = false;   // a callback runs and has not been answered
        int onOwner = 0;     // callbacks running on the owner, answered or not
    };
    struct Owner {
        bool waiting = false;
        std::uint64_t changes = 0;
        int events = 0;
    };

    MultimediaTimer() = default;
    static DWORD Run(LPVOID parameter);
    // Whether the owner looks after the event's next period: it waits for messages, or runs
    // the event's callback.
    bool CoveredLocked(const Event& event) const;
    // A callback has returned or been answered at `now`: the next period is the first after.
    static void FinishPeriodLocked(Event& event, PhoneMs now);
    void RemoveLocked(const Event& event);

    std::map<UINT, std::shared_ptr<Event>> events_;  // guarded by the clock's lock
    std::map<DWORD, Owner> owners_;                  // the threads that set running events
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
