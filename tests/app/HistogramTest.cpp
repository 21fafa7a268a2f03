#include "app/Histogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

TEST(Histogram, BytesAreCountedWithTheirTail) {
    // Eleven bytes: two words of four and a tail of three.
    const uint8_t bytes[] = {5, 5, 5, 200, 0, 5, 255, 7, 7, 255, 5};
    Histogram h;
    h.CountBytes(bytes, sizeof bytes);
    EXPECT_EQ(h.BinCount(), 256u);
    EXPECT_EQ(h.Total(), 11u);
    EXPECT_EQ(h.CountOf(5), 5u);
    EXPECT_EQ(h.CountOf(7), 2u);
    EXPECT_EQ(h.CountOf(255), 2u);
    EXPECT_EQ(h.CountOf(0), 1u);
    EXPECT_EQ(h.CountOf(1), 0u);
    EXPECT_EQ(h.Minimum(), 0u);
    EXPECT_EQ(h.Maximum(), 255u);
    EXPECT_DOUBLE_EQ(h.Mean(), (5.0 * 5 + 200 + 0 + 255 * 2 + 7 * 2) / 11);
}

TEST(Histogram, TwoByteSamplesAreCountedMostSignificantFirst) {
    // Five samples (an odd count leaves one after the pairs): 258, 258, 65535, 1, 40000.
    const uint8_t samples[] = {1, 2, 1, 2, 0xFF, 0xFF, 0, 1, 0x9C, 0x40};
    Histogram h;
    h.CountSamples(samples, 5);
    EXPECT_EQ(h.BinCount(), 65536u);
    EXPECT_EQ(h.CountOf(258), 2u);
    EXPECT_EQ(h.CountOf(513), 0u);
    EXPECT_EQ(h.CountOf(65535), 1u);
    EXPECT_EQ(h.CountOf(40000), 1u);
    EXPECT_EQ(h.Minimum(), 1u);
    EXPECT_EQ(h.Maximum(), 65535u);
    EXPECT_DOUBLE_EQ(h.Mean(), (258.0 * 2 + 65535 + 1 + 40000) / 5);
    // A new count replaces the old one.
    h.CountBytes(samples, 2);
    EXPECT_EQ(h.BinCount(), 256u);
    EXPECT_EQ(h.Total(), 2u);
    EXPECT_EQ(h.Maximum(), 2u);
}

TEST(Histogram, NothingCountedHasNoRange) {
    Histogram h;
    h.CountSamples(nullptr, 0);
    EXPECT_EQ(h.Total(), 0u);
    EXPECT_EQ(h.Minimum(), 0u);
    EXPECT_EQ(h.Maximum(), 0u);
    EXPECT_EQ(h.Mean(), 0.0);
    uint32_t low = 9;
    uint32_t high = 9;
    EXPECT_FALSE(h.ClippedRange(35, &low, &high));
}

TEST(Histogram, BinnedViewSplitsTheRangeEvenlyAndLeavesOutWhatLiesAbove) {
    std::vector<uint8_t> samples;
    for (uint32_t s = 0; s <= 4100; ++s) { // every value of 0..4095 once, and five above
        samples.push_back(static_cast<uint8_t>(s >> 8));
        samples.push_back(static_cast<uint8_t>(s));
    }
    Histogram h;
    h.CountSamples(samples.data(), static_cast<uint32_t>(samples.size() / 2));
    const std::vector<uint64_t> bins = h.Binned(16, 4095);
    ASSERT_EQ(bins.size(), 16u);
    for (const uint64_t b : bins)
        EXPECT_EQ(b, 256u);
    // 1000 bins over 4096 values: 4 or 5 each, every value in one.
    const std::vector<uint64_t> uneven = h.Binned(1000, 4095);
    EXPECT_EQ(std::accumulate(uneven.begin(), uneven.end(), uint64_t{0}), 4096u);
    for (const uint64_t b : uneven)
        EXPECT_TRUE(b == 4 || b == 5) << b;
    EXPECT_TRUE(h.Binned(0, 4095).empty());
}

TEST(Histogram, ClippedRangeWithNoCutIsTheDarkestAndBrightest) {
    const uint8_t bytes[] = {9, 30, 30, 30, 200};
    Histogram h;
    h.CountBytes(bytes, sizeof bytes);
    uint32_t low = 0;
    uint32_t high = 0;
    ASSERT_TRUE(h.ClippedRange(0, &low, &high));
    EXPECT_EQ(low, 9u);
    EXPECT_EQ(high, 200u);
    // A cut of a fifth takes the one sample at each end.
    ASSERT_TRUE(h.ClippedRange(2000, &low, &high));
    EXPECT_EQ(low, 30u);
    EXPECT_EQ(high, 30u);
}

} // namespace
