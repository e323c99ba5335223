/*
 * Runs the host's entry function on a thread of its own and records how it ended. Start marks the
 * program as running and creates the thread; DialogThread calls the entry without holding the
 * lock, then stores the exit code and sets the ended event. lock_ guards all the members, and a
 * new start is accepted once the last run has ended.
 */
#include "platform/shell/screen_program.h"

#include "winbase.h"

namespace platform {

namespace {

// A copy for the new thread, so a later SetEntry does not touch a run under way. DialogThread
// deletes it, or Start when no thread was made.
struct Run {
    ScreenProgram::Entry entry;
    std::u16string commandLine;
};

}  // namespace

ScreenProgram& ScreenProgram::Instance() {
    static ScreenProgram program;
    return program;
}

void ScreenProgram::SetEntry(Entry entry) {
    std::lock_guard guard(lock_);
    entry_ = std::move(entry);
}

// The caller must hold lock_, which is not recursive.
HANDLE ScreenProgram::EndedEventLocked() {
    if (ended_ == nullptr) ended_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return ended_;
}

HANDLE ScreenProgram::EndedEvent() {
    std::lock_guard guard(lock_);
    return EndedEventLocked();
}

bool ScreenProgram::Start(std::u16string_view commandLine) {
    auto* run = new Run;
    {
        std::lock_guard guard(lock_);
        if (!entry_ || running_) {
            delete run;
            return false;
        }
        run->entry = entry_;
        run->commandLine = commandLine;
        running_ = true;
        started_ = true;
        exitCode_.reset();
        // Reset before the thread exists; done later, it could wipe out the signal of a program
        // that ends quickly.
        ResetEvent(EndedEventLocked());
    }
    HANDLE thread = CreateThread(nullptr, 0, &ScreenProgram::DialogThread, run, 0, nullptr);
    if (thread == nullptr) {
        delete run;
        std::lock_guard guard(lock_);
        running_ = false;
        return false;
    }
    CloseHandle(thread);
    return true;
}

DWORD ScreenProgram::DialogThread(LPVOID parameter) {
    Run* run = static_cast<Run*>(parameter);
    const DWORD code = run->entry(std::move(run->commandLine));
    delete run;
    ScreenProgram& self = Instance();
    std::lock_guard guard(self.lock_);
    self.running_ = false;
    self.exitCode_ = code;
    SetEvent(self.EndedEventLocked());
    return code;
}

bool ScreenProgram::Running() const {
    std::lock_guard guard(lock_);
    return running_;
}

bool ScreenProgram::Started() const {
    std::lock_guard guard(lock_);
    return started_;
}

std::optional<DWORD> ScreenProgram::ExitCode() const {
    std::lock_guard guard(lock_);
    return exitCode_;
}

}  // namespace platform
