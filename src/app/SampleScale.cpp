#include "app/SampleScale.h"

#include <cassert>
#include <cstddef>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t SampleOf(const uint8_t* samples, std::size_t i) {
    return uint32_t{samples[2 * i]} << 8 | samples[2 * i + 1];
}

// Samples from..count-1 one at a time, as the tail of the vectorised loops and without SSE2.
void WidenRange(SampleRange& range, const uint8_t* samples, std::size_t from, uint32_t count) {
    for (std::size_t i = from; i < count; ++i) {
        const uint32_t s = SampleOf(samples, i);
        range.low = s < range.low ? s : range.low;
        range.high = s > range.high ? s : range.high;
    }
}

// Scales samples from..count-1 one at a time; the brightest of them and of `brightest`.
uint32_t ScaleEach(const uint8_t* samples, std::size_t from, uint32_t count, SampleRange range,
                   uint8_t* grays, uint32_t brightest) {
    for (std::size_t i = from; i < count; ++i) {
        const uint32_t sample = SampleOf(samples, i);
        brightest = sample > brightest ? sample : brightest;
        grays[i] = ScaleSample(sample, range);
    }
    return brightest;
}

} // namespace

uint8_t ScaleSample(uint32_t sample, SampleRange range) {
    const uint32_t span = range.high - range.low;
    const uint32_t held = sample < range.low          ? 0
                          : sample - range.low < span ? sample - range.low
                                                      : span;
    return static_cast<uint8_t>((held * 255 + span / 2) / span);
}

#if defined(__SSE2__)

namespace {

// A maximum's scale as one multiplication: the gray of a sample s is (s * factor + add) >> (16 +
// shift) for every s up to the maximum, which 16-bit lanes work out as the high half of s * factor,
// the carry of its low half and add's, and a shift. Such constants are not there for every maximum
// (a small maximum needs a factor above 16 bits, and some need more precision than 32-bit products
// give); the search says so, and those take another road.
struct MultiplyForm {
    uint32_t factor = 0;
    uint32_t add = 0;
    uint32_t shift = 0;
};

// Tries the factors nearest 255 * 2^k / maximum, the most precise k first; for each, the adds that
// keep every sample's gray form an interval, found exactly by going through all the samples.
bool FindMultiplyForm(uint32_t maximum, MultiplyForm* form) {
    const uint64_t d = maximum;
    for (uint32_t k = 24; k >= 16; --k) {
        const uint64_t scaled = uint64_t{255} << k;
        for (const uint64_t factor : {(scaled + d - 1) / d, scaled / d}) {
            if (factor == 0 || factor > 0xFFFF)
                continue;
            int64_t lowest = 0;              // the least add that gives every gray
            auto highest = int64_t{1} << 40; // and the most, before the search narrows it
            for (uint64_t s = 0; s <= d && lowest <= highest; ++s) {
                const auto gray = static_cast<int64_t>((s * 255 + d / 2) / d);
                const auto product = static_cast<int64_t>(s * factor);
                const int64_t from = (gray << k) - product;
                const int64_t to = ((gray + 1) << k) - product - 1;
                lowest = from > lowest ? from : lowest;
                highest = to < highest ? to : highest;
            }
            if (lowest <= highest) {
                *form = {static_cast<uint32_t>(factor), static_cast<uint32_t>(lowest), k - 16};
                return true;
            }
        }
    }
    return false;
}

// The last maximum looked at, since a series keeps its maximum from frame to frame.
struct KnownForm {
    uint32_t maximum = 0;
    bool found = false;
    MultiplyForm form;
};

bool MultiplyFormOf(uint32_t maximum, MultiplyForm* form) {
    thread_local KnownForm known;
    if (known.maximum != maximum) {
        known.found = FindMultiplyForm(maximum, &known.form);
        known.maximum = maximum;
    }
    *form = known.form;
    return known.found;
}

} // namespace

namespace {

// Eight samples from the file's byte order into 16-bit lanes.
__m128i LoadSamples(const uint8_t* at) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_or_si128(_mm_slli_epi16(raw, 8), _mm_srli_epi16(raw, 8));
}

// The division of the rule for four lanes. Every number in it stays below 2^24 (255 * 65535 plus
// half of 65535), so a float holds it exactly; only the quotient's estimate from the reciprocal can
// be one off, and the exact remainder puts that right.
__m128i DivideLanes(__m128i held, __m128 span, __m128 reciprocal, __m128 half) {
    const __m128 numerator =
        _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(held), _mm_set1_ps(255.0F)), half);
    __m128i quotient = _mm_cvttps_epi32(_mm_mul_ps(numerator, reciprocal));
    const __m128 remainder = _mm_sub_ps(numerator, _mm_mul_ps(_mm_cvtepi32_ps(quotient), span));
    // The comparisons give all ones (-1) where true.
    quotient = _mm_sub_epi32(quotient, _mm_castps_si128(_mm_cmpge_ps(remainder, span)));
    return _mm_add_epi32(quotient, _mm_castps_si128(_mm_cmplt_ps(remainder, _mm_setzero_ps())));
}

// Eight samples held in the range and divided: eight grays in 16-bit lanes.
__m128i ScaleEight(__m128i values, __m128i low, __m128i spanLanes, __m128 span, __m128 reciprocal,
                   __m128 half) {
    __m128i held = _mm_subs_epu16(values, low);
    held = _mm_sub_epi16(held, _mm_subs_epu16(held, spanLanes)); // min(held, span), unsigned
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = DivideLanes(_mm_unpacklo_epi16(held, zero), span, reciprocal, half);
    const __m128i second = DivideLanes(_mm_unpackhi_epi16(held, zero), span, reciprocal, half);
    return _mm_packs_epi32(first, second);
}

// A span of at most 32768, as the maxima of 10-, 12- and 14-bit cameras (1023, 4095, 16383) and
// most stretches have, in 16-bit lanes without a division. The samples and the span are first
// shifted left so that the span lies in 1021..32768 (the quotient does not change, the half span is
// shifted with them). Then, in quarters of a gray, the high half of held * factor with factor =
// floor(255 * 2^18 / span), plus floor(4 * half / span), falls short of the exact quotient by less
// than three quarters and never passes it: a quarter's floor is the gray or one less, and one
// quarter more makes it the gray or one more. The remainder 255 * held + half - guess * span then
// lies in -span..span - 1, which a signed 16-bit lane holds whole, so its low 16 bits are all of
// it; where it is negative the gray is one less than the guess.
struct NarrowScale {
    __m128i low;       // the range's low end
    __m128i spanLanes; // the span before the shift, to hold samples in the range
    __m128i shift;     // the left shift of held samples and of the span
    __m128i factor;    // floor(255 * 2^18 / shifted span)
    __m128i quarters;  // floor(4 * half / span), and one gray (four quarters) more
    __m128i half;      // half the span, shifted
    __m128i shifted;   // the shifted span
};

// The narrow road's numbers for a range, for the lanes of either width.
struct NarrowNumbers {
    uint32_t low;
    uint32_t span;
    int shift;
    uint32_t factor;
    uint32_t quarters;
    uint32_t half;
    uint32_t shifted;
};

NarrowNumbers MakeNarrowNumbers(SampleRange range) {
    const uint32_t span = range.high - range.low;
    const uint32_t half = span / 2;
    int shift = 0;
    while ((span << shift) < 1021)
        ++shift;
    const uint32_t shifted = span << shift;
    return {range.low,           span,          shift,  (255u << 18) / shifted,
            4 * half / span + 4, half << shift, shifted};
}

NarrowScale MakeNarrowScale(SampleRange range) {
    const NarrowNumbers n = MakeNarrowNumbers(range);
    const auto lanes = [](uint32_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); };
    return {lanes(n.low),    lanes(n.span),     _mm_cvtsi32_si128(n.shift),
            lanes(n.factor), lanes(n.quarters), lanes(n.half),
            lanes(n.shifted)};
}

__m128i ScaleEightNarrow(__m128i values, const NarrowScale& k) {
    __m128i held = _mm_subs_epu16(values, k.low);
    held = _mm_sub_epi16(held, _mm_subs_epu16(held, k.spanLanes)); // min(held, span), unsigned
    held = _mm_sll_epi16(held, k.shift);
    const __m128i guess =
        _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(held, k.factor), k.quarters), 2);
    const __m128i numerator = _mm_add_epi16(_mm_mullo_epi16(held, _mm_set1_epi16(255)), k.half);
    const __m128i remainder = _mm_sub_epi16(numerator, _mm_mullo_epi16(guess, k.shifted));
    // The sign of the remainder spread over its lane: -1 where negative.
    return _mm_add_epi16(guess, _mm_srai_epi16(remainder, 15));
}

struct MultiplyLanes {
    __m128i factor;
    __m128i addLow;        // add's low 16 bits
    __m128i addLowFlipped; // the same with the top bit flipped, for an unsigned comparison
    __m128i addHigh;       // add's high bits
    __m128i shift;
};

MultiplyLanes MakeMultiplyLanes(const MultiplyForm& form) {
    const auto lanes = [](uint32_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); };
    return {lanes(form.factor), lanes(form.add & 0xFFFF), lanes((form.add & 0xFFFF) ^ 0x8000),
            lanes(form.add >> 16), _mm_cvtsi32_si128(static_cast<int>(form.shift))};
}

// Eight samples no higher than the maximum; above it a lane's gray means nothing.
__m128i ScaleEightMultiply(__m128i values, const MultiplyLanes& k) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(values, k.factor), k.addLow);
    // The low half wrapped (an unsigned sum below its addend) where the carry is: all ones, -1.
    const __m128i carry = _mm_cmplt_epi16(
        _mm_xor_si128(sum, _mm_set1_epi16(static_cast<int16_t>(0x8000))), k.addLowFlipped);
    const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(values, k.factor), k.addHigh);
    return _mm_srl_epi16(_mm_sub_epi16(high, carry), k.shift);
}

// The full range 0..65535, the usual one, without a division: (s * 255 + 32767) / 65535 is
// (s * 255 + 32895) >> 16 for every 16-bit s (checked for each value by the tests), which is the
// high half of the product plus the carry out of its low half.
__m128i ScaleEightFull(__m128i values) {
    const __m128i factor = _mm_set1_epi16(255);
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i low = _mm_mullo_epi16(values, factor);
    const __m128i high = _mm_mulhi_epu16(values, factor);
    const __m128i sum = _mm_add_epi16(low, _mm_set1_epi16(static_cast<int16_t>(32895)));
    // The low half wrapped (an unsigned sum below its addend) where the carry is: all ones, -1.
    const __m128i carry = _mm_cmplt_epi16(_mm_xor_si128(sum, flip), _mm_xor_si128(low, flip));
    return _mm_sub_epi16(high, carry);
}

// Sixteen samples at a time from i while sixteen are left, each eight scaled into grays by scale;
// with track, the brightest kept in highest (lanes with their top bits flipped). Returns where it
// stopped, for the next road or the tail.
template <bool track, typename Scale>
std::size_t ScaleBlocks(const uint8_t* samples, std::size_t i, std::size_t count, uint8_t* grays,
                        __m128i& highest, Scale scale) {
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    for (; i + 16 <= count; i += 16) {
        const __m128i first = LoadSamples(samples + 2 * i);
        const __m128i second = LoadSamples(samples + 2 * i + 16);
        if constexpr (track) {
            highest = _mm_max_epi16(highest, _mm_xor_si128(first, flip));
            highest = _mm_max_epi16(highest, _mm_xor_si128(second, flip));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(grays + i),
                         _mm_packus_epi16(scale(first), scale(second)));
    }
    return i;
}

// The brightest of eight lanes kept with their top bits flipped.
uint32_t Brightest(__m128i flipped) {
    alignas(16) uint16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(highs),
                    _mm_xor_si128(flipped, _mm_set1_epi16(static_cast<int16_t>(0x8000))));
    uint32_t brightest = 0;
    for (const uint16_t h : highs)
        brightest = h > brightest ? h : brightest;
    return brightest;
}

} // namespace

#if defined(__x86_64__)

namespace {

#define TV_WIDE_TARGET __attribute__((target("avx512f,avx512bw")))

// The full and the narrow roads with 32 samples to a register, for machines with AVX-512: the same
// steps in the same 16-bit lanes, so the same grays.

TV_WIDE_TARGET inline __m512i WideLanes(uint32_t v) {
    return _mm512_set1_epi16(static_cast<int16_t>(v));
}

TV_WIDE_TARGET inline __m512i LoadWideSamples(const uint8_t* at) {
    const __m512i raw = _mm512_loadu_si512(at);
    return _mm512_or_si512(_mm512_slli_epi16(raw, 8), _mm512_srli_epi16(raw, 8));
}

struct WideFull {
    TV_WIDE_TARGET __m512i operator()(__m512i values) const {
        const __m512i low = _mm512_mullo_epi16(values, WideLanes(255));
        const __m512i high = _mm512_mulhi_epu16(values, WideLanes(255));
        const __m512i sum = _mm512_add_epi16(low, WideLanes(32895));
        // The low half wrapped where the sum is below its addend: one more there.
        const __mmask32 carry = _mm512_cmplt_epu16_mask(sum, low);
        return _mm512_mask_add_epi16(high, carry, high, WideLanes(1));
    }
};

struct WideNarrow {
    __m512i low;
    __m512i spanLanes;
    __m512i factor;
    __m512i quarters;
    __m512i half;
    __m512i shifted;
    __m128i shift;

    TV_WIDE_TARGET __m512i operator()(__m512i values) const {
        const __m512i above = _mm512_subs_epu16(values, low);
        const __m512i held =
            _mm512_sll_epi16(_mm512_sub_epi16(above, _mm512_subs_epu16(above, spanLanes)), shift);
        const __m512i guess =
            _mm512_srli_epi16(_mm512_add_epi16(_mm512_mulhi_epu16(held, factor), quarters), 2);
        const __m512i numerator = _mm512_add_epi16(_mm512_mullo_epi16(held, WideLanes(255)), half);
        const __m512i remainder = _mm512_sub_epi16(numerator, _mm512_mullo_epi16(guess, shifted));
        return _mm512_add_epi16(guess, _mm512_srai_epi16(remainder, 15));
    }
};

TV_WIDE_TARGET WideNarrow MakeWideNarrow(SampleRange range) {
    const NarrowNumbers n = MakeNarrowNumbers(range);
    return {WideLanes(n.low),          WideLanes(n.span), WideLanes(n.factor),
            WideLanes(n.quarters),     WideLanes(n.half), WideLanes(n.shifted),
            _mm_cvtsi32_si128(n.shift)};
}

// Sixty-four samples a step while sixty-four are left; with track, the brightest of them and of
// brightest. Returns where it stopped, for the next road.
template <bool track, typename Scale>
TV_WIDE_TARGET std::size_t ScaleWideBlocks(const uint8_t* samples, std::size_t count,
                                           uint8_t* grays, uint32_t& brightest,
                                           const Scale& scale) {
    // The pack works within 128-bit lanes: the first register's quarters are the even ones.
    const __m512i pairs = _mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0);
    __m512i highest = _mm512_setzero_si512();
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i first = LoadWideSamples(samples + 2 * i);
        const __m512i second = LoadWideSamples(samples + 2 * i + 64);
        if constexpr (track)
            highest = _mm512_max_epu16(highest, _mm512_max_epu16(first, second));
        const __m512i packed = _mm512_packus_epi16(scale(first), scale(second));
        // The masked form with every lane taken: GCC 12 warns of the plain one's undefined source.
        _mm512_storeu_si512(grays + i, _mm512_maskz_permutexvar_epi64(0xFF, pairs, packed));
    }
    if constexpr (track) {
        alignas(64) uint16_t highs[32];
        _mm512_store_si512(highs, highest);
        for (const uint16_t h : highs)
            brightest = h > brightest ? h : brightest;
    }
    return i;
}

TV_WIDE_TARGET std::size_t ScaleFullWide(const uint8_t* samples, std::size_t count,
                                         uint8_t* grays) {
    uint32_t brightest = 0;
    return ScaleWideBlocks<false>(samples, count, grays, brightest, WideFull{});
}

// A span of at most 32768; the brightest of the samples done and of brightest in brightest.
TV_WIDE_TARGET std::size_t ScaleNarrowWide(const uint8_t* samples, std::size_t count,
                                           SampleRange range, uint8_t* grays, uint32_t& brightest) {
    return ScaleWideBlocks<true>(samples, count, grays, brightest, MakeWideNarrow(range));
}

bool OnWideRoad(win32::PixelRoad road) {
    return road == win32::PixelRoad::Wide && win32::HasPixelRoad(road);
}

} // namespace

#else

namespace {

bool OnWideRoad(win32::PixelRoad) {
    return false;
}

std::size_t ScaleFullWide(const uint8_t*, std::size_t, uint8_t*) {
    return 0;
}

std::size_t ScaleNarrowWide(const uint8_t*, std::size_t, SampleRange, uint8_t*, uint32_t&) {
    return 0;
}

} // namespace

#endif

SampleRange FindSampleRange(const uint8_t* samples, uint32_t count) {
    if (count == 0)
        return {};
    // SSE2 compares 16-bit lanes as signed numbers: the flipped top bit orders unsigned ones.
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    __m128i lowest = _mm_set1_epi16(0x7FFF);
    __m128i highest = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_xor_si128(LoadSamples(samples + 2 * i), flip);
        lowest = _mm_min_epi16(lowest, v);
        highest = _mm_max_epi16(highest, v);
    }
    alignas(16) uint16_t lows[8];
    alignas(16) uint16_t highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), _mm_xor_si128(lowest, flip));
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), _mm_xor_si128(highest, flip));
    SampleRange range{0xFFFF, 0};
    if (i > 0) {
        for (int k = 0; k < 8; ++k) {
            range.low = lows[k] < range.low ? lows[k] : range.low;
            range.high = highs[k] > range.high ? highs[k] : range.high;
        }
    }
    WidenRange(range, samples, i, count);
    return range;
}

uint32_t ScaleHeld(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                   win32::PixelRoad road) {
    assert(range.low < range.high && range.high <= 0xFFFF && "a range of one value has no scale");
    const uint32_t spanValue = range.high - range.low;
    const __m128i low = _mm_set1_epi16(static_cast<int16_t>(range.low));
    const __m128i spanLanes = _mm_set1_epi16(static_cast<int16_t>(spanValue));
    const __m128 span = _mm_set1_ps(static_cast<float>(spanValue));
    const __m128 reciprocal = _mm_set1_ps(1.0F / static_cast<float>(spanValue));
    const uint32_t halfSpan = spanValue / 2; // rounds the rule's quotient to nearest
    const __m128 half = _mm_set1_ps(static_cast<float>(halfSpan));
    // The brightest so far, compared as signed lanes with the top bit flipped.
    __m128i highest = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    std::size_t i = 0;
    // The brightest seen on the wide road, before the roads below take the rest.
    uint32_t brightest = 0;
    const bool full = range.low == 0 && range.high == 0xFFFF;
    if (OnWideRoad(road) && full)
        i = ScaleFullWide(samples, count, grays);
    else if (OnWideRoad(road) && spanValue <= 0x8000)
        i = ScaleNarrowWide(samples, count, range, grays, brightest);
    // The full range: no sample can lie above it, and none is looked at for that.
    if (full)
        i = ScaleBlocks<false>(samples, i, count, grays, highest, ScaleEightFull);
    if (spanValue <= 0x8000) {
        const NarrowScale narrow = MakeNarrowScale(range);
        i = ScaleBlocks<true>(samples, i, count, grays, highest,
                              [&narrow](__m128i v) { return ScaleEightNarrow(v, narrow); });
    }
    i = ScaleBlocks<true>(samples, i, count, grays, highest, [&](__m128i v) {
        return ScaleEight(v, low, spanLanes, span, reciprocal, half);
    });
    const uint32_t seen = Brightest(highest);
    return ScaleEach(samples, i, count, range, grays, seen > brightest ? seen : brightest);
}

bool ScaleSamples(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                  win32::PixelRoad road) {
    return ScaleHeld(samples, count, range, grays, road) <= range.high;
}

bool ScaleByMaximum(const uint8_t* samples, uint32_t count, uint32_t maximum, uint8_t* grays,
                    win32::PixelRoad road) {
    const SampleRange range{0, maximum};
    // The wide road's full and narrow scales are faster than the multiply form's eight lanes.
    if (OnWideRoad(road) && (maximum == 0xFFFF || maximum <= 0x8000))
        return ScaleSamples(samples, count, range, grays, road);
    MultiplyForm form;
    if (maximum == 0xFFFF || !MultiplyFormOf(maximum, &form))
        return ScaleSamples(samples, count, range, grays, road);
    // The samples are only looked at for one above the maximum. Where there is one, its gray is
    // not the white it is held at, and the road that holds each sample goes over them again.
    __m128i highest = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const MultiplyLanes multiply = MakeMultiplyLanes(form);
    const std::size_t i =
        ScaleBlocks<true>(samples, 0, count, grays, highest,
                          [&multiply](__m128i v) { return ScaleEightMultiply(v, multiply); });
    if (Brightest(highest) > maximum)
        return ScaleSamples(samples, count, range, grays);
    return ScaleEach(samples, i, count, range, grays, 0) <= maximum;
}

#else

SampleRange FindSampleRange(const uint8_t* samples, uint32_t count) {
    if (count == 0)
        return {};
    SampleRange range{0xFFFF, 0};
    WidenRange(range, samples, 0, count);
    return range;
}

uint32_t ScaleHeld(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                   win32::PixelRoad) {
    assert(range.low < range.high && range.high <= 0xFFFF && "a range of one value has no scale");
    return ScaleEach(samples, 0, count, range, grays, 0);
}

bool ScaleSamples(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                  win32::PixelRoad road) {
    return ScaleHeld(samples, count, range, grays, road) <= range.high;
}

bool ScaleByMaximum(const uint8_t* samples, uint32_t count, uint32_t maximum, uint8_t* grays,
                    win32::PixelRoad) {
    return ScaleSamples(samples, count, {0, maximum}, grays);
}

#endif
