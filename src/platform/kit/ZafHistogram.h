#pragma once

// The kit's histogram pane: the counts of a picture's samples as bars, for any window that shows
// pictures. The program gives it the counts already binned (one bar a bin, left to right from the
// lowest value), the bins of the range shown on screen (marked by two lines, the bins outside it
// shaded) and a summary for assistive technology; each setter repaints. The counts are drawn on a
// linear scale or a logarithmic one (log(1 + count), so that a few values beside a large peak can
// be seen); a click on the pane switches between them, as SetLogCounts does.
//
// To assistive technology it is an image named by SetAccessibleName ("Histogram") whose
// description is the summary ("minimum 12, maximum 240, mean 101.5").

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <string>
#include <vector>

class ZafHistogram : public ZafWindowObject {
public:
    ZafHistogram(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafHistogram() override;

    void SetCounts(std::vector<uint64_t> bins);
    const std::vector<uint64_t>& Counts() const { return mBins; }
    // The first and last bin of the range shown; -1 for none.
    void SetMarks(int32_t low, int32_t high);
    int32_t MarkLow() const { return mMarkLow; }
    int32_t MarkHigh() const { return mMarkHigh; }
    void SetLogCounts(bool log);
    bool LogCounts() const { return mLog; }
    void SetSummary(const std::string& summary);
    const std::string& Summary() const { return mSummary; }

    // The bar's height in pixels for a count, on the scale chosen, in a pane of height pixels.
    int32_t BarHeight(uint64_t count, int32_t height) const;

private:
    std::vector<uint64_t> mBins;
    uint64_t mLargest = 0;
    int32_t mMarkLow = -1;
    int32_t mMarkHigh = -1;
    bool mLog = false;
    std::string mSummary;
};
