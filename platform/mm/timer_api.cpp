// The multimedia timer's API over platform::MultimediaTimer.
#include "mmsystem.h"
#include "platform/kernel/clock.h"
#include "platform/mm/multimedia_timer.h"

namespace {
// The phone's clock counts whole milliseconds; no period can be finer or coarser than this.
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1'000'000;
}  // namespace

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) return TIMERR_STRUCT;
    ptc->wPeriodMin = kPeriodMin;
    ptc->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT uPeriod) {
    return uPeriod >= kPeriodMin && uPeriod <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT uPeriod) { return timeBeginPeriod(uPeriod); }

MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                      UINT fuEvent) {
    (void)uResolution;  // every event is exact to the millisecond already
    if ((fuEvent & ~TIME_PERIODIC) != 0) return 0;
    return platform::MultimediaTimer::Instance().Start(uDelay, lpTimeProc, dwUser,
                                                       (fuEvent & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT uTimerID) {
    return platform::MultimediaTimer::Instance().Kill(uTimerID) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

DWORD timeGetTime() { return static_cast<DWORD>(platform::Clock::Instance().Now()); }
