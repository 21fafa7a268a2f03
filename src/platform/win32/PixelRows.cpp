#include "platform/win32/PixelRows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

namespace win32 {

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

#if defined(__SSE2__)
// Sixteen gray bytes as the sixteen pixels 0xFFvvvvvv, in four 16-byte quarters: eight shuffles,
// the bytes interleaved with themselves and with 0xFF, and then the two pairs with each other.
void SixteenPixels(__m128i v, __m128i (&quarters)[4]) {
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i vvLow = _mm_unpacklo_epi8(v, v); // v0 v0 v1 v1 ... v7 v7
    const __m128i vvHigh = _mm_unpackhi_epi8(v, v);
    const __m128i vaLow = _mm_unpacklo_epi8(v, alpha); // v0 FF v1 FF ... v7 FF
    const __m128i vaHigh = _mm_unpackhi_epi8(v, alpha);
    quarters[0] = _mm_unpacklo_epi16(vvLow, vaLow); // v0 v0 v0 FF v1 v1 v1 FF ...
    quarters[1] = _mm_unpackhi_epi16(vvLow, vaLow);
    quarters[2] = _mm_unpacklo_epi16(vvHigh, vaHigh);
    quarters[3] = _mm_unpackhi_epi16(vvHigh, vaHigh);
}
#endif

void LookUpPlain(const std::uint8_t* src, std::uint32_t* dst, std::size_t n,
                 const std::uint32_t* colours) {
    // Four at a time, so that the four loads of the table do not wait on one another's stores.
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t a = colours[src[i]];
        const std::uint32_t b = colours[src[i + 1]];
        const std::uint32_t c = colours[src[i + 2]];
        const std::uint32_t d = colours[src[i + 3]];
        dst[i] = a;
        dst[i + 1] = b;
        dst[i + 2] = c;
        dst[i + 3] = d;
    }
    for (; i < n; ++i)
        dst[i] = colours[src[i]];
}

#if defined(__x86_64__)
#define TV_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The masked forms of the permute and the broadcast are used with every element taken: GCC 12
// warns of the plain forms' undefined source.
constexpr __mmask64 allBytes = ~__mmask64{0};
constexpr __mmask16 allLanes = 0xFFFF;

// Pixel by pixel up to a 64-byte boundary of the destination (at most fifteen pixels), so that no
// wide store splits a cache line and streamed ones may be made; the count done.
template <typename Each> std::size_t UpToLine(const std::uint32_t* dst, std::size_t n, Each each) {
    std::size_t i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 63u) != 0; ++i)
        each(i);
    return i;
}

// Sixteen gray bytes, each lane of four pixels holding all of them, shuffled into the lane's
// pixels: byte 4q + c of lane L is gray 4L + q for c < 3 and zero (then 0xFF) for alpha.
constexpr std::array<std::uint8_t, 64> MakeGrayOrder() {
    std::array<std::uint8_t, 64> order{};
    for (std::size_t lane = 0; lane < 4; ++lane)
        for (std::size_t q = 0; q < 4; ++q)
            for (std::size_t c = 0; c < 4; ++c)
                order[16 * lane + 4 * q + c] =
                    c < 3 ? static_cast<std::uint8_t>(4 * lane + q) : 0x80;
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 64> grayOrder = MakeGrayOrder();

template <bool stream>
TV_WIDE_TARGET void ExpandGrayWide(const std::uint8_t* src, std::uint32_t* dst, std::size_t n) {
    std::size_t i = UpToLine(dst, n, [&](std::size_t k) { dst[k] = opaque | src[k] * 0x010101u; });
    const __m512i order = _mm512_load_si512(grayOrder.data());
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(opaque));
    for (; i + 16 <= n; i += 16) {
        const __m512i grays = _mm512_maskz_broadcast_i32x4(
            allLanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        const __m512i pixels = _mm512_or_si512(_mm512_shuffle_epi8(grays, order), alpha);
        if constexpr (stream)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + i), pixels);
        else
            _mm512_store_si512(dst + i, pixels);
    }
    for (; i < n; ++i)
        dst[i] = opaque | src[i] * 0x010101u;
}

// One plane's 256 entries as four registers of 64 bytes; the index's low seven bits pick within
// a pair of them, its top bit picks the pair.
struct Plane {
    __m512i low0, low1, high0, high1;
};

TV_WIDE_TARGET inline Plane LoadPlane(const std::uint8_t* plane) {
    return {_mm512_load_si512(plane), _mm512_load_si512(plane + 64), _mm512_load_si512(plane + 128),
            _mm512_load_si512(plane + 192)};
}

TV_WIDE_TARGET inline __m512i LookUpPlane(const Plane& p, __m512i indices, __mmask64 high) {
    const __m512i low = _mm512_permutex2var_epi8(p.low0, indices, p.low1);
    const __m512i upper = _mm512_permutex2var_epi8(p.high0, indices, p.high1);
    return _mm512_mask_blend_epi8(high, low, upper);
}

// The byte order the unpacks below want their input in: they interleave within 128-bit lanes,
// which leaves pixel 16j + 4k + m (j, k, m < 4) at place 16k + 4j + m. Taking the indices in that
// order first puts every pixel in its own place.
constexpr std::array<std::uint8_t, 64> MakeLaneOrder() {
    std::array<std::uint8_t, 64> order{};
    for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t j = 0; j < 4; ++j)
            for (std::size_t m = 0; m < 4; ++m)
                order[16 * k + 4 * j + m] = static_cast<std::uint8_t>(16 * j + 4 * k + m);
    return order;
}
alignas(64) constexpr std::array<std::uint8_t, 64> laneOrder = MakeLaneOrder();

// Sixty-four pixels a step: four planes looked up by two permutes each, then the four planes
// interleaved into pixels.
TV_WIDE_TARGET void LookUpWide(const std::uint8_t* src, std::uint32_t* dst, std::size_t n,
                               const std::uint8_t (*planes)[256], const std::uint32_t* colours) {
    std::size_t i = UpToLine(dst, n, [&](std::size_t k) { dst[k] = colours[src[k]]; });
    if (i + 64 <= n) {
        const Plane blue = LoadPlane(planes[0]);
        const Plane green = LoadPlane(planes[1]);
        const Plane red = LoadPlane(planes[2]);
        const Plane alpha = LoadPlane(planes[3]);
        const __m512i order = _mm512_load_si512(laneOrder.data());
        for (; i + 64 <= n; i += 64) {
            const __m512i indices = _mm512_maskz_permutexvar_epi8(
                allBytes, order, _mm512_loadu_si512(reinterpret_cast<const void*>(src + i)));
            const __mmask64 high = _mm512_movepi8_mask(indices);
            const __m512i b = LookUpPlane(blue, indices, high);
            const __m512i g = LookUpPlane(green, indices, high);
            const __m512i r = LookUpPlane(red, indices, high);
            const __m512i a = LookUpPlane(alpha, indices, high);
            const __m512i bgLow = _mm512_unpacklo_epi8(b, g);
            const __m512i bgHigh = _mm512_unpackhi_epi8(b, g);
            const __m512i raLow = _mm512_unpacklo_epi8(r, a);
            const __m512i raHigh = _mm512_unpackhi_epi8(r, a);
            auto* out = reinterpret_cast<__m512i*>(dst + i);
            _mm512_store_si512(out, _mm512_unpacklo_epi16(bgLow, raLow));
            _mm512_store_si512(out + 1, _mm512_unpackhi_epi16(bgLow, raLow));
            _mm512_store_si512(out + 2, _mm512_unpacklo_epi16(bgHigh, raHigh));
            _mm512_store_si512(out + 3, _mm512_unpackhi_epi16(bgHigh, raHigh));
        }
    }
    for (; i < n; ++i)
        dst[i] = colours[src[i]];
}

bool MachineIsWide() {
    static const bool wide = __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi");
    return wide;
}
#else
bool MachineIsWide() {
    return false;
}
#endif

// Sixteen pixels a step; streamed, from a 16-byte boundary of the destination (at most three
// pixels before it one by one), as non-temporal stores require.
template <bool stream>
void ExpandGrayPlain(const std::uint8_t* src, std::uint32_t* dst, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (stream)
        for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u) != 0; ++i)
            dst[i] = opaque | src[i] * 0x010101u;
    for (; i + 16 <= n; i += 16) {
        __m128i quarters[4];
        SixteenPixels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), quarters);
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        for (int k = 0; k < 4; ++k) {
            if constexpr (stream)
                _mm_stream_si128(out + k, quarters[k]);
            else
                _mm_storeu_si128(out + k, quarters[k]);
        }
    }
#endif
    for (; i < n; ++i)
        dst[i] = opaque | src[i] * 0x010101u;
}

} // namespace

bool HasPixelRoad(PixelRoad road) {
    return road == PixelRoad::Plain || MachineIsWide();
}

PixelRoad BestPixelRoad() {
    return MachineIsWide() ? PixelRoad::Wide : PixelRoad::Plain;
}

std::vector<PixelRoad> PixelRoads() {
    if (MachineIsWide())
        return {PixelRoad::Plain, PixelRoad::Wide};
    return {PixelRoad::Plain};
}

// The plain road is written with SSE2: GCC 12, which builds the program, leaves the plain loop
// scalar at -O2 (clang 14 vectorises it). Sixteen pixels take eight shuffles and four 16-byte
// stores; the wide road takes a broadcast, a shuffle and one 64-byte store.
void ExpandGray(const std::uint8_t* src, std::uint32_t* dst, std::size_t n, PixelRoad road) {
#if defined(__x86_64__)
    if (road == PixelRoad::Wide && MachineIsWide())
        return ExpandGrayWide<false>(src, dst, n);
#endif
    ExpandGrayPlain<false>(src, dst, n);
}

// Non-temporal stores, so that the old pixels of the destination are not first read in only to be
// overwritten, which a cache too small for the picture would do for every line of it.
void StreamGray(const std::uint8_t* src, std::uint32_t* dst, std::size_t n, PixelRoad road) {
#if defined(__x86_64__)
    if (road == PixelRoad::Wide && MachineIsWide())
        return ExpandGrayWide<true>(src, dst, n);
#endif
    ExpandGrayPlain<true>(src, dst, n);
}

void FenceStreams() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

PixelTable::PixelTable(const std::array<std::uint32_t, 256>& colours, PixelRoad road)
    : mPlanes{}, mColours(colours), mRoad(HasPixelRoad(road) ? road : PixelRoad::Plain) {
    if (mRoad == PixelRoad::Wide)
        for (std::size_t i = 0; i < colours.size(); ++i)
            for (std::size_t c = 0; c < 4; ++c)
                mPlanes[c][i] = static_cast<std::uint8_t>(colours[i] >> (8 * c));
}

void PixelTable::Expand(const std::uint8_t* src, std::uint32_t* dst, std::size_t n) const {
#if defined(__x86_64__)
    if (mRoad == PixelRoad::Wide)
        return LookUpWide(src, dst, n, mPlanes, mColours.data());
#endif
    LookUpPlain(src, dst, n, mColours.data());
}

} // namespace win32
