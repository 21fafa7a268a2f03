#include "app/SampleWindow.h"
#include "app/Histogram.h"
#include "app/SampleScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The rule written another way: the nearest index to (s - low) * 255 / span, halves up, held in
// 0..255. Doubles hold these quotients exactly enough: a half is exact, and anything else lies at
// least 1 / (2 * 65535) from one.
int Expected(uint32_t s, SampleWindow w) {
    const double t = (static_cast<double>(s) - w.low) * 255.0 / (w.high - w.low);
    const double index = std::floor(t + 0.5);
    return index < 0 ? 0 : index > 255 ? 255 : static_cast<int>(index);
}

// Every 16-bit value once, most significant byte first, then seven more so that the sixteen-sample
// loop leaves a tail.
std::vector<uint8_t> AllSamples() {
    std::vector<uint8_t> bytes;
    for (uint32_t v = 0; v < 65536 + 7; ++v) {
        const uint32_t s = v < 65536 ? v : (v * 7919) & 0xFFFF;
        bytes.push_back(static_cast<uint8_t>(s >> 8));
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
    }
    return bytes;
}

TEST(SampleWindow, RuleRoundsToNearestAndIsBlackBelowAndWhiteAbove) {
    const SampleWindow w{10, 20};
    const struct {
        uint32_t sample;
        int index;
    } cases[] = {{0, 0}, {9, 0}, {10, 0}, {11, 26}, {15, 128}, {19, 230}, {20, 255}, {65535, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(WindowIndex(c.sample, w), c.index) << c.sample;
    // A half rounds up: span 2, one step in is 127.5.
    EXPECT_EQ(WindowIndex(1, {0, 2}), 128);
}

TEST(SampleWindow, TableKeepsTheRuleForEveryByteUnderSeveralWindows) {
    const SampleWindow windows[] = {{0, 255}, {0, 1},   {254, 255}, {100, 101}, {40, 200},
                                    {0, 100}, {17, 18}, {3, 250},   {127, 129}};
    std::vector<uint8_t> bytes(256 + 5);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37);
    for (const SampleWindow& w : windows) {
        uint8_t table[256];
        MakeWindowTable(w, table);
        std::vector<uint8_t> out(bytes.size());
        LookUpBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), table, out.data());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(out[i], WindowIndex(bytes[i], w)) << w.low << ".." << w.high;
            ASSERT_EQ(out[i], Expected(bytes[i], w)) << w.low << ".." << w.high;
        }
    }
}

// Windows of every road: the full range, spans about each road's bounds (the narrow road's shift
// boundary at 1021 and its end at 32768), width 1 at both ends, the cameras' 0..4095 and 0..1023,
// and a spread of others.
std::vector<SampleWindow> SweepWindows() {
    std::vector<SampleWindow> windows = {{0, 65535},   {0, 1},     {65534, 65535}, {30000, 30001},
                                         {0, 4095},    {0, 1023},  {0, 32767},     {0, 32768},
                                         {1, 32770},   {0, 32769}, {500, 1520},    {500, 1521},
                                         {500, 1522},  {0, 65534}, {1, 65535},     {100, 40100},
                                         {4000, 4095}, {0, 2},     {12345, 12348}};
    uint32_t seed = 12345;
    for (int k = 0; k < 120; ++k) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t a = (seed >> 8) & 0xFFFF;
        seed = seed * 1103515245u + 12345u;
        // Spans of every size, small ones as often as large ones.
        const uint32_t span = 1 + ((seed >> 8) & 0xFFFF) % (1u << (1 + k % 16));
        const uint32_t low = a > 0xFFFF - span ? 0xFFFF - span : a;
        windows.push_back({low, low + span});
    }
    return windows;
}

TEST(SampleWindow, VectorisedPassKeepsTheRuleForEverySampleUnderManyWindows) {
    const std::vector<uint8_t> samples = AllSamples();
    const auto count = static_cast<uint32_t>(samples.size() / 2);
    std::vector<uint8_t> out(count);
    for (const win32::PixelRoad road : win32::PixelRoads()) {
        for (const SampleWindow& w : SweepWindows()) {
            ASSERT_TRUE(WindowSamples(samples.data(), count, w, 65535, out.data(), road));
            for (uint32_t i = 0; i < count; ++i) {
                const std::size_t at = std::size_t{2} * i;
                const uint32_t s = uint32_t{samples[at]} << 8 | samples[at + 1];
                ASSERT_EQ(out[i], WindowIndex(s, w))
                    << "sample " << s << " in " << w.low << ".." << w.high << " road "
                    << static_cast<int>(road);
            }
        }
    }
    for (const SampleWindow& w : SweepWindows())
        for (uint32_t s = 0; s < 65536; s += 97)
            ASSERT_EQ(WindowIndex(s, w), Expected(s, w)) << s << " in " << w.low << ".." << w.high;
}

TEST(SampleWindow, WholeRangeShowsAFrameAsTheScaleByItsMaximumDoes) {
    for (const uint32_t maximum : {65535u, 4095u, 1023u, 1000u, 256u}) {
        std::vector<uint8_t> samples;
        for (uint32_t v = 0; v <= maximum + 20; ++v) {
            const uint32_t s = v <= maximum ? v : (v * 31) % (maximum + 1);
            samples.push_back(static_cast<uint8_t>(s >> 8));
            samples.push_back(static_cast<uint8_t>(s));
        }
        const auto count = static_cast<uint32_t>(samples.size() / 2);
        std::vector<uint8_t> windowed(count);
        std::vector<uint8_t> scaled(count);
        ASSERT_TRUE(WindowSamples(samples.data(), count, {0, maximum}, maximum, windowed.data()));
        ASSERT_TRUE(ScaleByMaximum(samples.data(), count, maximum, scaled.data()));
        EXPECT_EQ(windowed, scaled) << maximum;
    }
}

TEST(SampleWindow, SampleAboveTheMaximumFailsWhereverItLies) {
    // 150 samples: blocks of sixteen (and of sixty-four on the wide road) and a tail.
    constexpr std::size_t count = 150;
    for (const win32::PixelRoad road : win32::PixelRoads()) {
        for (const std::size_t at :
             {std::size_t{0}, std::size_t{17}, std::size_t{63}, std::size_t{64}, std::size_t{127},
              std::size_t{130}, std::size_t{149}}) {
            std::vector<uint8_t> samples(2 * count, 0);
            for (std::size_t i = 0; i < count; ++i)
                samples[2 * i + 1] = static_cast<uint8_t>(i);
            samples[2 * at] = 0x10; // 4096 and a little more: above 4095
            std::vector<uint8_t> out(count);
            const auto n = static_cast<uint32_t>(count);
            EXPECT_FALSE(WindowSamples(samples.data(), n, {0, 100}, 4095, out.data(), road)) << at;
            EXPECT_FALSE(WindowSamples(samples.data(), n, {0, 4095}, 4095, out.data(), road)) << at;
            // The same samples are fine for a file whose maximum allows them; above the window is
            // white, no fault.
            EXPECT_TRUE(WindowSamples(samples.data(), n, {0, 100}, 65535, out.data(), road)) << at;
            EXPECT_EQ(out[at], 255);
            samples[2 * at] = 0x0F; // 3840 and a little more: within
            EXPECT_TRUE(WindowSamples(samples.data(), n, {0, 100}, 4095, out.data(), road)) << at;
        }
    }
}

TEST(SampleWindow, LevelAndWidthGoBothWaysAndFitTheRange) {
    for (const SampleWindow w : {SampleWindow{0, 1}, SampleWindow{0, 4095}, SampleWindow{7, 12},
                                 SampleWindow{100, 65535}}) {
        const SampleWindow back = WindowOfLevel(LevelOfWindow(w), 65535);
        EXPECT_EQ(back.low, w.low);
        EXPECT_EQ(back.high, w.high);
    }
    const struct {
        WindowLevel in;
        uint32_t maximum;
        SampleWindow out;
    } cases[] = {
        {{2048, 4096}, 4095, {0, 4095}},   // too wide: narrowed to the range
        {{4090, 100}, 4095, {3995, 4095}}, // passes the top: moved down
        {{10, 100}, 4095, {0, 100}},       // passes the bottom: moved up
        {{300, 0}, 4095, {300, 301}},      // no width: one
        {{255, 1}, 255, {254, 255}},
    };
    for (const auto& c : cases) {
        const SampleWindow w = WindowOfLevel(c.in, c.maximum);
        EXPECT_EQ(w.low, c.out.low) << c.in.level << "/" << c.in.width;
        EXPECT_EQ(w.high, c.out.high) << c.in.level << "/" << c.in.width;
        EXPECT_TRUE(IsSoundWindow(w, c.maximum));
    }
    EXPECT_FALSE(IsSoundWindow({5, 5}, 255));
    EXPECT_FALSE(IsSoundWindow({0, 256}, 255));
}

TEST(SampleWindow, DragAcrossWidensAndDownRaisesTheLevel) {
    const SampleWindow start{1000, 3000}; // level 2000, width 2000
    const struct {
        int32_t dx;
        int32_t dy;
        uint32_t maximum;
        SampleWindow out;
    } cases[] = {
        {0, 0, 65535, {1000, 3000}},     {8, 0, 65535, {488, 3512}}, // 8 px of 512 is 1024 wider
        {-8, 0, 65535, {1512, 2488}},   // narrower about the same level
        {0, 8, 65535, {2024, 4024}},    // down: the level rises by 1024
        {0, -8, 65535, {0, 2000}},      // up: the level falls, held at the bottom
        {-600, 0, 65535, {2000, 2001}}, // narrowed to one value
        {600, 0, 65535, {0, 65535}},    // widened to the whole range
        {0, 8, 4095, {1064, 3064}},     // the same hand movement is 64 on a 12-bit frame
        {0, 100000, 4095, {2095, 4095}},
    };
    for (const auto& c : cases) {
        const SampleWindow w = DragWindow(start, c.dx, c.dy, c.maximum);
        EXPECT_EQ(w.low, c.out.low) << c.dx << "," << c.dy << " max " << c.maximum;
        EXPECT_EQ(w.high, c.out.high) << c.dx << "," << c.dy << " max " << c.maximum;
    }
    // On an 8-bit frame a value every other pixel.
    const SampleWindow byteStart{50, 150};
    EXPECT_EQ(DragWindow(byteStart, 2, 0, 255).high - DragWindow(byteStart, 2, 0, 255).low, 101u);
    // Half a value a pixel rounds away from zero both ways, so a drag of one pixel either way
    // moves the same amount.
    EXPECT_EQ(DragWindow(byteStart, 0, 1, 255).low, 51u);
    EXPECT_EQ(DragWindow(byteStart, 0, -1, 255).low, 49u);
}

// 10000 samples from 1000 to 2000 and `outliers` at 0 and at 65535 each.
Histogram WithOutliers(uint32_t outliers) {
    std::vector<uint8_t> samples;
    auto put = [&samples](uint32_t s) {
        samples.push_back(static_cast<uint8_t>(s >> 8));
        samples.push_back(static_cast<uint8_t>(s));
    };
    for (uint32_t i = 0; i < 10000 - 2 * outliers; ++i)
        put(1000 + i % 1001);
    for (uint32_t i = 0; i < outliers; ++i) {
        put(0);
        put(65535);
    }
    Histogram h;
    h.CountSamples(samples.data(), static_cast<uint32_t>(samples.size() / 2));
    return h;
}

TEST(SampleWindow, AutoWindowCutsAThreeAndAHalfPerMilleTailAtEachEnd) {
    // 35 of 10000 is the cut: 35 outliers at each end go, 36 stay.
    SampleWindow w = AutoWindow(WithOutliers(35), 65535);
    EXPECT_EQ(w.low, 1000u);
    EXPECT_EQ(w.high, 2000u);
    w = AutoWindow(WithOutliers(36), 65535);
    EXPECT_EQ(w.low, 0u);
    EXPECT_EQ(w.high, 65535u);

    // A flat frame has a window one value wide at its value, inside the range.
    const uint8_t flat[] = {0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF};
    Histogram h;
    h.CountSamples(flat, 3);
    w = AutoWindow(h, 4095);
    EXPECT_EQ(w.low, 4094u);
    EXPECT_EQ(w.high, 4095u);
    const uint8_t dark[] = {0, 0};
    h.CountBytes(dark, 2);
    w = AutoWindow(h, 255);
    EXPECT_EQ(w.low, 0u);
    EXPECT_EQ(w.high, 1u);
    w = AutoWindow(Histogram(), 1023);
    EXPECT_EQ(w.low, 0u);
    EXPECT_EQ(w.high, 1023u);
}

} // namespace
