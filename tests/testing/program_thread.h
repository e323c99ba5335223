#pragma once

#include <functional>

#include "windows.h"

namespace testing_support {

// The program's dialog thread for in-process tests: a platform thread with a message loop
// that runs the work it is handed (a modal dialog blocks it, as on the phone) while the
// test drives the keypad and looks. Stopping it destroys the dialogs left open.
class ProgramThread {
public:
    ProgramThread() = default;
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;
    ~ProgramThread() { Stop(); }

    bool Start();
    void Stop();
    // Hands `work` to the thread without waiting; Wait waits for it to return.
    bool Post(std::function<void()> work);
    void Wait();

private:
    static DWORD Main(LPVOID self);

    HANDLE thread_ = nullptr;
    DWORD id_ = 0;
    HANDLE done_ = nullptr;
    std::function<void()> pending_;
};

}  // namespace testing_support
