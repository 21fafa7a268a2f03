#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

class CBitmap;

// The images of one file read one after the other: what a play shows when its series name names a
// file of several images (clip -> clip.PGM) rather than numbered files. Closed until Open; each
// ReadNext reads the image that follows the last one read, and the first read that fails (no
// image left, or a bad one) closes the cursor.
class ImageCursor {
public:
    // The file is the series name + ".PGM"; its first image is the next one read.
    void Open(const CUtilStr& seriesName);
    void Close() { mNext = -1; }
    bool IsOpen() const { return mNext >= 0; }
    // The file's name (series name + ".PGM").
    const CUtilStr& Path() const { return mPath; }
    // Reads the next image into image; false (the cursor closed) when it cannot be read.
    bool ReadNext(CBitmap& image);

private:
    CUtilStr mPath;
    int32_t mNext = -1;
};
