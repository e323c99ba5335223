// The main window controller in virtual time: its start (shown, or hidden after a second),
// the heartbeat, the opening animation, its commands, the exit sequence against the
// system's close, and bringing it to the front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "app/program_fixture.h"
#include "app/resource_ids.h"
#include "dialogs/msg_dlg.h"
#include "mmsystem.h"
#include "platform/kernel/module_registry.h"
#include "platform/mm/multimedia_timer.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "vibrate.h"

namespace {

using app_testing::FindDialog;

// Counts every multimedia timer that is running, so it equals the number of heartbeats only while
// nothing else starts such a timer.
std::size_t HeartbeatsRunning() { return platform::MultimediaTimer::Instance().Running(); }

// The single-instance mutex is free again: nobody holds it open.
bool MutexReleased() {
    HANDLE probe = CreateMutexW(nullptr, FALSE, u"Orlivan");
    // The error code is read before CloseHandle, which could change it. The probe's handle is
    // closed in either case, so that the probe itself does not keep the mutex alive.
    const bool free = GetLastError() != ERROR_ALREADY_EXISTS;
    CloseHandle(probe);
    return free;
}

// How many windows of class "Dialog" carry this title.
int CountDialogs(const WCHAR* pszTitle) {
    // Passed to the callback by address. This works from the stack because EnumWindows returns
    // only after the last callback.
    struct Search {
        const WCHAR* title;
        int count;
    } search{pszTitle, 0};
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR text[260] = {};
            WCHAR cls[64] = {};
            GetWindowTextW(hwnd, text, 260);
            GetClassNameW(hwnd, cls, 64);
            // The title must match exactly, trailing spaces included: the main window's title ends
            // in one space and the alarm's in two, and that is all that tells them apart here.
            if (lstrcmpW(text, s->title) == 0 && lstrcmpW(cls, u"Dialog") == 0) s->count++;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.count;
}

// The text of a task row (column 1) of the main list.
std::u16string RowText(HWND hMain, int row) {
    // Zeroed, so a row that yields no text reads as an empty string. The message takes the row
    // from wParam and needs only the sub-item, buffer and size from the item, so the other fields
    // stay unset.
    WCHAR text[260] = {};
    LVITEMW item;
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(GetDlgItem(hMain, 1013), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return text;
}

// Goes through keyboard input, so the key reaches whichever window has the focus, unlike Command,
// which addresses a given window.
void PressKey(BYTE vk) {
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
}

std::u16string TitleOf(HWND hwnd) {
    WCHAR text[260] = {};
    GetWindowTextW(hwnd, text, 260);
    return text;
}

// ---------------------------------------------------------------------------------------
// A recording wrapper around MainDlgProc, in the manner of message-sequence tests: every
// message of interest is written down as "NAME(wParam)@ms" before the procedure sees it.

std::vector<std::string> g_sequence;
// True only while MainDlgProc handles WM_INITDIALOG. Paints that arrive in that span are the
// frames of the opening animation; later paints are not recorded.
bool g_inInitDialog = false;
struct PaintStep {
    // Bounding box of the window region at the moment of the paint, in window coordinates; all
    // zeros when the region is empty or none is set.
    RECT region;
    bool visible;
};
std::vector<PaintStep> g_initPaints;

// An empty name means the message is left out of g_sequence, so a message added here also changes
// what the sequence test must expect.
std::string NameOf(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
            return "WM_INITDIALOG";
        case WM_TIMER:
            return "WM_TIMER";
        case WM_COMMAND:
            return "WM_COMMAND";
        case WM_CLOSE:
            return "WM_CLOSE";
        case UM_TICK:
            return "UM_TICK";
        case UM_SHOW_MAIN:
            return "UM_SHOW_MAIN";
        default:
            return "";
    }
}

INT_PTR RecordingMainProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::string name = NameOf(message);
    if (!name.empty()) {
        std::string entry = name;
        // Only timers and commands carry their wParam, because there it is the id that tells one
        // from another.
        if (message == WM_TIMER || message == WM_COMMAND)
            entry += "(" + std::to_string(wParam) + ")";
        g_sequence.push_back(entry + "@" + std::to_string(GetTickCount()));
    }
    // The region is sampled before MainDlgProc sees the paint, so each step shows the window as it
    // was set up for that frame.
    if (message == WM_PAINT && g_inInitDialog) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        PaintStep step{};
        if (GetWindowRgn(hDlg, rgn) != ERROR) GetRgnBox(rgn, &step.region);
        DeleteObject(rgn);
        step.visible = IsWindowVisible(hDlg) != FALSE;
        g_initPaints.push_back(step);
    }
    if (message == WM_INITDIALOG) {
        // The flag encloses the whole call, since the animation paints from inside it through
        // nested calls of this same procedure.
        g_inInitDialog = true;
        const INT_PTR result = MainDlgProc(hDlg, message, wParam, lParam);
        g_inInitDialog = false;
        return result;
    }
    return MainDlgProc(hDlg, message, wParam, lParam);
}

// Keeps each test's recordings and the wave volume apart. The volume belongs to the device and not
// to a window, so it outlives the dialog and is saved and restored around every test.
class MainDlgTest : public app_testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        g_sequence.clear();
        g_initPaints.clear();
        waveOutGetVolume(nullptr, &savedVolume_);
    }
    void TearDown() override {
        waveOutSetVolume(nullptr, savedVolume_);
        ProgramTest::TearDown();
    }

    // The main dialog as WinMain runs it, through the recording procedure and without the
    // single-instance mutex.
    INT_PTR RunMainDialog(const WCHAR* pszCmdLine) {
        g_hInstance = platform::ProgramInstance();
        // Copies at most 259 characters and the NUL. It must be in place before the dialog starts,
        // since a "Hide" there decides how the window opens.
        lstrcpynW(g_szCmdLine, pszCmdLine, 260);
        INITCOMMONCONTROLSEX icex = {sizeof(icex), ICC_DATE_CLASSES};
        InitCommonControlsEx(&icex);
        CMainDlg dlg;
        return dlg.RunModal(nullptr, IDD_MAIN, RecordingMainProc);
    }

    // Stores the switch for the opening animation: 1 turns it on, 0 off. It must be called before
    // the dialog runs. A failed assertion leaves only this helper; the calling test goes on.
    static void SetState(DWORD dwState) {
        HKEY hKey = OpenSettingsKey();
        ASSERT_NE(hKey, nullptr);
        RegSetDword(hKey, u"State", dwState);
        RegCloseKey(hKey);
    }

    // Posts and returns at once, so a caller that checks the effect has to sleep first to let the
    // dialog handle it.
    static void Command(HWND hwnd, UINT id) { PostMessageW(hwnd, WM_COMMAND, id, 0); }

private:
    DWORD savedVolume_ = 0;
};

// ---------------------------------------------------------------------------------------
// Start-up

struct StartCase {
    const char* name;
    const WCHAR* commandLine;
    bool visibleAfterOneSecond;
};

class StartTest : public MainDlgTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, ShowsTheTaskListThenHidesAHideStartWhenTheHeartbeatBegins) {
    const StartCase& c = GetParam();
    int result = -1;
    RunBeside(
        [&] {
            // 900 ms lies just before the start timer at 1000 ms. Until then even a "Hide" start
            // is visible and no heartbeat runs.
            Sleep(900);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            ASSERT_NE(g_pMainDlg, nullptr);
            EXPECT_TRUE(IsWindowVisible(hMain));
            EXPECT_FALSE(g_pMainDlg->m_bSoundList);
            EXPECT_TRUE(IsWindowVisible(g_pMainDlg->m_hwndMenuMain));
            EXPECT_FALSE(IsWindowVisible(g_pMainDlg->m_hwndMenuSound));
            EXPECT_EQ(g_pMainDlg->m_uTimerEvent, 0u);
            EXPECT_EQ(HeartbeatsRunning(), 0u);
            EXPECT_EQ(g_hwndActiveDlg, hMain);

            // Now at 1100 ms, past the start timer. It has hidden the window if asked to, cleared
            // m_bStartHidden and started the heartbeat.
            Sleep(200);
            EXPECT_EQ(IsWindowVisible(hMain) != FALSE, c.visibleAfterOneSecond);
            EXPECT_FALSE(g_pMainDlg->m_bStartHidden);
            EXPECT_NE(g_pMainDlg->m_uTimerEvent, 0u);
            EXPECT_EQ(HeartbeatsRunning(), 1u);
            // The program holds the mutex for its whole run; the same probe after RunWinMain has
            // returned must find it free.
            EXPECT_FALSE(MutexReleased());
            Command(hMain, IDM_EXIT);
        },
        [&] { result = RunWinMain(c.commandLine); });

    EXPECT_EQ(result, 0);
    Settle();
    EXPECT_EQ(HeartbeatsRunning(), 0u);
    EXPECT_TRUE(MutexReleased());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartTest,
                         testing::Values(StartCase{"Plain", u"", true},
                                         StartCase{"Hide", u"Hide", false},
                                         // Only the exact word hides.
                                         StartCase{"LowerCaseHide", u"hide", true},
                                         StartCase{"HideWithMore", u"Hide now", true}),
                         [](const testing::TestParamInfo<StartCase>& p) {
                             return std::string(p.param.name);
                         });

// The start timer fires at 1000 ms and the first tick follows a full period later, at 2000. The
// exit at 4500 falls between two ticks, so any tick at 5000 or 6000 would mean the heartbeat
// survived it. Exact milliseconds can be compared because time is virtual.
TEST_F(MainDlgTest, TheHeartbeatTicksOnceASecondFromTwoSecondsOn) {
    RunBeside(
        [&] {
            Sleep(4500);
            Command(FindDialog(u"鸣钟精灵 "), IDM_EXIT);
            Sleep(2000);  // no tick after the exit
        },
        [&] { EXPECT_EQ(RunMainDialog(u""), 0); });

    // The whole list must match. It holds no WM_CLOSE, so the exit command ends the dialog without
    // going through the system's close.
    static const std::vector<std::string> kExpected = {
        "WM_INITDIALOG@0", "WM_TIMER(1000)@1000", "UM_TICK@2000",
        "UM_TICK@3000",    "UM_TICK@4000",        "WM_COMMAND(40008)@4500",
    };
    EXPECT_EQ(g_sequence, kExpected);
    EXPECT_EQ(HeartbeatsRunning(), 0u);
}

// ---------------------------------------------------------------------------------------
// The opening animation

struct AnimationCase {
    const char* name;
    int width;
    int height;
    int clientWidth;  // the dialog's client area between title bar and soft-key bar
    int clientHeight;
};

class AnimationTest : public MainDlgTest, public testing::WithParamInterface<AnimationCase> {};

// Each frame enlarges the square by 3 pixels on every side, once for each 6 pixels of client
// height, and one last paint shows everything. For 240x266 that is 266 / 6 = 44 squares and 45
// paints. The last square, k = 43, spans 4 to 262 vertically and -9 to 249 horizontally, so it
// already reaches past the sides.
TEST_P(AnimationTest, GrowsSquaresFromTheCentreThenShowsTheWholeArea) {
    const AnimationCase& c = GetParam();
    UseScreen(c.width, c.height);
    SetState(1);
    RunBeside(
        [&] {
            Sleep(100);
            Command(FindDialog(u"鸣钟精灵 "), IDM_EXIT);
        },
        [&] { RunMainDialog(u""); });

    const int cx = c.clientWidth;
    const int cy = c.clientHeight;
    // Integer division drops the remainder: 266 gives 44 with 2 pixels over. The full-area paint
    // covers what the squares leave out.
    const int steps = cy / 6;
    ASSERT_EQ(static_cast<int>(g_initPaints.size()), steps + 1);
    for (int k = 0; k < steps; k++) {
        SCOPED_TRACE(k);
        const RECT& r = g_initPaints[static_cast<std::size_t>(k)].region;
        if (k == 0) {
            // Square 0 has no extent, and its corners are not compared because an empty region's
            // box need not lie at the centre.
            EXPECT_TRUE(IsRectEmpty(&r)) << "the first square is empty";
        } else {
            EXPECT_EQ(r.left, cx / 2 - 3 * k);
            EXPECT_EQ(r.top, cy / 2 - 3 * k);
            EXPECT_EQ(r.right, cx / 2 + 3 * k);
            EXPECT_EQ(r.bottom, cy / 2 + 3 * k);
        }
        EXPECT_TRUE(g_initPaints[static_cast<std::size_t>(k)].visible);
    }
    const RECT& full = g_initPaints.back().region;
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.right, cx);
    EXPECT_EQ(full.bottom, cy);
}

INSTANTIATE_TEST_SUITE_P(Screens, AnimationTest,
                         testing::Values(
                             // 44 squares of half-sizes 0, 3 ... 129.
                             AnimationCase{"Qvga", 240, 320, 240, 266},
                             AnimationCase{"Small", 176, 220, 176, 180},
                             AnimationCase{"Landscape", 320, 240, 320, 186}),
                         [](const testing::TestParamInfo<AnimationCase>& p) {
                             return std::string(p.param.name);
                         });

// Each condition is tried alone: the switch off with a plain start, then the switch on with a
// hidden one. The recording is not cleared in between, so the final check covers both runs.
TEST_F(MainDlgTest, NoAnimationWhenItIsOffOrTheStartIsHidden) {
    SetState(0);
    RunBeside(
        [&] {
            Sleep(100);
            Command(FindDialog(u"鸣钟精灵 "), IDM_EXIT);
        },
        [&] { RunMainDialog(u""); });
    EXPECT_TRUE(g_initPaints.empty());

    SetState(1);
    RunBeside(
        [&] {
            Sleep(100);
            Command(FindDialog(u"鸣钟精灵 "), IDM_EXIT);
        },
        [&] { RunMainDialog(u"Hide"); });
    EXPECT_TRUE(g_initPaints.empty());
}

// ---------------------------------------------------------------------------------------
// Leaving: the exit sequence against the system's close

struct LeaveCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    // True when the way of leaving restores the volume, stops the vibration and ends the
    // heartbeat; false when all three are left as they are.
    bool exitSequence;
};

class LeaveTest : public MainDlgTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, OnlyTheExitCommandGivesBackWhatTheProgramHolds) {
    const LeaveCase& c = GetParam();
    UINT heartbeat = 0;
    int result = -1;
    RunBeside(
        [&] {
            // Past the start timer at 1000 ms, so the heartbeat exists and its id can be read.
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            // As if a chime had been cut short: its volume is up, the old one saved.
            g_pMainDlg->m_dwVolume = 0x40004000;
            // Full volume on both channels, different from the saved 0x40004000, so the volume
            // read after the run tells whether the saved one was given back.
            waveOutSetVolume(nullptr, 0xFFFFFFFF);
            // Kept in the test because the id is needed after the program has returned, when the
            // dialog object can no longer be asked.
            heartbeat = g_pMainDlg->m_uTimerEvent;
            // And an event that vibrates in place of sounding is still on.
            Vibrate(0, nullptr, TRUE, INFINITE);
            PostMessageW(hMain, c.message, c.wParam, 0);
        },
        [&] { result = RunWinMain(u""); });

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(MutexReleased());
    DWORD volume = 0;
    waveOutGetVolume(nullptr, &volume);
    EXPECT_EQ(volume, c.exitSequence ? 0x40004000u : 0xFFFFFFFFu);
    EXPECT_EQ(g_hwndActiveDlg, nullptr) << "the main window has no owner to hand back to";
    Settle();
    EXPECT_EQ(HeartbeatsRunning(), c.exitSequence ? 0u : 1u);
    const auto vibrations = Events("vibrate");
    ASSERT_FALSE(vibrations.empty());
    // The last vibration event tells the final state: off after the exit command, still on after
    // the system's close.
    EXPECT_EQ(vibrations.back()["on"], !c.exitSequence);
    // The vibrator is shared device state, so it is stopped here for the case that leaves it on.
    VibrateStop();
    // The system's close leaves the heartbeat running until the process ends.
    if (!c.exitSequence) {
        // TIMERR_NOERROR is returned only for an id that exists, which shows that the timer still
        // running is the one started by the dialog. Ending it also keeps it out of the next test.
        EXPECT_EQ(timeKillEvent(heartbeat), TIMERR_NOERROR);
    }
    Settle();
    EXPECT_EQ(HeartbeatsRunning(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         testing::Values(LeaveCase{"ExitCommand", WM_COMMAND, IDM_EXIT, true},
                                         LeaveCase{"SystemClose", WM_CLOSE, 0, false}),
                         [](const testing::TestParamInfo<LeaveCase>& p) {
                             return std::string(p.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Commands and messages

TEST_F(MainDlgTest, SoundCommandSwitchesListTitleAndBarsAndBackReturns) {
    // Both lists live in the same window: the command changes its title, its rows and which menu
    // bar shows. Hence the search for the old title finds nothing although hMain stays valid.
    RunBeside(
        [&] {
            Sleep(100);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            Command(hMain, IDM_SOUND);
            Sleep(10);
            EXPECT_EQ(TitleOf(hMain), u"声音设置 ");
            EXPECT_EQ(FindDialog(u"鸣钟精灵 "), nullptr);
            EXPECT_TRUE(g_pMainDlg->m_bSoundList);
            EXPECT_FALSE(IsWindowVisible(g_pMainDlg->m_hwndMenuMain));
            EXPECT_TRUE(IsWindowVisible(g_pMainDlg->m_hwndMenuSound));
            // One row for each sound event, as many as EVENT_SOUND_COUNT.
            EXPECT_EQ(ListView_GetItemCount(GetDlgItem(hMain, 1013)), 5);

            Command(hMain, IDM_BACK);
            Sleep(10);
            EXPECT_EQ(TitleOf(hMain), u"鸣钟精灵 ");
            EXPECT_FALSE(g_pMainDlg->m_bSoundList);
            EXPECT_TRUE(IsWindowVisible(g_pMainDlg->m_hwndMenuMain));
            EXPECT_FALSE(IsWindowVisible(g_pMainDlg->m_hwndMenuSound));
            // One row for each task slot, 0 to 11.
            EXPECT_EQ(ListView_GetItemCount(GetDlgItem(hMain, 1013)), 12);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

TEST_F(MainDlgTest, HideThenShowMainBringsTheWindowBackToTheFront) {
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            Command(hMain, IDM_HIDE);
            Sleep(10);
            // Hiding does not end the program: the handle stays valid, and the next message can
            // bring the window back.
            EXPECT_FALSE(IsWindowVisible(hMain));
            // What a second start posts.
            PostMessageW(hMain, UM_SHOW_MAIN, 0, 0);
            Sleep(10);
            EXPECT_TRUE(IsWindowVisible(hMain));
            EXPECT_EQ(GetForegroundWindow(), hMain);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
    Settle();
}

// The list takes the full width of 240, while its height is 266 - 2 = 264.
TEST_F(MainDlgTest, TheListFillsTheClientAreaLessTwoPixels) {
    RunBeside(
        [&] {
            Sleep(100);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            RECT client;
            GetClientRect(hMain, &client);
            EXPECT_EQ(client.right, 240);
            EXPECT_EQ(client.bottom, 266);
            RECT list;
            GetWindowRect(GetDlgItem(hMain, 1013), &list);
            EXPECT_EQ(list.right - list.left, 240);
            EXPECT_EQ(list.bottom - list.top, 264);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

TEST_F(MainDlgTest, ActionKeyReloadsAndRedrawsTheSelectedRowOnlyDigitsDoNothingInTasks) {
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            // Settings changed elsewhere: the list does not follow on its own.
            CContextMgr ctx;
            ctx.m_dwMode[1] = TM_ALARM;
            // Seconds since midnight: 25200 + 1800 + 45 = 27045. The row later reads 07:30, so the
            // seconds are not shown.
            ctx.m_nStartTime[1] = 7 * 3600 + 30 * 60 + 45;
            ctx.m_dwMode[2] = TM_RESTART;
            ctx.m_nStartTime[2] = 8 * 3600;
            // Writes to the settings only. The running window keeps its earlier copy until
            // something makes it reload.
            ctx.Save();

            // Row 2 now has a restart task in the settings, so its text would appear if the digit
            // triggered a reload. It has to stay empty.
            PressKey('3');
            Sleep(100);
            EXPECT_EQ(RowText(hMain, 2), u"");

            // Moves the selection from row 0 to row 1, which Return then activates.
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            Sleep(100);
            // The task editor comes here once it is built; whatever it returns, the row is
            // redrawn from the reloaded settings.
            if (HWND hEditor = FindDialog(u"功能设置 ")) {
                PostMessageW(hEditor, WM_COMMAND, IDCANCEL, 0);
                Sleep(100);
            }
            EXPECT_EQ(RowText(hMain, 1), u"个性闹钟 -> 07:30");
            EXPECT_EQ(RowText(hMain, 2), u"") << "only the activated row is redrawn";
            // Row 0 was not touched and still shows the default hourly chime with its range of
            // hours.
            EXPECT_EQ(RowText(hMain, 0), u"鸣钟精灵 -> 06:00 - 22:00");
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

TEST_F(MainDlgTest, ASnoozeShowsTheAlarmAgainAndRearmsWithTheMinutesChosen) {
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            // Hidden first, so that the test can see the alarm bring the window up and its end
            // hide it again.
            Command(hMain, IDM_HIDE);
            // What the scheduler's snooze timer of slot 0 delivers; any task in the slot
            // counts, here the default hourly chime.
            PostMessageW(hMain, WM_TIMER, 0, 0);
            Sleep(100);
            HWND hAlarm = FindDialog(u"鸣钟精灵  ");
            ASSERT_NE(hAlarm, nullptr);
            EXPECT_TRUE(IsWindowVisible(hMain)) << "the main window comes up under the alarm";
            // With no other dialog open, the main window is the active one and becomes the alarm's
            // owner.
            EXPECT_EQ(GetParent(hAlarm), hMain);

            // Another snooze while the alarm is up is dropped.
            PostMessageW(hMain, WM_TIMER, 0, 0);
            // Waits long enough for the second timer message to be handled while the alarm is
            // open; exactly one alarm window must remain.
            Sleep(100);
            EXPECT_EQ(CountDialogs(u"鸣钟精灵  "), 1);

            PostMessageW(hAlarm, WM_COMMAND, IDM_SNOOZE_05, 0);
            Sleep(100);
            EXPECT_EQ(FindDialog(u"鸣钟精灵  "), nullptr);
            EXPECT_FALSE(IsWindowVisible(hMain)) << "hidden again, as it was";

            // 100 ms have passed since the snooze command, so this wait of 299000 ms ends at
            // 299100, short of the 300000 that make five minutes. The next second leads to 300100,
            // just past it.
            Sleep(5 * 60000 - 1000);
            EXPECT_EQ(FindDialog(u"鸣钟精灵  "), nullptr);
            Sleep(1000);
            hAlarm = FindDialog(u"鸣钟精灵  ");
            ASSERT_NE(hAlarm, nullptr) << "five minutes after the snooze";
            PostMessageW(hAlarm, WM_COMMAND, IDM_ALARM_DONE, 0);

            // "完成" re-arms nothing, and the dropped snooze never comes back.
            Sleep(61 * 60000);
            EXPECT_EQ(FindDialog(u"鸣钟精灵  "), nullptr);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

struct SnoozeSlotCase {
    const char* name;
    // The task slot, which is also the id of its snooze timer: the test posts WM_TIMER with this
    // number as wParam.
    int slot;
    DWORD mode;
    // Whether an alarm is expected. Any mode but TM_NONE gives one, even if the task is not an
    // alarm itself.
    bool alarm;
};

class SnoozeSlotTest : public MainDlgTest, public testing::WithParamInterface<SnoozeSlotCase> {};

TEST_P(SnoozeSlotTest, AnySlotWithATaskGetsItsAlarmAnEmptyOneNone) {
    const SnoozeSlotCase& c = GetParam();
    CContextMgr ctx;
    // Saved before the program starts, so the window reads this mode as it loads its settings.
    ctx.m_dwMode[c.slot] = c.mode;
    ctx.Save();
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            Command(hMain, IDM_HIDE);
            PostMessageW(hMain, WM_TIMER, static_cast<WPARAM>(c.slot), 0);
            Sleep(100);
            HWND hAlarm = FindDialog(u"鸣钟精灵  ");
            EXPECT_EQ(hAlarm != nullptr, c.alarm);
            // The window was hidden above, so it is visible only if an alarm brought it up; an
            // empty slot must leave it hidden.
            EXPECT_EQ(IsWindowVisible(hMain) != FALSE, c.alarm);
            // The alarm is closed first, so that the exit command finds the main window without a
            // dialog over it.
            if (hAlarm != nullptr) PostMessageW(hAlarm, WM_COMMAND, IDM_ALARM_DONE, 0);
            Sleep(100);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

INSTANTIATE_TEST_SUITE_P(Slots, SnoozeSlotTest,
                         testing::Values(
                             // The slot became a restart task since the alarm was snoozed.
                             SnoozeSlotCase{"ChangedToRestart", 4, TM_RESTART, true},
                             SnoozeSlotCase{"StillAnAlarm", 11, TM_ALARM, true},
                             SnoozeSlotCase{"Emptied", 5, TM_NONE, false}),
                         [](const testing::TestParamInfo<SnoozeSlotCase>& p) {
                             return std::string(p.param.name);
                         });

// g_hwndActiveDlg follows the innermost open dialog: main window, then the about dialog, then the
// alarm, and back again as each closes. It supplies the owner of a new alarm and the window that
// comes to the front.
TEST_F(MainDlgTest, AnAlarmOverAnOpenDialogTakesItAsOwnerAndTheFrontGoesToThatDialog) {
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            Command(hMain, IDM_ABOUT);
            Sleep(100);
            HWND hAbout = FindDialog(u"关于 鸣钟精灵 ");
            ASSERT_NE(hAbout, nullptr);
            EXPECT_EQ(g_hwndActiveDlg, hAbout);

            PostMessageW(hMain, WM_TIMER, 0, 0);
            Sleep(100);
            HWND hAlarm = FindDialog(u"鸣钟精灵  ");
            ASSERT_NE(hAlarm, nullptr);
            EXPECT_EQ(GetParent(hAlarm), hAbout);
            PostMessageW(hAlarm, WM_COMMAND, IDM_ALARM_DONE, 0);
            Sleep(100);
            // The alarm hands the role back to its owner, the about dialog, and not directly to
            // the main window.
            EXPECT_EQ(g_hwndActiveDlg, hAbout);

            // Brought to the front, the program shows the dialog that is active over it.
            Command(hMain, IDM_HIDE);
            PostMessageW(hMain, UM_SHOW_MAIN, 0, 0);
            Sleep(100);
            EXPECT_TRUE(IsWindowVisible(hMain));
            // The main window is shown again, but the foreground goes to the dialog over it.
            EXPECT_EQ(GetForegroundWindow(), hAbout);

            PostMessageW(hAbout, WM_COMMAND, IDM_BACK, 0);
            Sleep(100);
            EXPECT_EQ(FindDialog(u"关于 鸣钟精灵 "), nullptr);
            EXPECT_EQ(g_hwndActiveDlg, hMain);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

TEST_F(MainDlgTest, TheVibrationTimerStopsTheVibratorAndEndsItself) {
    RunBeside(
        [&] {
            Sleep(1500);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            Vibrate(0, nullptr, TRUE, INFINITE);
            // The same pair of steps as VibrateFor: an endless vibration and a window timer that
            // has to end it. Without the timer nothing would switch the vibrator off.
            SetTimer(hMain, IDT_VIBRATE_STOP, 3000, nullptr);
            // 2900 ms is just before the timer's 3000, and the 200 ms that follow lead to 3100,
            // just after it.
            Sleep(2900);
            EXPECT_TRUE(Events("vibrate").back()["on"]);
            Sleep(200);
            EXPECT_FALSE(Events("vibrate").back()["on"]);
            // A window timer repeats until it is killed, so one left running would fire again 3000
            // ms later, within this wait. Exactly two events, one on and one off, show that it was
            // ended.
            Sleep(5000);
            EXPECT_EQ(Events("vibrate").size(), 2u) << "the timer fired once";
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });
}

TEST_F(MainDlgTest, SystemVolumeCommandsPressTheVolumeKeys) {
    RunBeside(
        [&] {
            Sleep(100);
            HWND hMain = FindDialog(u"鸣钟精灵 ");
            ASSERT_NE(hMain, nullptr);
            // The four commands need no pauses between them: posted messages are handled in order,
            // so both volume steps are done before the exit.
            Command(hMain, IDM_SOUND);
            Command(hMain, IDM_SYSVOL_UP);
            Command(hMain, IDM_SYSVOL_DOWN);
            Command(hMain, IDM_EXIT);
        },
        [&] { RunWinMain(u""); });

    std::vector<std::string> keys;
    for (const auto& e : Events("key")) {
        // Keeps only the presses the program made itself; key events from any other source are
        // left out.
        if (e.value("source", "") != "program") continue;
        keys.push_back(std::to_string(e.value("vk", 0)) + (e.value("up", false) ? " up" : " down"));
    }
    // 117 and 118 are VK_F6 and VK_F7, which act as the volume keys here. Each command must press
    // and release its key, or the key would stay down.
    EXPECT_EQ(keys, (std::vector<std::string>{"117 down", "117 up", "118 down", "118 up"}));
}

}  // namespace
