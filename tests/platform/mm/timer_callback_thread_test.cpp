// Where a multimedia timer's callbacks run: on the thread that set the event while it waits
// for messages (a modal loop included), on the event's own thread while it does not (it
// sleeps, waits for an object, runs a long callback, has ended), and what a callback run on
// the owner looks like to a window procedure it sends to.
#include <functional>
#include <vector>

#include "mmsystem.h"
#include "platform/kernel/clock.h"
#include "platform/mm/multimedia_timer.h"
#include "platform/user/user_test.h"

namespace {

constexpr UINT kTick = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;
// A wait for a tick that never comes fails after this much phone time instead of hanging.
constexpr UINT kGiveUpMs = 60000;

struct Call {
    DWORD at = 0;  // phone milliseconds since the event was set
    bool onOwner = false;
    int depth = 0;  // the ticks still running on the owner when it came
    bool operator==(const Call&) const = default;
};

// One event and what its callbacks saw.
struct Heart {
    UINT id = 0;
    DWORD owner = 0;
    DWORD start = 0;
    HWND window = nullptr;      // each callback sends kTick here, when set
    std::size_t stopAfter = 0;  // that callback posts kStop to the owner's queue
    bool killAtStop = false;
    DWORD firstTakes = 0;  // the first callback sleeps this long
    std::vector<Call> calls;
    // What the window procedure saw of each kTick, and what it does then.
    std::vector<BOOL> inSend;
    bool reply = true;
    std::function<void(HWND)> onFirstTick;
    int running = 0;
};

void CALLBACK Beat(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* heart = reinterpret_cast<Heart*>(user);
    heart->calls.push_back(
        {GetTickCount() - heart->start, GetCurrentThreadId() == heart->owner, heart->running});
    if (heart->window != nullptr)
        SendMessageW(heart->window, kTick, 0, reinterpret_cast<LPARAM>(heart));
    if (heart->calls.size() == heart->stopAfter) {
        if (heart->killAtStop) {
            EXPECT_EQ(timeKillEvent(heart->id), TIMERR_NOERROR);
        }
        PostThreadMessageW(heart->owner, kStop, 0, 0);
    }
    if (heart->calls.size() == 1 && heart->firstTakes != 0) Sleep(heart->firstTakes);
}

void HandleTick(HWND hwnd, Heart& heart) {
    heart.inSend.push_back(InSendMessage());
    if (heart.reply) ReplyMessage(0);
    ++heart.running;
    if (heart.inSend.size() == 1 && heart.onFirstTick) heart.onFirstTick(hwnd);
    --heart.running;
}

LRESULT CALLBACK TickWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTick) {
        HandleTick(hwnd, *reinterpret_cast<Heart*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A dialog of no controls that takes the ticks itself and ends after `closeAfter` of them,
// or after `closeAtMs` on a timer of its own.
struct ModalRun {
    Heart* heart = nullptr;
    std::size_t closeAfter = 0;
    UINT closeAtMs = 0;
};

INT_PTR CALLBACK TickDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static ModalRun* run = nullptr;
    switch (message) {
        case WM_INITDIALOG:
            run = reinterpret_cast<ModalRun*>(lParam);
            if (run->heart != nullptr) run->heart->window = hwnd;
            if (run->closeAtMs != 0) SetTimer(hwnd, 1, run->closeAtMs, nullptr);
            SetTimer(hwnd, 2, kGiveUpMs, nullptr);
            return TRUE;
        case WM_TIMER:
            if (wParam == 2) ADD_FAILURE() << "the dialog was not closed";
            KillTimer(hwnd, 1);
            KillTimer(hwnd, 2);
            EndDialog(hwnd, 1);
            return TRUE;
        case kTick:
            HandleTick(hwnd, *reinterpret_cast<Heart*>(lParam));
            if (run->heart->inSend.size() == run->closeAfter) {
                KillTimer(hwnd, 2);
                EndDialog(hwnd, 1);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR RunDialog(HWND owner, ModalRun& run) {
    static DLGTEMPLATE dialog = [] {
        DLGTEMPLATE t;
        t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t.cx = 80;
        t.cy = 40;
        t.caption = u"节拍 ";
        return t;
    }();
    return DialogBoxIndirectParamW(nullptr, &dialog, owner, TickDialogProc,
                                   reinterpret_cast<LPARAM>(&run));
}

UINT Set(Heart& heart, UINT delay, UINT flags = TIME_PERIODIC) {
    heart.owner = GetCurrentThreadId();
    heart.start = GetTickCount();
    heart.id = timeSetEvent(delay, 1, Beat, reinterpret_cast<DWORD_PTR>(&heart), flags);
    return heart.id;
}

// Dispatches this thread's messages until kStop comes.
void PumpUntilStop() {
    const UINT_PTR giveUp = SetTimer(nullptr, 0, kGiveUpMs, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != kStop) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == giveUp) {
            ADD_FAILURE() << "no stop came";
            break;
        }
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, giveUp);
}

class TimerCallbackThreadTest : public user_test::UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        static const bool registered = [] {
            WNDCLASSW cls;
            cls.lpfnWndProc = TickWindowProc;
            cls.lpszClassName = u"TickWindow";
            return RegisterClassW(&cls) != 0;
        }();
        ASSERT_TRUE(registered);
        window_ = CreateWindowExW(0, u"TickWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window_);
        // Ended events' threads finish before virtual time moves on.
        Sleep(1);
        EXPECT_EQ(platform::MultimediaTimer::Instance().Running(), 0u);
        UserTest::TearDown();
    }

    HWND window_ = nullptr;
};

TEST_F(TimerCallbackThreadTest, TheOwnerRunsItInItsMessageWaitAsASentMessage) {
    Heart heart;
    heart.window = window_;
    heart.stopAfter = 3;
    ASSERT_NE(Set(heart, 1000), 0u);
    PumpUntilStop();
    EXPECT_EQ(heart.calls, (std::vector<Call>{{1000, true, 0}, {2000, true, 0}, {3000, true, 0}}));
    // The window's procedure was called at once, and sees a message sent to its thread.
    EXPECT_EQ(heart.inSend, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
    EXPECT_FALSE(InSendMessage());
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

TEST_F(TimerCallbackThreadTest, OutsideItsMessageWaitTheEventsOwnThreadRunsItOnTime) {
    Heart heart;
    ASSERT_NE(Set(heart, 1000), 0u);
    Sleep(2500);
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(never, 1000), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(never);
    heart.stopAfter = 5;
    PumpUntilStop();
    EXPECT_EQ(heart.calls, (std::vector<Call>{{1000, false, 0},
                                              {2000, false, 0},
                                              {3000, false, 0},
                                              {4000, true, 0},
                                              {5000, true, 0}}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

// The owner starts to wait for messages while the event's own thread runs a callback: the
// owner takes the next period once that callback has returned.
TEST_F(TimerCallbackThreadTest, AnOwnerThatWaitsMeanwhileTakesTheNextPeriod) {
    Heart heart;
    heart.firstTakes = 1500;
    heart.stopAfter = 2;
    ASSERT_NE(Set(heart, 1000), 0u);
    Sleep(1200);
    PumpUntilStop();
    EXPECT_EQ(heart.calls, (std::vector<Call>{{1000, false, 0}, {3000, true, 0}}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

DWORD OwnTwoTicksThenEnd(LPVOID parameter) {
    auto* heart = static_cast<Heart*>(parameter);
    heart->stopAfter = 2;
    Set(*heart, 1000);
    PumpUntilStop();
    return 0;
}

TEST_F(TimerCallbackThreadTest, WhenTheOwnerHasEndedTheEventsOwnThreadGoesOn) {
    Heart heart;
    HANDLE owner = CreateThread(nullptr, 0, OwnTwoTicksThenEnd, &heart, 0, nullptr);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(WaitForSingleObject(owner, INFINITE), WAIT_OBJECT_0);
    CloseHandle(owner);
    Sleep(2500);
    EXPECT_EQ(
        heart.calls,
        (std::vector<Call>{{1000, true, 0}, {2000, true, 0}, {3000, false, 0}, {4000, false, 0}}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

TEST_F(TimerCallbackThreadTest, AModalLoopOfTheOwnerRunsIt) {
    Heart heart;
    ModalRun run{&heart, 3, 0};
    ASSERT_NE(Set(heart, 1000), 0u);
    EXPECT_EQ(RunDialog(window_, run), 1);
    EXPECT_EQ(heart.calls, (std::vector<Call>{{1000, true, 0}, {2000, true, 0}, {3000, true, 0}}));
    EXPECT_EQ(heart.inSend, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

// A tick whose handler opens a dialog, as the countdown of a confirmed action does: once
// answered, the next ticks come inside that dialog; unanswered, they wait for the handler
// to return, and those it kept from their time are dropped.
TEST_F(TimerCallbackThreadTest, ATickThatOpensADialogGetsTheNextOnesInsideOnceAnswered) {
    struct Case {
        bool reply;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {true, {{1000, true, 0}, {2000, true, 1}, {3000, true, 1}, {4000, true, 0}}},
        {false, {{1000, true, 0}, {4000, true, 0}}},
    };
    for (const Case& c : cases) {
        Heart heart;
        heart.window = window_;
        heart.reply = c.reply;
        heart.stopAfter = c.calls.size();
        ModalRun run{nullptr, 0, 2500};
        heart.onFirstTick = [&](HWND hwnd) { RunDialog(hwnd, run); };
        ASSERT_NE(Set(heart, 1000), 0u);
        PumpUntilStop();
        EXPECT_EQ(heart.calls, c.calls) << "answered: " << c.reply;
        EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
        Sleep(1);
    }
}

DWORD KillLater(LPVOID parameter) {
    auto* heart = static_cast<Heart*>(parameter);
    Sleep(1500);
    EXPECT_EQ(timeKillEvent(heart->id), TIMERR_NOERROR);
    Sleep(2000);
    PostThreadMessageW(heart->owner, kStop, 0, 0);
    return 0;
}

TEST_F(TimerCallbackThreadTest, KilledFromItsCallbackOrFromAnotherThreadItCallsNoMore) {
    Heart self;
    self.window = window_;
    self.stopAfter = 2;
    self.killAtStop = true;
    ASSERT_NE(Set(self, 1000), 0u);
    PumpUntilStop();
    Sleep(3000);
    EXPECT_EQ(self.calls.size(), 2u);
    EXPECT_EQ(timeKillEvent(self.id), TIMERR_NOCANDO);

    Heart other;
    ASSERT_NE(Set(other, 1000), 0u);
    HANDLE killer = CreateThread(nullptr, 0, KillLater, &other, 0, nullptr);
    ASSERT_NE(killer, nullptr);
    PumpUntilStop();
    EXPECT_EQ(WaitForSingleObject(killer, INFINITE), WAIT_OBJECT_0);
    CloseHandle(killer);
    EXPECT_EQ(other.calls, (std::vector<Call>{{1000, true, 0}}));
}

TEST_F(TimerCallbackThreadTest, AOneShotRunsOnceOnTheOwner) {
    Heart heart;
    heart.stopAfter = 1;
    ASSERT_NE(Set(heart, 250, TIME_ONESHOT), 0u);
    PumpUntilStop();
    Sleep(1000);
    EXPECT_EQ(heart.calls, (std::vector<Call>{{250, true, 0}}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOCANDO);
}

// A callback on the owner that ends its owner's last event, lets that event's thread finish,
// and sets another: the owner's next message waits run the new one, on time.
struct Relay {
    Heart next;
};

void CALLBACK EndAndSetAnother(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    Sleep(100);
    EXPECT_EQ(platform::MultimediaTimer::Instance().Running(), 0u);
    EXPECT_NE(Set(reinterpret_cast<Relay*>(user)->next, 500, TIME_ONESHOT), 0u);
}

TEST_F(TimerCallbackThreadTest, ACallbackThatEndsTheLastEventOfItsOwnerAndSetsAnother) {
    Relay relay;
    relay.next.stopAfter = 1;
    ASSERT_NE(
        timeSetEvent(1000, 1, EndAndSetAnother, reinterpret_cast<DWORD_PTR>(&relay), TIME_PERIODIC),
        0u);
    PumpUntilStop();
    EXPECT_EQ(relay.next.calls, (std::vector<Call>{{500, true, 0}}));
}

// While one callback of the owner runs long, the owner's other event keeps its time on its
// own thread, and the long one drops the periods it missed.
TEST_F(TimerCallbackThreadTest, TwoEventsOfOneOwnerAndALongCallback) {
    Heart slow;
    slow.firstTakes = 2500;
    slow.stopAfter = 2;
    Heart quick;
    ASSERT_NE(Set(slow, 1000), 0u);
    ASSERT_NE(Set(quick, 300), 0u);
    PumpUntilStop();
    EXPECT_EQ(slow.calls, (std::vector<Call>{{1000, true, 0}, {4000, true, 0}}));
    std::vector<Call> expected;
    for (DWORD at = 300; at <= 3900; at += 300) expected.push_back({at, at < 1000 || at > 3500, 0});
    EXPECT_EQ(quick.calls, expected);
    EXPECT_EQ(timeKillEvent(slow.id), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(quick.id), TIMERR_NOERROR);
}

// In real time, with no assertion on how long anything takes: a modal loop of the owner
// gets a tick each second.
class RealTimeTimerCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::Instance().Start(platform::Clock::Mode::Real);
        platform::Clock::Instance().AttachThread();
    }
    void TearDown() override {
        // The killed event's thread ends when the machine gets round to it.
        for (int i = 0; i < 100000 && platform::MultimediaTimer::Instance().Running() != 0; ++i)
            Sleep(1);
        EXPECT_EQ(platform::MultimediaTimer::Instance().Running(), 0u);
        platform::Clock::Instance().DetachThread();
    }
};

TEST_F(RealTimeTimerCallbackTest, AModalLoopOfTheOwnerGetsATickEachSecond) {
    Heart heart;
    ModalRun run{&heart, 2, 0};
    ASSERT_NE(Set(heart, 1000), 0u);
    EXPECT_EQ(RunDialog(nullptr, run), 1);
    EXPECT_EQ(heart.inSend, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_EQ(timeKillEvent(heart.id), TIMERR_NOERROR);
}

}  // namespace
