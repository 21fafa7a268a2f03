#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { win32::testing::UseRealClock(); }
};

// Milliseconds of the system's steady clock: read inside and outside the same interval, that clock
// brackets the count (to the millisecond each side rounds), however long the machine made it last.
TEST_F(ClockTest, RealClockCountsMilliseconds) {
    using std::chrono::steady_clock;
    const auto outerStart = steady_clock::now();
    const win32::DWORD before = win32::timeGetTime();
    const auto innerStart = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto innerEnd = steady_clock::now();
    const win32::DWORD elapsed = win32::timeGetTime() - before;
    const auto outerEnd = steady_clock::now();
    auto ms = [](steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    EXPECT_GE(elapsed, 29u);
    EXPECT_GE(static_cast<double>(elapsed), ms(innerEnd - innerStart) - 1.0);
    EXPECT_LE(static_cast<double>(elapsed), ms(outerEnd - outerStart) + 1.0);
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

// SleepUntil ends at the start of the millisecond asked for, never before and not a few
// milliseconds after, and only sleeps for one at most two milliseconds ahead; a test clock is never
// slept on, only noted.
TEST_F(ClockTest, SleepUntilWakesAtTheMillisecondAskedFor) {
    // The machine may stop this thread between the reading and the call, long enough for the
    // target to come: then the call rightly does not sleep, and it is tried again. It may hold up
    // a wake too, but not the earliest of five: that one comes within the millisecond it asked
    // for or the next, where an oversleep of some milliseconds would show in all five.
    int slept = 0;
    win32::DWORD soonest = UINT32_MAX;
    for (int attempt = 0; attempt < 100 && slept < 5; ++attempt) {
        const win32::DWORD target = win32::timeGetTime() + 1 + static_cast<win32::DWORD>(slept % 2);
        if (win32::SleepUntil(target)) {
            ++slept;
            const win32::DWORD late = win32::timeGetTime() - target;
            EXPECT_LT(late, 0x80000000u) << "woke before the target";
            soonest = std::min(soonest, late);
        }
    }
    EXPECT_EQ(slept, 5);
    EXPECT_LE(soonest, 1u) << "every wake came milliseconds after its target";
    const win32::DWORD now = win32::timeGetTime();
    EXPECT_FALSE(win32::SleepUntil(now - 5)) << "come already";
    EXPECT_FALSE(win32::SleepUntil(now + 50)) << "too far ahead";
    win32::testing::SetClock(1000);
    EXPECT_FALSE(win32::SleepUntil(1001));
    EXPECT_FALSE(win32::SleepUntil(5000));
    EXPECT_EQ(win32::testing::TakeSleepRequests(), (std::vector<win32::DWORD>{1001, 5000}));
    EXPECT_TRUE(win32::testing::TakeSleepRequests().empty()) << "handed over once";
}
