// Platform threads, named by kernel handles: in real time host threads registered with the
// clock, in virtual time fibers of the virtual CPU taking turns on it.
#include <unistd.h>

#include <new>
#include <system_error>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/thread_end.h"
#include "platform/kernel/thread_id.h"
#include "platform/kernel/thread_object.h"
#include "platform/kernel/thread_registry.h"
#include "platform/kernel/virtual_cpu.h"
#include "winbase.h"

namespace {

// Pseudo-handles, as the platform gives them: they need no CloseHandle.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

// Zero means not set, and GetCurrentProcessId then reports the host's process id.
DWORD g_processId = 0;

}  // namespace

namespace platform {

void SetPhoneProcessId(DWORD id) { g_processId = id; }

}  // namespace platform

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
    if (lpStartAddress == nullptr || (dwCreationFlags & CREATE_SUSPENDED) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<platform::ThreadObject>();
    thread->threadId = platform::AllocateThreadId();
    platform::Clock& clock = platform::Clock::Instance();
    auto turn = clock.ReserveThread();
    platform::ThreadRegistry::Instance().Started();
    auto run = [thread, turn, lpStartAddress, lpParameter] {
        platform::AdoptThreadId(thread->threadId);
        platform::Clock& c = platform::Clock::Instance();
        c.AttachReservedThread(turn);
        const DWORD code = lpStartAddress(lpParameter);
        // Before the handle is signalled: a process may end as soon as it is.
        platform::RunThisThreadEndHooks();
        {
            std::lock_guard guard(c.Lock());
            thread->Finish(code);
        }
        // Counted out before giving up the turn, so whoever runs next sees it ended.
        platform::ThreadRegistry::Instance().Ended();
        c.DetachThread();
    };
    bool started = false;
    try {
        // Taking turns, a thread hands over to the next with a switch of stacks.
        if (clock.IsVirtual())
            platform::VirtualCpu::Instance().Start(std::move(run));
        else
            std::thread(std::move(run)).detach();
        started = true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (!started) {
        clock.CancelReservedThread(turn);
        platform::ThreadRegistry::Instance().Ended();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId != nullptr) *lpThreadId = thread->threadId;
    return platform::HandleTable::Instance().Add(thread);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = platform::HandleTable::Instance().GetAs<platform::ThreadObject>(hThread);
    if (!thread || lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Keeps the flag and the code consistent with Finish. A thread that returns the value of
    // STILL_ACTIVE can't be told from a running one here; waiting on the handle can.
    std::lock_guard guard(platform::Clock::Instance().Lock());
    *lpExitCode = thread->finished() ? thread->exitCode() : STILL_ACTIVE;
    return TRUE;
}

DWORD GetCurrentThreadId() { return platform::CurrentThreadId(); }

DWORD GetCurrentProcessId() {
    return g_processId != 0 ? g_processId : static_cast<DWORD>(::getpid());
}

HANDLE GetCurrentThread() { return kCurrentThread; }

HANDLE GetCurrentProcess() { return kCurrentProcess; }
