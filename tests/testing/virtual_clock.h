#pragma once

#include <gtest/gtest.h>

#include "platform/kernel/clock.h"

namespace testing_support {

// Runs each test on a virtual clock started at 2007-05-10 08:00:00, with the test's own
// thread a platform thread, and checks that no created thread outlives the test.
class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testing_support
