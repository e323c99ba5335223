/*
 * Runs timed callbacks, one thread for each event. Start registers an Event and launches Run,
 * which waits on the phone's clock, calls back and finally erases the event; Kill only sets a flag
 * that Run checks before each callback. The map, the id counter and the flag are shared under the
 * clock's lock, the same one Run waits with.
 */
#include "platform/mm/multimedia_timer.h"

#include "winbase.h"

namespace platform {

namespace {

struct ThreadStart {
    MultimediaTimer* timer;
    std::shared_ptr<void> event;
};

}  // namespace

MultimediaTimer& MultimediaTimer::Instance() {
    static MultimediaTimer timer;
    return timer;
}

UINT MultimediaTimer::Start(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
    if (callback == nullptr || delay == 0) return 0;
    auto event = std::make_shared<Event>();
    event->delay = delay;
    event->callback = callback;
    event->user = user;
    event->periodic = periodic;
    {
        std::lock_guard guard(Clock::Instance().Lock());
        event->id = nextId_++;
        events_[event->id] = event;
    }
    // A thread parameter is a bare pointer, so a reference to the event travels in a heap copy.
    // Run deletes it, or the failure path here does when no thread exists.
    auto* start = new std::shared_ptr<Event>(event);
    HANDLE thread = CreateThread(nullptr, 0, Run, start, 0, nullptr);
    if (thread == nullptr) {
        delete start;
        std::lock_guard guard(Clock::Instance().Lock());
        events_.erase(event->id);
        return 0;
    }
    CloseHandle(thread);
    return event->id;
}

DWORD MultimediaTimer::Run(LPVOID parameter) {
    std::shared_ptr<Event> event = *static_cast<std::shared_ptr<Event>*>(parameter);
    delete static_cast<std::shared_ptr<Event>*>(parameter);
    Clock& clock = Clock::Instance();
    PhoneMs next = clock.Now() + event->delay;
    for (;;) {
        {
            std::unique_lock lock(clock.Lock());
            clock.Wait(
                lock, [&] { return event->killed; }, next);
            if (event->killed) break;
        }
        // Called without the lock, since the callback may itself call Start or Kill, which take
        // it.
        event->callback(event->id, 0, event->user, 0, 0);
        if (!event->periodic) break;
        // With delay 10, due at 100 and a callback that ends at 135, next becomes 110 and then
        // gains 20 + 10, giving 140: still on the original beat.
        const PhoneMs now = clock.Now();
        next += event->delay;
        if (next <= now) next += (now - next) / event->delay * event->delay + event->delay;
    }
    std::lock_guard guard(clock.Lock());
    Instance().events_.erase(event->id);
    return 0;
}

bool MultimediaTimer::Kill(UINT id) {
    Clock& clock = Clock::Instance();
    std::lock_guard guard(clock.Lock());
    auto it = events_.find(id);
    // A killed event stays in the map until its thread ends, so a second Kill must look at the
    // flag too.
    if (it == events_.end() || it->second->killed) return false;
    it->second->killed = true;
    return true;
}

std::size_t MultimediaTimer::Running() const {
    std::lock_guard guard(Clock::Instance().Lock());
    return events_.size();
}

}  // namespace platform
