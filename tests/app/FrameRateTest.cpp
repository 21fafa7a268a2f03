#include "app/FrameRate.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FrameRateTest, CountsTheFramesOfTheLastSecond) {
    FrameRate rate;
    const uint32_t start = 0xFFFFFE00u; // the clock wraps at 2^32 within this play
    rate.Reset(start);
    EXPECT_LT(rate.TenthsPerSecond(start), 0);
    rate.Shown(start);
    EXPECT_LT(rate.TenthsPerSecond(start + 10), 0); // one frame is no rate
    // Ten frames a second, 100 ms apart.
    for (uint32_t t = 100; t <= 3000; t += 100)
        rate.Shown(start + t);
    EXPECT_EQ(rate.TenthsPerSecond(start + 3000), 100);
    // Early on, the rate of the intervals so far, not a burst of frames over a short time.
    FrameRate early;
    early.Reset(start);
    for (uint32_t t = 0; t <= 200; t += 100)
        early.Shown(start + t);
    EXPECT_EQ(early.TenthsPerSecond(start + 200), 100);
    // The play slows to four frames a second: a second later only those count.
    for (uint32_t t = 3250; t <= 4000; t += 250)
        rate.Shown(start + t);
    EXPECT_EQ(rate.TenthsPerSecond(start + 4000), 40);
    // A play that stalls: nothing in the last second.
    EXPECT_EQ(rate.TenthsPerSecond(start + 9000), 0);
    // A steady 25 a second whose frames come a millisecond early or late reads 25, not the 26 of
    // them that a jitter can put inside one second.
    FrameRate steady;
    steady.Reset(0);
    for (uint32_t k = 0; k <= 50; ++k)
        steady.Shown(40 * k + (k == 25 ? 1 : 0)); // frame 25 a millisecond late, inside the second
    const int32_t tenths = steady.TenthsPerSecond(2000);
    EXPECT_GE(tenths, 249);
    EXPECT_LE(tenths, 251);
}

TEST(FrameRateTest, MoreFramesThanTheRecordHoldsGiveTheRateOfThoseItHolds) {
    FrameRate rate;
    rate.Reset(0);
    // 10,000 frames in 500 ms, then a second later the last 8192 of them at 20 kHz.
    for (uint32_t i = 0; i < 10000; ++i)
        rate.Shown(1000 + i / 20);
    EXPECT_EQ(rate.TenthsPerSecond(1000 + 9999 / 20),
              (FrameRate::maxFrames - 1) * 10000 / ((9999 / 20) - ((10000 - 8192) / 20)));
}

} // namespace
