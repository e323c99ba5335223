// Sleep, tick counts and the local time, all on the phone's one clock.
#include "platform/kernel/clock.h"
#include "platform/kernel/tick_count.h"
#include "winbase.h"

void Sleep(DWORD dwMilliseconds) {
    platform::Clock& clock = platform::Clock::Instance();
    std::unique_lock lock(clock.Lock());
    if (dwMilliseconds == 0) return;
    const std::optional<platform::PhoneMs> deadline =
        dwMilliseconds == INFINITE ? std::nullopt : std::optional(clock.Now() + dwMilliseconds);
    clock.Wait(
        lock, [] { return false; }, deadline);
}

DWORD GetTickCount() { return platform::TickCount(); }

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (lpSystemTime == nullptr) return;
    *lpSystemTime = platform::Clock::Instance().LocalNow().ToSystemTime();
}

BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime) {
    // The phone's calendar ends with the year 30827.
    if (lpSystemTime == nullptr || lpSystemTime->wYear > 30827 || lpSystemTime->wMonth < 1 ||
        lpSystemTime->wMonth > 12 || lpSystemTime->wDay < 1 || lpSystemTime->wDay > 31 ||
        lpSystemTime->wHour > 23 || lpSystemTime->wMinute > 59 || lpSystemTime->wSecond > 59 ||
        lpSystemTime->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::Clock::Instance().SetLocal(platform::LocalDateTime::FromSystemTime(*lpSystemTime));
    return TRUE;
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    // The phone keeps local time only; its system time is the same reading.
    GetLocalTime(lpSystemTime);
}
