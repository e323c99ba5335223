/*
 * Queues line messages for one application and delivers them in one of two ways. With a callback,
 * a thread of its own sleeps on `wake_` and calls the callback for each message; with an event,
 * the program waits and takes messages through Fetch. Post feeds both, and `lock_` guards the
 * queue and `stopping_`. A callback application needs Shutdown: its thread holds a reference, so
 * the destructor cannot run until that thread ends.
 */
#include "platform/telephony/line_application.h"

#include "winbase.h"

namespace platform {

std::shared_ptr<LineApplication> LineApplication::WithCallback(Callback callback) {
    std::shared_ptr<LineApplication> app(new LineApplication());
    app->callback_ = std::move(callback);
    // An auto-reset event: one wake can stand for several posts, so Deliver empties the queue each
    // time.
    app->wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (app->wake_ == nullptr) return nullptr;
    // The thread holds the application until it ends.
    auto* held = new std::shared_ptr<LineApplication>(app);
    app->thread_ =
        CreateThread(nullptr, 0, &LineApplication::DeliveryThread, held, 0, &app->threadId_);
    // No thread exists to free `held`, so it is deleted here.
    if (app->thread_ == nullptr) {
        delete held;
        return nullptr;
    }
    return app;
}

std::shared_ptr<LineApplication> LineApplication::WithEvent() {
    std::shared_ptr<LineApplication> app(new LineApplication());
    // Manual reset keeps the event set while messages remain; Fetch resets it on taking the last.
    app->event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (app->event_ == nullptr) return nullptr;
    return app;
}

LineApplication::~LineApplication() {
    if (wake_ != nullptr) CloseHandle(wake_);
    if (event_ != nullptr) CloseHandle(event_);
}

DWORD LineApplication::DeliveryThread(LPVOID self) {
    auto* held = static_cast<std::shared_ptr<LineApplication>*>(self);
    (*held)->Deliver();
    delete held;
    return 0;
}

void LineApplication::Deliver() {
    for (;;) {
        WaitForSingleObject(wake_, INFINITE);
        for (;;) {
            LineMessage message;
            {
                std::lock_guard guard(lock_);
                if (queue_.empty()) {
                    // Checked only once the queue is empty, so messages posted before Shutdown are
                    // still delivered.
                    if (stopping_) return;
                    break;
                }
                message = queue_.front();
                queue_.pop_front();
            }
            // Runs without the lock, so the callback may itself call Post or Shutdown.
            callback_(message);
        }
    }
}

void LineApplication::Post(const LineMessage& message) {
    // The event changes with the queue, under its lock, so that it is set exactly while
    // messages wait.
    std::lock_guard guard(lock_);
    if (stopping_) return;
    queue_.push_back(message);
    SetEvent(wake_ != nullptr ? wake_ : event_);
}

bool LineApplication::Fetch(DWORD timeoutMs, LineMessage& out) {
    if (event_ == nullptr) return false;
    if (WaitForSingleObject(event_, timeoutMs) != WAIT_OBJECT_0) return false;
    std::lock_guard guard(lock_);
    if (queue_.empty()) return false;  // another thread took it, or the end came
    out = queue_.front();
    queue_.pop_front();
    if (queue_.empty()) ResetEvent(event_);
    return true;
}

void LineApplication::Shutdown() {
    HANDLE thread = nullptr;
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        stopping_ = true;
        // Taking the handle under the lock leaves one caller to wait for the thread and close it.
        thread = thread_;
        thread_ = nullptr;
        if (event_ != nullptr) {
            queue_.clear();
            // Wakes a fetch that waits: it finds nothing.
            SetEvent(event_);
        }
    }
    if (thread == nullptr) return;
    SetEvent(wake_);
    // From its own callback the thread ends once the callback returns.
    if (GetCurrentThreadId() != threadId_) WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace platform
