/*
 * Starts the virtual clock before attaching the test's thread, and looks for leftover threads and
 * fibers before detaching it.
 */
#include "testing/virtual_clock.h"

#include "platform/kernel/thread_registry.h"
#include "platform/kernel/virtual_cpu.h"

namespace testing_support {

void VirtualClockTest::SetUp() {
    platform::Clock::Instance().Start(platform::Clock::Mode::Virtual);
    platform::Clock::Instance().AttachThread();
}

void VirtualClockTest::TearDown() {
    // EXPECT rather than ASSERT, so that the thread is detached even after a failure.
    EXPECT_EQ(platform::ThreadRegistry::Instance().Running(), 0)
        << "a thread created by the test is still running";
    EXPECT_EQ(platform::VirtualCpu::Instance().FibersOnceIdle(), 0u)
        << "a fiber of the test has not ended";
    platform::Clock::Instance().DetachThread();
}

}  // namespace testing_support
