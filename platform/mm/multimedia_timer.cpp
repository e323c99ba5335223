/*
 * Runs timer callbacks either on a thread made for each event or on the thread that set it, with
 * the clock's lock guarding the shared maps and event state. Start registers an event and launches
 * Run, which sleeps while the owner covers the event and otherwise calls back when it is due. The
 * owner's message wait holds its Owner, asks NextDueLocked how long to sleep, and claims due
 * callbacks as OwnerRun objects. The busy flag keeps both sides from starting the same period, and
 * Run removes the event once it has ended.
 */
#include "platform/mm/multimedia_timer.h"

#include "platform/kernel/thread_id.h"
#include "winbase.h"

namespace platform {

MultimediaTimer* const MultimediaTimer::instance_ = new MultimediaTimer;

UINT MultimediaTimer::Start(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
    if (callback == nullptr || delay == 0) return 0;
    auto event = std::make_shared<Event>();
    event->delay = delay;
    event->callback = callback;
    event->user = user;
    event->periodic = periodic;
    const DWORD owner = CurrentThreadId();
    {
        // Registered before the thread exists, so Run finds its owner set. Ids begin at 1, leaving
        // 0 to mean failure.
        std::lock_guard guard(Clock::Instance().Lock());
        event->id = nextId_++;
        event->next = Clock::Instance().Now() + delay;
        events_[event->id] = event;
        Owner& state = owners_[owner];
        state.thread_ = owner;
        ++state.events_;
        event->owner = &state;
    }
    // CreateThread carries just a pointer, so the reference travels in a heap cell that Run
    // deletes, or this method when no thread starts.
    auto* start = new std::shared_ptr<Event>(event);
    HANDLE thread = CreateThread(nullptr, 0, Run, start, 0, nullptr);
    if (thread == nullptr) {
        delete start;
        std::lock_guard guard(Clock::Instance().Lock());
        RemoveLocked(*event);
        return 0;
    }
    CloseHandle(thread);
    return event->id;
}

// onOwner also counts answered callbacks that have not returned, so the event's own thread stays
// out until the owner has left them all.
bool MultimediaTimer::CoveredLocked(const Event& event) const {
    return event.onOwner > 0 || event.owner->waiting_;
}

void MultimediaTimer::FinishPeriodLocked(Event& event, PhoneMs now) {
    event.busy = false;
    if (!event.periodic) {
        event.ended = true;
        return;
    }
    // Stepping in whole delays keeps the rhythm and lands strictly after now: next 100, delay 30
    // and now 175 give 130, then 130 + 30 + 30 = 190.
    event.next += event.delay;
    if (event.next <= now)
        event.next += (now - event.next) / event.delay * event.delay + event.delay;
}

// The caller must hold its own shared_ptr, as the erase may drop the last other one while event is
// still used. The owner may be gone afterwards too.
void MultimediaTimer::RemoveLocked(Event& event) {
    events_.erase(event.id);
    Owner& owner = *std::exchange(event.owner, nullptr);
    --owner.events_;
    EraseIfUnusedLocked(owner);
}

void MultimediaTimer::EraseIfUnusedLocked(const Owner& owner) {
    if (owner.events_ == 0 && !owner.waiting_ && owner.holds_ == 0) owners_.erase(owner.thread_);
}

DWORD MultimediaTimer::Run(LPVOID parameter) {
    std::shared_ptr<Event> event = *static_cast<std::shared_ptr<Event>*>(parameter);
    delete static_cast<std::shared_ptr<Event>*>(parameter);
    MultimediaTimer& timer = Instance();
    Clock& clock = Clock::Instance();
    std::unique_lock lock(clock.Lock());
    // Each wait leads back here, because the owner may have begun or stopped waiting, or Kill may
    // have ended the event.
    while (!event->ended) {
        if (timer.CoveredLocked(*event)) {
            // The owner runs the callback when it falls due: nothing to wake up for until
            // the owner stops waiting for messages.
            clock.Wait(
                lock, [&] { return event->ended || !timer.CoveredLocked(*event); }, std::nullopt);
            continue;
        }
        if (clock.Now() < event->next) {
            clock.Wait(
                lock, [&] { return event->ended; }, event->next);
            continue;
        }
        // Set before the lock is dropped, so the owner cannot claim this period while the callback
        // runs.
        event->busy = true;
        lock.unlock();
        event->callback(event->id, 0, event->user, 0, 0);
        lock.lock();
        FinishPeriodLocked(*event, clock.Now());
        // An owner that waits for messages meanwhile did not count on this period.
        ++event->owner->changes_;
    }
    timer.RemoveLocked(*event);
    return 0;
}

// Only marks the event; Run erases it later, so Running still counts it until then. A second Kill
// of the same id returns false.
bool MultimediaTimer::Kill(UINT id) {
    std::lock_guard guard(Clock::Instance().Lock());
    auto it = events_.find(id);
    if (it == events_.end() || it->second->ended) return false;
    it->second->ended = true;
    return true;
}

std::size_t MultimediaTimer::Running() const {
    std::lock_guard guard(Clock::Instance().Lock());
    return events_.size();
}

MultimediaTimer::Owner* MultimediaTimer::HoldOwnerLocked(DWORD owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) return nullptr;
    // The hold keeps the entry, and thus the returned pointer, valid even if the last event ends
    // during the wait.
    ++it->second.holds_;
    return &it->second;
}

void MultimediaTimer::ReleaseOwnerLocked(Owner& owner) {
    --owner.holds_;
    EraseIfUnusedLocked(owner);
}

std::optional<PhoneMs> MultimediaTimer::NextDueLocked(const Owner& owner) const {
    std::optional<PhoneMs> next;
    for (const auto& [id, event] : events_) {
        // A busy event has no settled next time yet. A result may already lie in the past when a
        // callback is overdue.
        if (event->owner != &owner || event->ended || event->busy) continue;
        if (!next || event->next < *next) next = event->next;
    }
    return next;
}

// Claims one callback per call, the lowest id first and not the longest overdue. Each claim must
// be matched by ReturnedLocked, or onOwner keeps the event's thread asleep.
std::optional<MultimediaTimer::OwnerRun> MultimediaTimer::ClaimDueLocked(Owner& owner) {
    const PhoneMs now = Clock::Instance().Now();
    for (const auto& [id, event] : events_) {
        if (event->owner != &owner || event->ended || event->busy || event->next > now) continue;
        event->busy = true;
        ++event->onOwner;
        return OwnerRun(event);
    }
    return std::nullopt;
}

void MultimediaTimer::OwnerRun::Call() const {
    event_->callback(event_->id, 0, event_->user, 0, 0);
}

void MultimediaTimer::OwnerRun::Answered() const {
    Clock& clock = Clock::Instance();
    std::lock_guard guard(clock.Lock());
    // onOwner stays raised, so the next period can be claimed in a nested wait of the owner but
    // not run on the event's thread.
    if (event_->busy) FinishPeriodLocked(*event_, clock.Now());
}

void MultimediaTimer::OwnerRun::ReturnedLocked() const {
    // Nested runs return first, so busy here means that this call was never answered.
    if (event_->busy) FinishPeriodLocked(*event_, Clock::Instance().Now());
    --event_->onOwner;
}

}  // namespace platform
