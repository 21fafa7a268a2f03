#pragma once

#include "util/CUtilStr.h"

#include <cstdint>
#include <vector>

class CBitmap;

// The images of one file, by their position: what a play shows when its series name names a file
// of several images (clip -> clip.PGM) rather than numbered files. Closed until Open. Image k
// (from 1) starts where image k - 1 ends, so the first read of an image reads the ones before it
// that were never read; where each starts is kept, so a step back reads one image only.
class ImageCursor {
public:
    // The file is the series name + ".PGM"; no image of it is known yet.
    void Open(const CUtilStr& seriesName);
    void Close();
    bool IsOpen() const { return mOpen; }
    // The file's name (series name + ".PGM").
    const CUtilStr& Path() const { return mPath; }
    // Reads image k into image; false when there is no such image or it (or one before it) cannot
    // be read, with image's failure saying why.
    bool Read(int32_t k, CBitmap& image);

private:
    CUtilStr mPath;
    bool mOpen = false;
    // mStarts[k - 1]: where image k starts; the last entry is where the last known image ends.
    std::vector<int32_t> mStarts;
};
