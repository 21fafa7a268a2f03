#include "app/SampleWindow.h"

#include "app/Histogram.h"
#include "app/SampleScale.h"

#include <cassert>
#include <cstddef>

bool IsSoundWindow(SampleWindow window, uint32_t maximum) {
    return maximum >= 1 && maximum <= 0xFFFF && window.low < window.high && window.high <= maximum;
}

WindowLevel LevelOfWindow(SampleWindow window) {
    const uint32_t width = window.high - window.low;
    return {window.low + width / 2, width};
}

SampleWindow WindowOfLevel(WindowLevel levelWidth, uint32_t maximum) {
    assert(maximum >= 1 && "a file's maximum is at least 1");
    uint32_t width = levelWidth.width == 0 ? 1 : levelWidth.width;
    width = width > maximum ? maximum : width;
    const uint32_t half = width / 2;
    uint32_t low = levelWidth.level > half ? levelWidth.level - half : 0;
    low = low > maximum - width ? maximum - width : low;
    return {low, low + width};
}

uint8_t WindowIndex(uint32_t sample, SampleWindow window) {
    if (sample <= window.low)
        return 0;
    if (sample >= window.high)
        return 255;
    const uint32_t span = window.high - window.low;
    return static_cast<uint8_t>(((sample - window.low) * 255 + span / 2) / span);
}

void MakeWindowTable(SampleWindow window, uint8_t* table) {
    for (uint32_t v = 0; v < 256; ++v)
        table[v] = WindowIndex(v, window);
}

void LookUpBytes(const uint8_t* bytes, uint32_t count, const uint8_t* table, uint8_t* indices) {
    // Eight lookups a step with no dependence between them, so that their loads overlap.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (std::size_t k = 0; k < 8; ++k)
            indices[i + k] = table[bytes[i + k]];
    }
    for (; i < count; ++i)
        indices[i] = table[bytes[i]];
}

bool WindowSamples(const uint8_t* samples, uint32_t count, SampleWindow window, uint32_t maximum,
                   uint8_t* indices, win32::PixelRoad road) {
    assert(window.low < window.high && window.high <= 0xFFFF && "a window is at least one wide");
    // The whole range is the scale by the maximum, under the same rule and with the same check,
    // and SampleScale has a faster road for it than a window of any other span.
    if (window.low == 0 && window.high == maximum)
        return ScaleByMaximum(samples, count, maximum, indices, road);
    // Any other window is the scale over low..high with a sample above it held at white, no
    // fault: only one above the file's maximum is.
    return ScaleHeld(samples, count, {window.low, window.high}, indices, road) <= maximum;
}

namespace {

// delta * (maximum + 1) / 512, rounded to nearest with halves away from zero, so that a drag and
// the same drag back return to the start.
int64_t DragSteps(int32_t delta, uint32_t maximum) {
    const int64_t scaled = int64_t{delta} * (int64_t{maximum} + 1);
    return scaled >= 0 ? (scaled + 256) / 512 : -((-scaled + 256) / 512);
}

uint32_t Clamp(int64_t v, int64_t lowest, int64_t highest) {
    return static_cast<uint32_t>(v < lowest ? lowest : v > highest ? highest : v);
}

} // namespace

SampleWindow DragWindow(SampleWindow start, int32_t dx, int32_t dy, uint32_t maximum) {
    const WindowLevel from = LevelOfWindow(start);
    const int64_t width = int64_t{from.width} + DragSteps(dx, maximum);
    const int64_t level = int64_t{from.level} + DragSteps(dy, maximum);
    return WindowOfLevel({Clamp(level, 0, maximum), Clamp(width, 1, maximum)}, maximum);
}

SampleWindow AutoWindow(const Histogram& histogram, uint32_t maximum) {
    uint32_t low = 0;
    uint32_t high = maximum;
    if (!histogram.ClippedRange(35, &low, &high))
        return {0, maximum};
    high = high > maximum ? maximum : high;
    low = low > high ? high : low;
    if (low == high) {
        if (high < maximum)
            ++high;
        else
            --low;
    }
    return {low, high};
}
