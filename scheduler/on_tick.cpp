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

// The scheduler's second, on the dialog thread for every UM_TICK: the tray clock, then the
// twelve task slots against the local time read once here. A task is due exactly when its
// stored second equals this one on a day whose weekday flag is on; nothing is kept per task.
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
    int t = GetTickSecond(&st);

    UpdateTrayClock(hDlg, st);

    if (IsSecondEvaluated(hDlg, &st)) return;
    s_hwndLastTick = hDlg;
    s_stLastTick = st;

    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        DWORD dwMode = m_ctx.m_dwMode[i];
        if (dwMode == TM_NONE || dwMode > TM_PROFILE) continue;
        // Any digit but 0 counts as on.
        if (m_ctx.m_dwWeek[i][st.wDayOfWeek] == 0) continue;
        int s = m_ctx.m_nStartTime[i];
        int e = m_ctx.m_nEndTime[i];

        switch (dwMode) {
            case TM_HOURLY_CHIME:
                // A chime while the last announcement still plays is dropped, not delayed.
                if (t % 3600 == 0) {
                    if (IsInTimeWindow(t, s, e) && m_queue.empty()) PlayReport(hDlg);
                } else if (t % 3600 == 1800 && m_ctx.m_dwHalf[i] == 1) {
                    if (IsInTimeWindow(t, s, e) && m_queue.empty()) PlayHalf(hDlg);
                }
                break;
            case TM_AUTO_FLIGHT:
                // A window that starts where it ends only switches the radio off.
                if (t == s) {
                    if (ConfirmAction(hDlg, IDS_COUNT_FLIGHT))
                        StartWorkerThread(FlightModeThread, 0);
                } else if (t == e) {
                    if (ConfirmAction(hDlg, IDS_COUNT_LANDING))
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
                if (t == s && m_ctx.m_dwProfiles[i][0] != 0) {
                    if (ConfirmAction(hDlg, IDS_COUNT_PROFILE))
                        StartWorkerThread(ProfileSwitchThread, m_ctx.m_dwProfiles[i][0]);
                } else if (t == e && m_ctx.m_dwProfiles[i][1] != 0) {
                    if (ConfirmAction(hDlg, IDS_COUNT_PROFILE))
                        StartWorkerThread(ProfileSwitchThread, m_ctx.m_dwProfiles[i][1]);
                }
                break;
        }
    }
}
