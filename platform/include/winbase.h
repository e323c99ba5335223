// The kernel: handles, last error, threads, events, mutexes, waits and the clock.
#pragma once

#include "wintypes.h"

// A wait for any one of several handles returns this plus the handle's index, so 2 means the
// third. With at most 64 handles, 0-63 stays clear of the abandoned range, 0x80-0xBF.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// GetExitCodeThread reports this for a running thread, so a thread that itself returns 259 looks
// unfinished.
#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
BOOL CloseHandle(HANDLE hObject);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
// Only the owning thread can release, once for each wait that it won.
BOOL ReleaseMutex(HANDLE hMutex);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
BOOL PulseEvent(HANDLE hEvent);
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                             DWORD dwMilliseconds);

// Closing the returned handle does not end the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();

void Sleep(DWORD dwMilliseconds);
// Wraps after about 49.7 days; unsigned subtraction still works: 0x10 - 0xFFFFFFF0 = 32 ms.
DWORD GetTickCount();
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime);
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
