#include "app/SampleScale.h"

#include <gtest/gtest.h>

#include <cstddef>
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
    for (const win32::PixelRoad road : win32::PixelRoads()) {
        // Tails of each road's steps: 8 and 16 samples, and 64 on the wide road.
        for (const uint32_t extra : {0u, 7u, 15u, 63u}) {
            const std::vector<uint8_t> samples = EverySample(extra);
            const auto count = static_cast<uint32_t>(samples.size() / 2);
            std::vector<uint8_t> grays(count);
            for (const SampleRange& r : ranges) {
                // Every value is there: only the full range has none above it.
                EXPECT_EQ(ScaleSamples(samples.data(), count, r, grays.data(), road),
                          r.high == 65535);
                int wrong = 0;
                for (uint32_t i = 0; i < count; ++i)
                    wrong += grays[i] != ScaleSample(i & 0xFFFF, r);
                EXPECT_EQ(wrong, 0) << r.low << ".." << r.high << " with " << extra << " road "
                                    << static_cast<int>(road);
            }
        }
    }
}

TEST(SampleScale, ScaleByMaximumKeepsTheRuleAndFindsASampleAboveIt) {
    // Maxima with a multiply form of their own (2^n - 1, 256, 32768, 65534) and without (40000),
    // each with every sample up to it, and then with one above it in the vectorised part or the
    // tail.
    for (const win32::PixelRoad road : win32::PixelRoads()) {
        for (const uint32_t maximum :
             {256u, 1023u, 4095u, 16383u, 32767u, 32768u, 40000u, 65534u, 65535u}) {
            std::vector<uint8_t> bytes;
            for (uint32_t v = 0; v <= maximum; ++v) {
                bytes.push_back(static_cast<uint8_t>(v >> 8));
                bytes.push_back(static_cast<uint8_t>(v & 0xFF));
            }
            const auto count = static_cast<uint32_t>(bytes.size() / 2);
            std::vector<uint8_t> grays(count);
            ASSERT_TRUE(ScaleByMaximum(bytes.data(), count, maximum, grays.data(), road))
                << maximum;
            int wrong = 0;
            for (uint32_t i = 0; i < count; ++i)
                wrong += grays[i] != ScaleSample(i, {0, maximum});
            EXPECT_EQ(wrong, 0) << maximum;
            // No sample lies above 65535.
            if (maximum == 0xFFFF)
                continue;
            for (const uint32_t at : {5u, 64u, 127u, count - 1}) {
                std::vector<uint8_t> above = bytes;
                above[2 * std::size_t{at}] = static_cast<uint8_t>((maximum + 1) >> 8);
                above[2 * std::size_t{at} + 1] = static_cast<uint8_t>((maximum + 1) & 0xFF);
                EXPECT_FALSE(ScaleByMaximum(above.data(), count, maximum, grays.data(), road))
                    << maximum << " at " << at;
            }
        }
    }
}

namespace {

// Where a wrong gray of the range would show: each first sample of a gray and the one before it,
// the range's ends and samples outside it (held at black or white).
std::vector<uint32_t> GraySteps(SampleRange range) {
    const uint32_t low = range.low;
    const uint32_t span = range.high - range.low;
    std::vector<uint32_t> values;
    for (uint32_t gray = 1; gray <= 255; ++gray) {
        // The least held sample h with (h * 255 + span / 2) / span >= gray.
        const uint32_t first = (gray * span - span / 2 + 254) / 255;
        values.push_back(low + first);
        values.push_back(low + first - 1);
    }
    for (const uint32_t v : {low, low + 1, low + span, low + span - 1})
        values.push_back(v);
    if (low > 0)
        values.insert(values.end(), {low - 1, 0u, low + span + 1});
    return values;
}

} // namespace

TEST(SampleScale, NarrowSpansKeepTheRuleAtEveryStepOfGray) {
    // Spans up to 32768 take a guess and its remainder in 16-bit lanes: every such span at two
    // low ends, at its steps of gray.
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> grays;
    for (const win32::PixelRoad road : win32::PixelRoads()) {
        for (uint32_t span = 1; span <= 0x8000; ++span) {
            for (const uint32_t low : {0u, 0xFFFFu - span - 1}) {
                const SampleRange range{low, low + span};
                const std::vector<uint32_t> values = GraySteps(range);
                bytes.clear();
                for (const uint32_t v : values) {
                    bytes.push_back(static_cast<uint8_t>(v >> 8));
                    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
                }
                const auto count = static_cast<uint32_t>(values.size());
                grays.assign(count, 0);
                ScaleSamples(bytes.data(), count, range, grays.data(), road);
                int wrong = 0;
                for (uint32_t i = 0; i < count; ++i)
                    wrong += grays[i] != ScaleSample(values[i], range);
                ASSERT_EQ(wrong, 0)
                    << low << ".." << low + span << " road " << static_cast<int>(road);
            }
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
