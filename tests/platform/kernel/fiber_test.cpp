// Threads made in virtual time run as fibers of the virtual CPU: the order of their turns,
// what each keeps of its own while the others run on the same kernel thread, and their end.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/thread_registry.h"
#include "platform/kernel/virtual_cpu.h"
#include "platform/kernel/wakeup.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

using platform::Clock;
using platform::VirtualCpu;

class FiberTest : public testing_support::VirtualClockTest {};

HANDLE Event() { return CreateEventW(nullptr, FALSE, FALSE, nullptr); }

// Runs `body` on a new thread of the phone and returns its handle.
HANDLE Spawn(std::function<void()>* body) {
    return CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            (*static_cast<std::function<void()>*>(p))();
            return 0;
        },
        body, 0, nullptr);
}

void JoinAll(std::vector<HANDLE>& threads) {
    EXPECT_EQ(
        WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE),
        WAIT_OBJECT_0);
    for (HANDLE h : threads) CloseHandle(h);
}

std::string InCreationOrder() {
    std::string log;
    std::vector<std::function<void()>> bodies;
    for (char name : std::string("abc")) bodies.emplace_back([&log, name] { log += name; });
    std::vector<HANDLE> threads;
    for (auto& body : bodies) threads.push_back(Spawn(&body));
    JoinAll(threads);
    return log;
}

// Each waits on an event of its own; they are set in another order than they blocked.
std::string InTheOrderTheyWereSet() {
    std::string log;
    HANDLE events[3] = {Event(), Event(), Event()};
    std::vector<std::function<void()>> bodies;
    for (int i = 0; i < 3; ++i) {
        bodies.emplace_back([&log, &events, i] {
            WaitForSingleObject(events[i], INFINITE);
            log += static_cast<char>('a' + i);
        });
    }
    std::vector<HANDLE> threads;
    for (auto& body : bodies) threads.push_back(Spawn(&body));
    Sleep(1);  // all three block
    for (int i : {2, 0, 1}) SetEvent(events[i]);
    JoinAll(threads);
    for (HANDLE e : events) CloseHandle(e);
    return log;
}

// The test's own thread is a kernel thread taking turns with the fiber.
std::string ToTheAttachedThreadAndBack() {
    std::string log;
    HANDLE toMain = Event();
    HANDLE toFiber = Event();
    std::function<void()> body = [&] {
        log += "f1 ";
        SetEvent(toMain);
        WaitForSingleObject(toFiber, INFINITE);
        log += "f2";
    };
    std::vector<HANDLE> threads{Spawn(&body)};
    WaitForSingleObject(toMain, INFINITE);
    log += "main ";
    SetEvent(toFiber);
    JoinAll(threads);
    CloseHandle(toMain);
    CloseHandle(toFiber);
    return log;
}

// Straight on the CPU: three fibers asleep on their doorbells, rung by a fourth in one go,
// run in the order they were rung.
std::string RungInOrder() {
    VirtualCpu& cpu = VirtualCpu::Instance();
    std::string log;
    platform::Wakeup bells[3];
    platform::Wakeup done;
    for (int i = 0; i < 3; ++i) {
        cpu.Start([&log, &bells, &done, i] {
            bells[i].Await();
            log += static_cast<char>('a' + i);
            if (log.size() == 3) done.Post();
        });
    }
    cpu.Start([&bells] {
        for (int i : {1, 2, 0}) bells[i].Post();
    });
    done.Await();
    cpu.FibersOnceIdle();  // the last one has let go of `done`
    return log;
}

struct Order {
    const char* name;
    std::string (*run)();
    const char* expected;
};

TEST_F(FiberTest, TurnsComeInTheirOrder) {
    const Order orders[] = {
        {"creation order", InCreationOrder, "abc"},
        {"order of the signals", InTheOrderTheyWereSet, "cab"},
        {"to an attached thread and back", ToTheAttachedThreadAndBack, "f1 main f2"},
        {"order of the rings", RungInOrder, "bca"},
    };
    for (const Order& order : orders) {
        // Twice: a fiber's stack and block are made anew each time.
        EXPECT_EQ(order.run(), order.expected) << order.name;
        EXPECT_EQ(order.run(), order.expected) << order.name << ", again";
    }
}

struct OwnState {
    DWORD error;
    DWORD createdId = 0;
    DWORD idBefore = 0;
    DWORD idAfter = 0;
    DWORD errorAfter = 0;
    bool onFiber = false;
};

DWORD KeepOwnState(LPVOID p) {
    auto* state = static_cast<OwnState*>(p);
    state->onFiber = VirtualCpu::OnFiber();
    SetLastError(state->error);
    state->idBefore = GetCurrentThreadId();
    Sleep(10);  // the other one runs meanwhile, on the same kernel thread
    state->errorAfter = GetLastError();
    state->idAfter = GetCurrentThreadId();
    return 0;
}

TEST_F(FiberTest, EachThreadKeepsItsOwnLastErrorAndId) {
    SetLastError(7);
    OwnState states[2] = {{.error = 1001}, {.error = 1002}};
    std::vector<HANDLE> threads;
    for (OwnState& s : states)
        threads.push_back(CreateThread(nullptr, 0, KeepOwnState, &s, 0, &s.createdId));
    JoinAll(threads);
    for (const OwnState& s : states) {
        EXPECT_TRUE(s.onFiber);
        EXPECT_EQ(s.errorAfter, s.error);
        EXPECT_EQ(s.idBefore, s.createdId);
        EXPECT_EQ(s.idAfter, s.createdId);
    }
    EXPECT_NE(states[0].createdId, states[1].createdId);
    EXPECT_EQ(GetLastError(), 7u);
    EXPECT_FALSE(VirtualCpu::OnFiber());
}

// A waits inside a catch block and in a destructor run by an exception in flight, while B
// throws and handles one of its own: neither sees the other's.
TEST_F(FiberTest, ExceptionsBeingHandledStayWithTheirThread) {
    HANDLE aCaught = Event();
    HANDLE bCaught = Event();
    HANDLE aDone = Event();
    HANDLE aUnwinding = Event();
    HANDLE bLooked = Event();
    std::string seenByA;
    std::string seenByB;
    int inFlightForA = -1;
    int inFlightForB = -1;
    struct WaitsWhileUnwinding {
        HANDLE unwinding;
        HANDLE looked;
        int* inFlight;
        ~WaitsWhileUnwinding() {
            SetEvent(unwinding);
            WaitForSingleObject(looked, INFINITE);
            *inFlight = std::uncaught_exceptions();
        }
    };
    std::function<void()> a = [&] {
        try {
            throw std::runtime_error("a");
        } catch (const std::exception&) {
            SetEvent(aCaught);
            WaitForSingleObject(bCaught, INFINITE);
            try {
                throw;
            } catch (const std::exception& e) {
                seenByA = e.what();
            }
        }
        SetEvent(aDone);
        try {
            WaitsWhileUnwinding waits{aUnwinding, bLooked, &inFlightForA};
            throw std::runtime_error("unwinding");
        } catch (const std::exception&) {
        }
    };
    std::function<void()> b = [&] {
        WaitForSingleObject(aCaught, INFINITE);
        try {
            throw std::logic_error("b");
        } catch (const std::exception&) {
            SetEvent(bCaught);
            WaitForSingleObject(aDone, INFINITE);
            try {
                throw;
            } catch (const std::exception& e) {
                seenByB = e.what();
            }
        }
        WaitForSingleObject(aUnwinding, INFINITE);
        inFlightForB = std::uncaught_exceptions();
        SetEvent(bLooked);
    };
    std::vector<HANDLE> threads{Spawn(&a), Spawn(&b)};
    JoinAll(threads);
    EXPECT_EQ(seenByA, "a");
    EXPECT_EQ(seenByB, "b");
    EXPECT_EQ(inFlightForA, 1);
    EXPECT_EQ(inFlightForB, 0);
    EXPECT_EQ(std::current_exception(), nullptr);
    for (HANDLE e : {aCaught, bCaught, aDone, aUnwinding, bLooked}) CloseHandle(e);
}

TEST_F(FiberTest, AThreadEndsWhileAnotherWaits) {
    const std::size_t handles = platform::HandleTable::Instance().Count();
    HANDLE go = Event();
    bool waiterRan = false;
    std::function<void()> waiter = [&] {
        WaitForSingleObject(go, INFINITE);
        waiterRan = true;
    };
    std::function<void()> quick = [] {};
    HANDLE waiting = Spawn(&waiter);
    HANDLE ending = Spawn(&quick);
    EXPECT_EQ(WaitForSingleObject(ending, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(waiting, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(VirtualCpu::Instance().FibersOnceIdle(), 1u);  // the ended one is gone
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(waiting, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(waiterRan);
    for (HANDLE h : {go, waiting, ending}) CloseHandle(h);
    EXPECT_EQ(VirtualCpu::Instance().FibersOnceIdle(), 0u);
    EXPECT_EQ(platform::HandleTable::Instance().Count(), handles);
}

// Tests start the clock anew; a thread made in virtual time then waits in real time, on
// the CPU's own deadlines.
TEST_F(FiberTest, AThreadMadeInVirtualTimeGoesOnInRealTime) {
    HANDLE go = Event();
    DWORD waited = 0;
    std::function<void()> body = [&] {
        WaitForSingleObject(go, INFINITE);
        waited = WaitForSingleObject(go, 1);  // nobody sets it again: a real timeout
    };
    HANDLE thread = Spawn(&body);
    Sleep(1);  // it blocks
    Clock& clock = Clock::Instance();
    clock.DetachThread();
    clock.Start(Clock::Mode::Real);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(thread);
    CloseHandle(go);
    // In real time its handle may be signalled before it is counted out.
    platform::ThreadRegistry::Instance().WaitForAll();
    clock.Start(Clock::Mode::Virtual);
    clock.AttachThread();
}

}  // namespace
