#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { win32::testing::UseRealClock(); }
};

TEST_F(ClockTest, RealClockIsMonotonicMilliseconds) {
    const win32::DWORD before = win32::timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const win32::DWORD elapsed = win32::timeGetTime() - before;
    // Generous bounds: real time is the point, scheduling is not.
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(ClockTest, SeamSetsAndAdvancesTheTimeAcrossTheWrap) {
    win32::testing::SetClock(0xFFFFFFF0u);
    EXPECT_EQ(win32::timeGetTime(), 0xFFFFFFF0u);
    EXPECT_EQ(win32::timeGetTime(), 0xFFFFFFF0u) << "a set clock stands still";
    win32::testing::AdvanceClock(0x20);
    EXPECT_EQ(win32::timeGetTime(), 0x10u);
    EXPECT_EQ(win32::timeGetTime() - 0xFFFFFFF0u, 0x20u) << "unsigned differences span the wrap";
}

TEST_F(ClockTest, AdvancingTheRealClockFreezesItAtItsReading) {
    const win32::DWORD real = win32::timeGetTime();
    win32::testing::AdvanceClock(1000);
    const win32::DWORD frozen = win32::timeGetTime();
    EXPECT_GE(frozen - real, 1000u);
    EXPECT_LT(frozen - real, 6000u);
    win32::testing::UseRealClock();
    EXPECT_LT(win32::timeGetTime() - real, 5000u);
}

} // namespace
