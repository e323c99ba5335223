#include "app/main_dlg.h"
#include "app/resource_ids.h"
#include "device/flight_mode.h"
#include "device/profile_switch.h"
#include "scheduler/task_actions.h"
#include "scheduler/tick_time.h"
#include "tray/tray_clock.h"

// The main window and the local second it evaluated last. The heartbeat's period is a
// second, but it is not tied to the clock's second boundaries: a late tick and the one
// after it can read the same second. Evaluating a second twice would repeat its tasks,
// and a restart's second reading would find its own countdown up and go ahead at once.
static HWND s_hwndLastTick = NULL;
static SYSTEMTIME s_stLastTick;

static BOOL IsSecondEvaluated(HWND hDlg, const SYSTEMTIME* pst) {
    const SYSTEMTIME* pLast = &s_stLastTick;
    return hDlg == s_hwndLastTick && pst->wYear == pLast->wYear && pst->wMonth == pLast->wMonth &&
           pst->wDay == pLast->wDay && pst->wHour == pLast->wHour &&
           pst->wMinute == pLast->wMinute && pst->wSecond == pLast->wSecond;
}

// The elapsed time (GetTickCount) at the second evaluated last. A busy dialog thread (the
// hourly chime's blocking vibration holds it for two seconds) delays ticks, and the local
// time moves on meanwhile as the elapsed time does; a clock set by the user moves the local
// time alone. That tells the two apart: only lived seconds are caught up.
static DWORD s_dwLastTickMs = 0;

// At most this many lived seconds are caught up at one tick; a longer gap is a phone that
// was off or asleep, and what it slept through is not rung now.
#define MAX_CATCH_UP_SECONDS 60

// How many seconds lie between the second evaluated last and this one that went by unseen:
// 0 unless the local time advanced by about the elapsed time (each reading is cut to its
// second, so the two may differ by less than a second either way).
static int GetLostSeconds(HWND hDlg, const SYSTEMTIME* pst, DWORD dwNowMs) {
    if (hDlg != s_hwndLastTick) return 0;
    LONGLONG llAdvance = GetLocalSeconds(pst) - GetLocalSeconds(&s_stLastTick);
    if (llAdvance < 2 || llAdvance > MAX_CATCH_UP_SECONDS + 1) return 0;
    LONGLONG llElapsedMs = (LONGLONG)(DWORD)(dwNowMs - s_dwLastTickMs);
    if (llElapsedMs <= (llAdvance - 1) * 1000 || llElapsedMs >= (llAdvance + 1) * 1000) return 0;
    return (int)(llAdvance - 1);
}

// The twelve task slots against one second of the local time. A task is due exactly when
// its stored second equals this one on a day whose weekday flag is on; nothing is kept per
// task.
static void RunDueTasks(CMainDlg* pDlg, HWND hDlg, const SYSTEMTIME* pst) {
    const CContextMgr& ctx = pDlg->m_ctx;
    int t = GetTickSecond(pst);
    int nYesterday = (pst->wDayOfWeek + 6) % 7;
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        DWORD dwMode = ctx.m_dwMode[i];
        if (dwMode == TM_NONE || dwMode > TM_PROFILE) continue;
        int s = ctx.m_nStartTime[i];
        int e = ctx.m_nEndTime[i];
        // Any digit but 0 counts as on. The end of a flight or profile window that crosses
        // midnight belongs to the day on which the window started: Monday to Friday,
        // 23:00-07:00, ends on Saturday morning too, and not on Monday morning.
        BOOL bDayOn = ctx.m_dwWeek[i][pst->wDayOfWeek] != 0;
        BOOL bEndDayOn = bDayOn;
        if ((dwMode == TM_AUTO_FLIGHT || dwMode == TM_PROFILE) && s > e)
            bEndDayOn = ctx.m_dwWeek[i][nYesterday] != 0;
        if (!bDayOn && !bEndDayOn) continue;

        switch (dwMode) {
            case TM_HOURLY_CHIME:
                // A chime while the last announcement still plays is dropped, not delayed.
                if (t % 3600 == 0) {
                    if (IsInTimeWindow(t, s, e) && pDlg->m_queue.empty()) pDlg->PlayReport(hDlg);
                } else if (t % 3600 == 1800 && ctx.m_dwHalf[i] == 1) {
                    if (IsInTimeWindow(t, s, e) && pDlg->m_queue.empty()) pDlg->PlayHalf(hDlg);
                }
                break;
            case TM_AUTO_FLIGHT:
                // A window that starts where it ends only switches the radio off.
                if (t == s) {
                    if (bDayOn && ConfirmAction(hDlg, IDS_COUNT_FLIGHT))
                        StartWorkerThread(FlightModeThread, 0);
                } else if (t == e) {
                    if (bEndDayOn && ConfirmAction(hDlg, IDS_COUNT_LANDING))
                        StartWorkerThread(FlightModeThread, 1);
                }
                break;
            case TM_ALARM:
                if (t == s) RingAlarm(hDlg, i);
                break;
            case TM_RESTART:
                // The request's success is not looked at.
                if (t == s && ConfirmAction(hDlg, IDS_COUNT_RESTART)) ExitWindowsEx(EWX_REBOOT, 0);
                break;
            case TM_SHUTDOWN:
                // The request's success is not looked at.
                if (t == s && ConfirmAction(hDlg, IDS_COUNT_SHUTDOWN))
                    ExitWindowsEx(EWX_POWEROFF, 0);
                break;
            case TM_PROFILE:
                // A start without a profile leaves the second to the end's test.
                if (t == s && bDayOn && ctx.m_dwProfiles[i][0] != 0) {
                    if (ConfirmAction(hDlg, IDS_COUNT_PROFILE))
                        StartWorkerThread(ProfileSwitchThread, ctx.m_dwProfiles[i][0]);
                } else if (t == e && bEndDayOn && ctx.m_dwProfiles[i][1] != 0) {
                    if (ConfirmAction(hDlg, IDS_COUNT_PROFILE))
                        StartWorkerThread(ProfileSwitchThread, ctx.m_dwProfiles[i][1]);
                }
                break;
        }
    }
}

// The scheduler's second, on the dialog thread for every UM_TICK: the tray clock, then the
// task slots against the local time read once here, after any seconds that went by while
// the thread was busy.
//
// The countdown and alarm dialogs opened here run their own message loops, in which the
// next ticks arrive: this runs again inside itself, with the new time, and the slots after
// the one that opened the dialog are evaluated when it closes, with this call's time.
void CMainDlg::OnTick(HWND hDlg) {
    // The heartbeat's thread sent this tick and waits for its answer, which is always TRUE.
    // It is let go now: held until the countdown or alarm below closes, it could send no
    // tick into their loops, and every second they stay up would go unevaluated.
    ReplyMessage(TRUE);

    SYSTEMTIME st;
    GetLocalTime(&st);
    DWORD dwNowMs = GetTickCount();

    UpdateTrayClock(hDlg, st);

    if (IsSecondEvaluated(hDlg, &st)) return;
    int nLost = GetLostSeconds(hDlg, &st, dwNowMs);
    s_hwndLastTick = hDlg;
    s_stLastTick = st;
    s_dwLastTickMs = dwNowMs;

    // The lost seconds in their order, each as if its tick had come in time.
    for (int k = nLost; k >= 1; k--) {
        SYSTEMTIME stLost;
        GetEarlierTime(&st, k, &stLost);
        RunDueTasks(this, hDlg, &stLost);
    }
    RunDueTasks(this, hDlg, &st);
}
