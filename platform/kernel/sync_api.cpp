// Mutexes, events, waits and CloseHandle over the kernel objects and the clock.
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/device_paths.h"
#include "platform/kernel/event_object.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/mutex_object.h"
#include "platform/kernel/thread_id.h"
#include "winbase.h"

namespace {

using platform::Clock;
using platform::HandleTable;
using platform::KernelObject;

#define ERROR_NOT_OWNER 288L

// Named objects of this process, so that a second create of one name opens the first.
std::mutex g_namesLock;
// Entries are weak, so a name doesn't keep its object alive; an expired entry stays until a create
// of the same name overwrites it. Read and written only with g_namesLock held.
std::map<std::u16string, std::weak_ptr<KernelObject>> g_names;

// The caller holds g_namesLock. Null stands both for a name never used and for one whose object is
// gone, so either way the caller creates anew.
std::shared_ptr<KernelObject> FindNamed(const std::u16string& name) {
    auto it = g_names.find(name);
    return it == g_names.end() ? nullptr : it->second.lock();
}

// Nullopt means no deadline. Otherwise the deadline is an absolute clock reading: with Now() at
// 5000, a wait of 250 ends at 5250.
std::optional<platform::PhoneMs> DeadlineAfter(DWORD milliseconds) {
    if (milliseconds == INFINITE) return std::nullopt;
    return Clock::Instance().Now() + milliseconds;
}

}  // namespace

// Drops only the table's entry. The object lives on while another shared pointer holds it, such as
// the one a running wait keeps in its list.
BOOL CloseHandle(HANDLE hObject) {
    if (!HandleTable::Instance().Remove(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
    std::shared_ptr<platform::MutexObject> mutex;
    bool existed = false;
    if (lpName != nullptr && lpName[0] != 0) {
        const std::u16string name(lpName);
        // Held from the lookup to the insertion, so two threads creating one name can't both miss
        // it and make two mutexes.
        std::lock_guard guard(g_namesLock);
        if (auto found = FindNamed(name)) {
            // Mutexes and events share one name table, so a name held by another kind of object
            // fails here instead of opening it.
            mutex = std::dynamic_pointer_cast<platform::MutexObject>(found);
            if (!mutex) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            existed = true;
        } else {
            std::unique_ptr<platform::NamedLock> held;
            const auto& run = platform::GetDevicePaths().run;
            if (!run.empty()) {
                // With a run directory set, a name new to this process must also be claimed
                // through NamedLock; failure returns before g_names is touched.
                held = platform::NamedLock::Acquire(run, u"mutex-" + name, existed);
                if (!held) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return nullptr;
                }
            }
            // The mutex takes over the named lock, which is null when no run directory is set.
            mutex = std::make_shared<platform::MutexObject>(std::move(held));
            g_names[name] = mutex;
        }
    } else {
        mutex = std::make_shared<platform::MutexObject>();
    }
    // Initial ownership applies only to a mutex that did not exist before; a caller that opened an
    // existing one must wait for it.
    if (bInitialOwner && !existed) {
        std::lock_guard guard(Clock::Instance().Lock());
        mutex->Acquire(platform::CurrentThreadId());
    }
    HANDLE handle = HandleTable::Instance().Add(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE hMutex) {
    auto mutex = HandleTable::Instance().GetAs<platform::MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Clock& clock = Clock::Instance();
    // Mutex state changes under the clock's lock, the same one under which waits test and acquire.
    std::lock_guard guard(clock.Lock());
    if (!mutex->Release(platform::CurrentThreadId())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
    std::shared_ptr<platform::EventObject> event;
    bool existed = false;
    // Taken for unnamed events too; for named ones it makes lookup and insertion one step.
    std::lock_guard guard(g_namesLock);
    if (lpName != nullptr && lpName[0] != 0) {
        if (auto found = FindNamed(lpName)) {
            event = std::dynamic_pointer_cast<platform::EventObject>(found);
            if (!event) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // An opened event keeps its own reset mode and state; bManualReset and bInitialState
            // are then ignored.
            existed = true;
        }
    }
    if (!event) {
        event =
            std::make_shared<platform::EventObject>(bManualReset != FALSE, bInitialState != FALSE);
        if (lpName != nullptr && lpName[0] != 0) g_names[lpName] = event;
    }
    HANDLE handle = HandleTable::Instance().Add(event);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

namespace {

// Resolves the handle to a shared pointer, so the event outlives a CloseHandle from another
// thread, then applies the change under the clock's lock.
template <class Change>
BOOL ChangeEvent(HANDLE hEvent, Change change) {
    auto event = HandleTable::Instance().GetAs<platform::EventObject>(hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Clock& clock = Clock::Instance();
    std::lock_guard guard(clock.Lock());
    change(*event, clock);
    return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, [](platform::EventObject& e, Clock&) { e.Set(); });
}

BOOL ResetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, [](platform::EventObject& e, Clock&) { e.Reset(); });
}

BOOL PulseEvent(HANDLE hEvent) {
    // Wakes who waits now and leaves the event reset. Waiters re-check under the same
    // lock, so a pulse is seen only by a wait already blocked; that is enough for the
    // platform's own uses, which pair it with a state change.
    return ChangeEvent(hEvent, [](platform::EventObject& e, Clock& clock) {
        e.Set();
        clock.NotifyNow();
        e.Reset();
    });
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                             DWORD dwMilliseconds) {
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // These shared pointers keep the objects alive for the whole wait. One bad or unwaitable
    // handle fails the call before anything is waited on or acquired.
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = HandleTable::Instance().Get(lpHandles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const DWORD self = platform::CurrentThreadId();
    Clock& clock = Clock::Instance();
    std::unique_lock lock(clock.Lock());
    // Captured by reference: when ready returns true for a wait on any object, this holds the
    // index of the one found.
    std::size_t first = 0;
    const std::function<bool()> ready = [&] {
        // Tests only and acquires nothing, so a wait for all never holds some objects while it
        // waits for the rest.
        if (bWaitAll) {
            for (const auto& o : objects) {
                if (!o->IsSignaledFor(self)) return false;
            }
            return true;
        }
        // The lowest signaled index wins. If objects 1 and 2 of three are signaled, first stops at
        // 1, the call returns WAIT_OBJECT_0 + 1 and object 2 is left alone.
        for (first = 0; first < objects.size(); ++first) {
            if (objects[first]->IsSignaledFor(self)) return true;
        }
        return false;
    };
    // The acquiring below relies on the lock still being held after Wait, so no other thread can
    // take an object between the test and the acquire.
    if (!clock.Wait(lock, ready, DeadlineAfter(dwMilliseconds))) return WAIT_TIMEOUT;
    if (bWaitAll) {
        for (auto& o : objects) o->Acquire(self);
        return WAIT_OBJECT_0;
    }
    objects[first]->Acquire(self);
    return WAIT_OBJECT_0 + static_cast<DWORD>(first);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}
