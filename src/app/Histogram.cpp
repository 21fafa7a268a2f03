#include "app/Histogram.h"

#include <array>
#include <cstddef>
#include <cstring>

void Histogram::CountBytes(const uint8_t* samples, uint32_t count) {
    // Four tables counted side by side: runs of equal bytes (a flat frame, a dark border) would
    // otherwise make each increment wait for the store of the one before it.
    std::array<std::array<uint32_t, 256>, 4> parts{};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t word;
        std::memcpy(&word, samples + i, 4);
        ++parts[0][word & 0xFF];
        ++parts[1][(word >> 8) & 0xFF];
        ++parts[2][(word >> 16) & 0xFF];
        ++parts[3][word >> 24];
    }
    for (; i < count; ++i)
        ++parts[0][samples[i]];
    mBins.assign(256, 0);
    for (std::size_t v = 0; v < 256; ++v)
        mBins[v] = parts[0][v] + parts[1][v] + parts[2][v] + parts[3][v];
    mTotal = count;
    Summarise();
}

void Histogram::CountSamples(const uint8_t* samples, uint32_t count) {
    mBins.assign(65536, 0);
    // Two tables, for the same reason as the bytes' four; more would no longer stay in the cache.
    std::vector<uint32_t> odd(65536, 0);
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const uint8_t* at = samples + 2 * i;
        ++mBins[uint32_t{at[0]} << 8 | at[1]];
        ++odd[uint32_t{at[2]} << 8 | at[3]];
    }
    for (; i < count; ++i)
        ++mBins[uint32_t{samples[2 * i]} << 8 | samples[2 * i + 1]];
    for (std::size_t v = 0; v < 65536; ++v)
        mBins[v] += odd[v];
    mTotal = count;
    Summarise();
}

void Histogram::Summarise() {
    mMinimum = 0;
    mMaximum = 0;
    mMean = 0.0;
    if (mTotal == 0)
        return;
    const auto bins = static_cast<uint32_t>(mBins.size());
    uint32_t v = 0;
    while (mBins[v] == 0)
        ++v;
    mMinimum = v;
    v = bins - 1;
    while (mBins[v] == 0)
        --v;
    mMaximum = v;
    uint64_t sum = 0;
    for (uint32_t k = mMinimum; k <= mMaximum; ++k)
        sum += uint64_t{mBins[k]} * k;
    mMean = static_cast<double>(sum) / static_cast<double>(mTotal);
}

std::vector<uint64_t> Histogram::Binned(uint32_t binCount, uint32_t maximum) const {
    std::vector<uint64_t> out(binCount, 0);
    if (binCount == 0)
        return out;
    const uint64_t values = uint64_t{maximum} + 1;
    for (uint32_t v = 0; v < mBins.size() && v <= maximum; ++v)
        out[static_cast<std::size_t>(v * uint64_t{binCount} / values)] += mBins[v];
    return out;
}

bool Histogram::ClippedRange(uint32_t clipTenThousandths, uint32_t* low, uint32_t* high) const {
    if (mTotal == 0)
        return false;
    const uint64_t cut = mTotal * clipTenThousandths / 10000;
    uint64_t below = 0;
    uint32_t v = mMinimum;
    while (below + mBins[v] <= cut && v < mMaximum)
        below += mBins[v++];
    *low = v;
    uint64_t above = 0;
    v = mMaximum;
    while (above + mBins[v] <= cut && v > mMinimum)
        above += mBins[v--];
    *high = v;
    if (*high < *low)
        *high = *low; // a cut of half or more meets itself in the middle
    return true;
}
