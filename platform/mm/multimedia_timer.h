#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "mmsystem.h"
#include "platform/kernel/clock.h"

namespace platform {

// The multimedia timer: each event runs its callback on a platform thread of its own, on
// the phone's clock. A periodic event keeps its rhythm: a late callback does not shift
// the ones after it, and periods missed meanwhile are dropped rather than run in a burst.
class MultimediaTimer {
public:
    static MultimediaTimer& Instance();

    // 0 when the event cannot be made.
    UINT Start(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic);
    // False when `id` names no running event. Returns at once; a callback already running
    // finishes, and none begins after.
    bool Kill(UINT id);
    std::size_t Running() const;

private:
    struct Event {
        UINT id = 0;
        UINT delay = 0;
        LPTIMECALLBACK callback = nullptr;
        DWORD_PTR user = 0;
        bool periodic = false;
        bool killed = false;
    };

    MultimediaTimer() = default;
    static DWORD Run(LPVOID parameter);

    std::map<UINT, std::shared_ptr<Event>> events_;  // guarded by the clock's lock
    UINT nextId_ = 1;
};

}  // namespace platform
