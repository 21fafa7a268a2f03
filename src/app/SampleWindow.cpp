#include "app/SampleWindow.h"

#include "app/Histogram.h"
#include "app/SampleScale.h"

#include <cassert>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

uint32_t SampleOf(const uint8_t* samples, std::size_t i) {
    return uint32_t{samples[2 * i]} << 8 | samples[2 * i + 1];
}

// Samples from..count-1 one at a time; the brightest of them and of `brightest`.
uint32_t WindowEach(const uint8_t* samples, std::size_t from, uint32_t count, SampleWindow window,
                    uint8_t* indices, uint32_t brightest) {
    for (std::size_t i = from; i < count; ++i) {
        const uint32_t sample = SampleOf(samples, i);
        brightest = sample > brightest ? sample : brightest;
        indices[i] = WindowIndex(sample, window);
    }
    return brightest;
}

} // namespace

#if defined(__SSE2__)

namespace {

// The roads below are SampleScale's, for a window: a sample is held inside the window (which
// gives 0 below it and 255 above it under the rule), and the file's maximum is checked apart from
// the window, since a sample above the window is no fault. Each road is exact for every sample
// held in its window; the tests go through every value of many windows.

__m128i LoadSamples(const uint8_t* at) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_slli_epi16(raw, 8), _mm_srli_epi16(raw, 8));
}

__m128i Lanes(uint32_t v) {
    return _mm_set1_epi16(static_cast<int16_t>(v));
}

// held = min(max(s - low, 0), span) in unsigned 16-bit lanes.
__m128i Hold(__m128i values, __m128i low, __m128i span) {
    const __m128i held = _mm_subs_epu16(values, low);
    return _mm_sub_epi16(held, _mm_subs_epu16(held, span));
}

// The window 0..65535: (s * 255 + 32767) / 65535 is (s * 255 + 32895) >> 16 for every 16-bit s,
// the high half of the product plus the carry out of its low half.
__m128i IndexFull(__m128i values) {
    const __m128i flip = Lanes(0x8000);
    const __m128i low = _mm_mullo_epi16(values, Lanes(255));
    const __m128i high = _mm_mulhi_epu16(values, Lanes(255));
    const __m128i sum = _mm_add_epi16(low, Lanes(32895));
    // An unsigned sum below its addend wrapped: the carry, all ones (-1) where it is.
    const __m128i carry = _mm_cmplt_epi16(_mm_xor_si128(sum, flip), _mm_xor_si128(low, flip));
    return _mm_sub_epi16(high, carry);
}

// A span of at most 32768 in 16-bit lanes, without a division. Held samples and the span are
// shifted left until the span lies in 1021..32768 (the quotient stays); then, in quarters of an
// index, the high half of held * floor(255 * 2^18 / span) plus floor(4 * half / span) falls short
// of the exact quotient by less than three quarters and never passes it, so one quarter more and
// the floor give the index or one more. The remainder 255 * held + half - guess * span then lies
// in -span..span - 1, which a signed 16-bit lane holds whole: where it is negative the index is
// one less than the guess.
struct Narrow {
    __m128i low;
    __m128i span;
    __m128i shift;
    __m128i factor;
    __m128i quarters;
    __m128i half;
    __m128i shifted;
};

Narrow MakeNarrow(SampleWindow window) {
    const uint32_t span = window.high - window.low;
    int shift = 0;
    while ((span << shift) < 1021)
        ++shift;
    const uint32_t shifted = span << shift;
    return {Lanes(window.low),
            Lanes(span),
            _mm_cvtsi32_si128(shift),
            Lanes((255u << 18) / shifted),
            Lanes(4 * (span / 2) / span + 4),
            Lanes((span / 2) << shift),
            Lanes(shifted)};
}

__m128i IndexNarrow(__m128i values, const Narrow& k) {
    const __m128i held = _mm_sll_epi16(Hold(values, k.low, k.span), k.shift);
    const __m128i guess =
        _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(held, k.factor), k.quarters), 2);
    const __m128i numerator = _mm_add_epi16(_mm_mullo_epi16(held, Lanes(255)), k.half);
    const __m128i remainder = _mm_sub_epi16(numerator, _mm_mullo_epi16(guess, k.shifted));
    return _mm_add_epi16(guess, _mm_srai_epi16(remainder, 15));
}

// Any span, in 32-bit lanes through floats: every number stays below 2^24, so a float holds it
// exactly; only the quotient from the reciprocal can be one off, and the exact remainder mends it.
struct Wide {
    __m128i low;
    __m128i spanLanes;
    __m128 span;
    __m128 reciprocal;
    __m128 half;
};

Wide MakeWide(SampleWindow window) {
    const uint32_t span = window.high - window.low;
    const uint32_t half = span / 2; // the rule's rounding, a whole number
    return {Lanes(window.low), Lanes(span), _mm_set1_ps(static_cast<float>(span)),
            _mm_set1_ps(1.0F / static_cast<float>(span)), _mm_set1_ps(static_cast<float>(half))};
}

__m128i DivideFour(__m128i held, const Wide& k) {
    const __m128 numerator =
        _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(held), _mm_set1_ps(255.0F)), k.half);
    __m128i quotient = _mm_cvttps_epi32(_mm_mul_ps(numerator, k.reciprocal));
    const __m128 remainder = _mm_sub_ps(numerator, _mm_mul_ps(_mm_cvtepi32_ps(quotient), k.span));
    quotient = _mm_sub_epi32(quotient, _mm_castps_si128(_mm_cmpge_ps(remainder, k.span)));
    return _mm_add_epi32(quotient, _mm_castps_si128(_mm_cmplt_ps(remainder, _mm_setzero_ps())));
}

__m128i IndexWide(__m128i values, const Wide& k) {
    const __m128i held = Hold(values, k.low, k.spanLanes);
    const __m128i zero = _mm_setzero_si128();
    return _mm_packs_epi32(DivideFour(_mm_unpacklo_epi16(held, zero), k),
                           DivideFour(_mm_unpackhi_epi16(held, zero), k));
}

// Sixteen samples a step while sixteen are left, each eight through index; with track, the
// brightest kept in highest (lanes with their top bits flipped, for the signed comparison).
// Returns where it stopped, for the tail.
template <bool track, typename Index>
std::size_t IndexBlocks(const uint8_t* samples, std::size_t count, uint8_t* indices,
                        __m128i& highest, Index index) {
    const __m128i flip = Lanes(0x8000);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = LoadSamples(samples + 2 * i);
        const __m128i second = LoadSamples(samples + 2 * i + 16);
        if constexpr (track) {
            highest = _mm_max_epi16(highest, _mm_xor_si128(first, flip));
            highest = _mm_max_epi16(highest, _mm_xor_si128(second, flip));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + i),
                         _mm_packus_epi16(index(first), index(second)));
    }
    return i;
}

uint32_t Brightest(__m128i flipped) {
    alignas(16) uint16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), _mm_xor_si128(flipped, Lanes(0x8000)));
    uint32_t brightest = 0;
    for (const uint16_t h : highs)
        brightest = h > brightest ? h : brightest;
    return brightest;
}

template <typename Index>
bool IndexAll(const uint8_t* samples, uint32_t count, SampleWindow window, uint32_t maximum,
              uint8_t* indices, Index index) {
    __m128i highest = Lanes(0x8000);
    std::size_t i = 0;
    // No two-byte sample lies above 65535: such a file's samples are not looked at for it.
    if (maximum >= 0xFFFF)
        i = IndexBlocks<false>(samples, count, indices, highest, index);
    else
        i = IndexBlocks<true>(samples, count, indices, highest, index);
    return WindowEach(samples, i, count, window, indices, Brightest(highest)) <= maximum;
}

} // namespace

bool WindowSamples(const uint8_t* samples, uint32_t count, SampleWindow window, uint32_t maximum,
                   uint8_t* indices, win32::PixelRoad road) {
    assert(window.low < window.high && window.high <= 0xFFFF && "a window is at least one wide");
    // The whole range is the scale by the maximum, under the same rule and with the same check,
    // and SampleScale has a faster road for it than a window of any other span.
    if (window.low == 0 && window.high == maximum)
        return ScaleByMaximum(samples, count, maximum, indices);
    const uint32_t span = window.high - window.low;
    if (span == 0xFFFF)
        return IndexAll(samples, count, window, maximum, indices, IndexFull);
    if (span <= 0x8000) {
        // The window's rule is the scale's over low..high, so the wide road is the scale's.
        uint32_t brightest = 0;
        const std::size_t done =
            road == win32::PixelRoad::Wide
                ? ScaleNarrowWide(samples, count, {window.low, window.high}, indices, &brightest)
                : 0;
        if (done > 0)
            return WindowEach(samples, done, count, window, indices, brightest) <= maximum;
        const Narrow narrow = MakeNarrow(window);
        return IndexAll(samples, count, window, maximum, indices,
                        [&narrow](__m128i v) { return IndexNarrow(v, narrow); });
    }
    const Wide wide = MakeWide(window);
    return IndexAll(samples, count, window, maximum, indices,
                    [&wide](__m128i v) { return IndexWide(v, wide); });
}

#else

bool WindowSamples(const uint8_t* samples, uint32_t count, SampleWindow window, uint32_t maximum,
                   uint8_t* indices, win32::PixelRoad) {
    assert(window.low < window.high && window.high <= 0xFFFF && "a window is at least one wide");
    return WindowEach(samples, 0, count, window, indices, 0) <= maximum;
}

#endif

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
