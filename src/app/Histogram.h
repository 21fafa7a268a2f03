#pragma once

#include <cstdint>
#include <vector>

// The counts of a frame's raw samples, for the histogram pane and the auto window.
//
// A frame of one byte a sample has 256 bins, one of two bytes a sample (most significant first,
// as they stand in the file) 65536: a bin for every value, whatever the file's maximum, so that a
// sample above it is counted where it lies and the caller decides what it means. Counting replaces
// what was counted before. Minimum, Maximum and Mean are of the samples counted; with none counted
// all three are 0.
class Histogram {
public:
    Histogram() = default;

    // Counts count samples of one byte each.
    void CountBytes(const uint8_t* samples, uint32_t count);
    // Counts count samples of two bytes each, most significant first.
    void CountSamples(const uint8_t* samples, uint32_t count);

    // 256 or 65536 after a count, 0 before any.
    uint32_t BinCount() const { return static_cast<uint32_t>(mBins.size()); }
    // The samples of value v; 0 for a value past the last bin.
    uint32_t CountOf(uint32_t value) const { return value < mBins.size() ? mBins[value] : 0; }
    uint64_t Total() const { return mTotal; }
    uint32_t Minimum() const { return mMinimum; }
    uint32_t Maximum() const { return mMaximum; }
    double Mean() const { return mMean; }

    // The counts of values 0..maximum in binCount bins of equal width, for drawing: value v falls
    // in bin v * binCount / (maximum + 1), so every bin takes the same number of values give or
    // take one. Values above maximum are left out. binCount 0 gives nothing.
    std::vector<uint64_t> Binned(uint32_t binCount, uint32_t maximum) const;

    // The darkest and brightest values left once clipTenThousandths / 10000 of the samples are cut
    // off at each end (35 for 0.35 %): low is the least value whose count from the bottom up passes
    // the cut, high the greatest whose count from the top down does. False when nothing is counted.
    bool ClippedRange(uint32_t clipTenThousandths, uint32_t* low, uint32_t* high) const;

private:
    // Minimum, maximum and mean from the bins.
    void Summarise();

    std::vector<uint32_t> mBins;
    uint64_t mTotal = 0;
    uint32_t mMinimum = 0;
    uint32_t mMaximum = 0;
    double mMean = 0.0;
};
