#include "app/SampleScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every 16-bit value once, most significant byte first, then a few more so that the vectorised
// loop leaves a tail.
std::vector<uint8_t> EverySample(uint32_t extra) {
    std::vector<uint8_t> bytes;
    for (uint32_t v = 0; v < 65536 + extra; ++v) {
        bytes.push_back(static_cast<uint8_t>((v & 0xFFFF) >> 8));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    return bytes;
}

} // namespace

TEST(SampleScale, VectorisedScaleKeepsTheRuleForEveryValue) {
    // The ends, common maxima, and spans where the reciprocal's estimate of a quotient is one too
    // small (61, 1000 + 82) or one too large (53872, 10 + 54143) for some sample.
    const SampleRange ranges[] = {{0, 65535}, {0, 256},     {0, 4095},     {0, 1},
                                  {0, 61},    {1000, 1082}, {0, 53872},    {10, 54153},
                                  {1, 65535}, {300, 301},   {12345, 54321}};
    for (const uint32_t extra : {0u, 7u, 15u}) {
        const std::vector<uint8_t> samples = EverySample(extra);
        const auto count = static_cast<uint32_t>(samples.size() / 2);
        std::vector<uint8_t> grays(count);
        for (const SampleRange& r : ranges) {
            // Every value is there: only the full range has none above it.
            EXPECT_EQ(ScaleSamples(samples.data(), count, r, grays.data()), r.high == 65535);
            int wrong = 0;
            for (uint32_t i = 0; i < count; ++i)
                wrong += grays[i] != ScaleSample(i & 0xFFFF, r);
            EXPECT_EQ(wrong, 0) << r.low << ".." << r.high << " with " << extra;
        }
    }
}

TEST(SampleScale, RuleRoundsToNearestAndHoldsTheRange) {
    const struct {
        uint32_t sample;
        SampleRange range;
        int gray;
    } cases[] = {
        {32768, {0, 65535}, 128}, // 127.5: halves up
        {32767, {0, 65535}, 127},  {65535, {0, 65535}, 255}, {128, {0, 256}, 128}, // 127.5
        {999, {1000, 2000}, 0},    // below the range: black
        {2001, {1000, 2000}, 255}, // above it: white
        {1500, {1000, 2000}, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleSample(c.sample, c.range), c.gray) << c.sample;
}

TEST(SampleScale, RangeIsTheDarkestAndBrightest) {
    const std::vector<uint8_t> all = EverySample(0);
    const SampleRange full = FindSampleRange(all.data(), 65536);
    EXPECT_EQ(full.low, 0u);
    EXPECT_EQ(full.high, 65535u);
    // The extremes in the vectorised part, in the tail, and a count below one vector.
    std::vector<uint8_t> some(42, 0x10); // 21 samples of 0x1010
    some[6] = 0x00;                      // 0x0010 at sample 3
    some[40] = 0xF0;                     // 0xF010 at the last, in the tail
    const SampleRange r = FindSampleRange(some.data(), 21);
    EXPECT_EQ(r.low, 0x0010u);
    EXPECT_EQ(r.high, 0xF010u);
    const SampleRange small = FindSampleRange(some.data(), 5);
    EXPECT_EQ(small.low, 0x0010u);
    EXPECT_EQ(small.high, 0x1010u);
    EXPECT_EQ(FindSampleRange(some.data(), 0).high, 0u);
    // The scale finds a sample above its range too, in its vectorised part or its tail.
    std::vector<uint8_t> grays(21);
    EXPECT_TRUE(ScaleSamples(some.data(), 21, {0, 0xF010}, grays.data()));
    EXPECT_FALSE(ScaleSamples(some.data(), 21, {0, 0xF00F}, grays.data())); // the tail's
    some[40] = 0x10;
    some[2] = 0xF1; // 0xF110 at sample 1, in the vectorised part
    EXPECT_TRUE(ScaleSamples(some.data(), 21, {0, 0xF110}, grays.data()));
    EXPECT_FALSE(ScaleSamples(some.data(), 21, {0, 0xF10F}, grays.data()));
}
