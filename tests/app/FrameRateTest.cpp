#include "app/FrameRate.h"

#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Frames shown and rates read at the times of the test clock, as the movie window reads
// timeGetTime for both.
class FrameRateTest : public ::testing::Test {
protected:
    void TearDown() override { win32::testing::UseRealClock(); }

    void Start(uint32_t at) {
        win32::testing::SetClock(at);
        mRate.Reset(win32::timeGetTime());
    }
    void Show() { mRate.Shown(win32::timeGetTime()); }
    // count frames, each interval ms after the one before it.
    void Play(int count, uint32_t interval) {
        for (int i = 0; i < count; ++i) {
            win32::testing::AdvanceClock(interval);
            Show();
        }
    }
    void Wait(uint32_t ms) { win32::testing::AdvanceClock(ms); }
    int32_t Read() const { return mRate.TenthsPerSecond(win32::timeGetTime()); }

    FrameRate mRate;
};

// A steady play reads its own rate, in tenths of a frame a second, wherever the clock stands: from
// the second start the 32-bit clock wraps half a second before the rate is read (inside the last
// second it counts), from the third just before the first frame.
TEST_F(FrameRateTest, ASteadyPlayReadsItsRateAcrossTheClocksWrap) {
    const struct {
        uint32_t interval;
        int32_t tenths;
    } plays[] = {{100, 100}, {40, 250}, {250, 40}, {16, 625}, {33, 303}, {1, 10000}};
    for (const uint32_t start : {1000u, 0xFFFFF63Cu, 0xFFFFFFFFu}) {
        for (const auto& p : plays) {
            Start(start);
            Show();
            Play(static_cast<int>(3000 / p.interval), p.interval);
            EXPECT_EQ(Read(), p.tenths) << "every " << p.interval << " ms from " << start;
        }
    }
    // Read just after the wrap, the frames of the last second all came before it.
    Start(0xFFFFF830u);
    Show();
    Play(19, 100); // the last frame 100 ms before the wrap
    Wait(300);
    EXPECT_EQ(Read(), 100);
}

// 25 a second whose frames come a millisecond early or late still reads 25.0, not the 26 frames
// that one late frame puts inside the last second.
TEST_F(FrameRateTest, AFrameALittleLateDoesNotReadAsOneFrameMore) {
    Start(0);
    Show();
    Play(24, 40);
    Wait(41); // frame 25, a millisecond late
    Show();
    Wait(39);
    Show();
    Play(24, 40);
    EXPECT_EQ(Read(), 250);
}

// No rate until two frames have been shown since the play started; the first frames give the
// rate of their intervals, not a count of three frames in a second (3.0).
TEST_F(FrameRateTest, TheStartOfAPlayReadsTheRateOfItsFirstIntervals) {
    Start(5000);
    EXPECT_LT(Read(), 0);
    Show();
    EXPECT_LT(Read(), 0);
    Play(2, 100);
    EXPECT_EQ(Read(), 100);
    // A new play starts afresh: the frames of the one before do not count.
    Start(6000);
    Show();
    EXPECT_LT(Read(), 0);
}

// A pause, or a frame that took longer than a second to come, leaves the frames before it out:
// the rate is that of the frames since.
TEST_F(FrameRateTest, APauseOrALongGapDropsTheFramesBeforeIt) {
    Start(0);
    Show();
    Play(30, 100);
    Wait(1500); // paused
    EXPECT_EQ(Read(), 0);
    Play(1, 250); // resumed at four a second: one frame in the last second
    EXPECT_EQ(Read(), 10);
    Play(2, 250);
    EXPECT_EQ(Read(), 40);
    // One frame 1,200 ms after the one before, then ten a second again.
    Play(1, 1200);
    EXPECT_EQ(Read(), 10);
    Play(3, 100);
    EXPECT_EQ(Read(), 100);
}

// More frames in a second than the record holds still read the rate they come at: 20 a
// millisecond reads about 20,000 a second, not a rate capped at the record's size.
TEST_F(FrameRateTest, MoreFramesThanTheRecordHoldsStillReadTheirRate) {
    Start(0);
    for (int ms = 0; ms < 500; ++ms) {
        Wait(1);
        for (int k = 0; k < 20; ++k)
            Show();
    }
    EXPECT_NEAR(Read(), 200000, 2000);
}

} // namespace
