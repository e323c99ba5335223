/*
 * Runs work on a second thread that has a Win32 message loop. Post leaves the function in a single
 * slot and wakes the loop with a thread message; the loop moves it out, runs it and sets an
 * auto-reset event, which releases one Wait. Each Post therefore needs its Wait before the next
 * Post, since there is only one slot.
 */
#include "testing/program_thread.h"

namespace testing_support {

namespace {

constexpr UINT kRunMessage = WM_APP + 1;

}  // namespace

bool ProgramThread::Start() {
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &ProgramThread::Main, this, 0, &id_);
    return done_ != nullptr && thread_ != nullptr;
}

void ProgramThread::Stop() {
    if (thread_ != nullptr) {
        PostThreadMessageW(id_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (done_ != nullptr) {
        CloseHandle(done_);
        done_ = nullptr;
    }
}

bool ProgramThread::Post(std::function<void()> work) {
    pending_ = std::move(work);
    return PostThreadMessageW(id_, kRunMessage, 0, 0) != FALSE;
}

void ProgramThread::Wait() { WaitForSingleObject(done_, INFINITE); }

DWORD ProgramThread::Main(LPVOID self) {
    auto* thread = static_cast<ProgramThread*>(self);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before any post
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kRunMessage) {
            std::function<void()> work = std::move(thread->pending_);
            work();
            SetEvent(thread->done_);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The search starts afresh after each DestroyWindow, because destroying a dialog also destroys
    // the windows it owns.
    for (HWND hwnd = FindWindowW(u"Dialog", nullptr); hwnd != nullptr;
         hwnd = FindWindowW(u"Dialog", nullptr)) {
        DestroyWindow(hwnd);
    }
    return 0;
}

}  // namespace testing_support
