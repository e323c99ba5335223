#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "wintypes.h"

namespace platform {

// One message of the line API to an application.
struct LineMessage {
    DWORD device = 0;
    DWORD message = 0;
    DWORD_PTR instance = 0;
    DWORD_PTR param1 = 0;
    DWORD_PTR param2 = 0;
    DWORD_PTR param3 = 0;
    bool operator==(const LineMessage&) const = default;
};

// How one line application receives its messages: through its callback, called on a
// platform thread of its own in the order the messages were posted, or through an event
// that is set while messages wait to be fetched.
class LineApplication {
public:
    using Callback = std::function<void(const LineMessage&)>;

    // Null when the thread or the event cannot be made.
    static std::shared_ptr<LineApplication> WithCallback(Callback callback);
    static std::shared_ptr<LineApplication> WithEvent();
    ~LineApplication();
    LineApplication(const LineApplication&) = delete;
    LineApplication& operator=(const LineApplication&) = delete;

    // Nothing once the application has been shut down.
    void Post(const LineMessage& message);
    // The event of an application with an event (manual reset), else null.
    HANDLE event() const { return event_; }
    // With an event: waits up to `timeoutMs` for the next message; false when none came.
    bool Fetch(DWORD timeoutMs, LineMessage& out);
    // Ends the application: a callback still gets every message posted before, then its
    // thread ends (waited for, unless this is that thread); the event is closed.
    void Shutdown();

private:
    LineApplication() = default;
    static DWORD DeliveryThread(LPVOID self);
    void Deliver();

    Callback callback_;
    HANDLE event_ = nullptr;   // with an event: set while messages wait
    HANDLE wake_ = nullptr;    // with a callback: wakes its thread
    HANDLE thread_ = nullptr;  // with a callback
    DWORD threadId_ = 0;

    std::mutex lock_;
    std::deque<LineMessage> queue_;
    bool stopping_ = false;
};

}  // namespace platform
