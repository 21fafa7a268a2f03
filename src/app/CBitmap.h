#pragma once

#include "app/PixelBlock.h"
#include "platform/win32/Gdi.h"
#include "util/CUtilStr.h"

#include <cstdint>

class FileSpec;

// One 8-bit grayscale image read from a binary PGM file ("P5"), and the display bitmap made from
// it.
//
// ReadPGM either loads the whole image or leaves it empty (no pixels, all sizes 0); it never keeps
// the previous picture on failure. A read fails for anything but a complete P5 header and a full
// raster: another magic word, a negative width or height, a pixel count beyond 32 bits or beyond
// what is left of the file (found before any pixel memory is taken), a maximum above 255 (two bytes
// per sample), or a raster that ends early. The bytes are the intensities as they stand, 0 black,
// 255 white; the maximum value is kept but never scales them.
//
// The display bitmap belongs to the image: GetBitmap makes it once per read, and the next ReadPGM,
// ReleaseBitmap or the destructor deletes it, unless DetachBitmap has handed it to the caller, who
// then deletes it with DeleteObject. No message is shown here; failures are results.
class CBitmap {
public:
    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Releases the display bitmap, then reads the file; true when the image was read.
    bool ReadPGM(FileSpec* spec);
    // The display bitmap, made from the pixels when none is cached; null when no bitmap can be made
    // (no display). Valid until the next ReadPGM, ReleaseBitmap or DetachBitmap.
    win32::HBITMAP GetBitmap();
    void ReleaseBitmap();
    // Hands the cached bitmap (null when none) to the caller, who owns it from then on.
    win32::HBITMAP DetachBitmap();

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    uint32_t PixelCount() const { return mPixelCount; }
    int32_t MaxValue() const { return mMaxValue; }
    const CUtilStr& Pixels() const { return mPixels; }

private:
    void Clear();

    PixelBlock mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mPixelCount = 0;
    int32_t mMaxValue = 0;
    win32::HBITMAP mBitmap = nullptr;
};
