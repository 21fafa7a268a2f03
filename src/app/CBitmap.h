#pragma once

#include "app/PixelBlock.h"
#include "platform/win32/Gdi.h"
#include "util/CUtilStr.h"

#include <cstdint>
#include <vector>

class FileSpec;

// Why the last ReadPGM failed, in the words a user reads (PgmFailureText); None after a read that
// succeeded.
enum class PgmFailure : uint8_t {
    None,
    NotFound,    // no file of that name (or a folder on the way is missing)
    CannotOpen,  // there, but it cannot be opened: no right to read it, not a regular file
    NotGraymap,  // the first word is not P5
    ShortHeader, // the file ends inside its header
    BadHeader,   // a header word is not a number, or does not fit in a signed 32-bit number
    TooDeep,     // the maximum is outside 1..255
    TooLarge,    // a negative side, a side above maxSide or more than maxPixels pixels
    Short,       // the file ends before its last row
    ReadFailed,  // the system refused a read
    NoMemory,    // the pixels (or their display bitmap) cannot be had
};

// "not found", "the file ends before its last row", ...: a phrase that follows the file's name.
const char* PgmFailureText(PgmFailure failure);

// One 8-bit grayscale image read from a binary PGM file ("P5"), and the display bitmap made from
// it.
//
// ReadPGM either loads the whole image or leaves it empty (no pixels, all sizes 0); it never keeps
// the previous picture on failure. A read fails for anything but a complete P5 header and a full
// raster: another magic word, a header number that does not fit in 32 bits, a negative width or
// height, a side above maxSide or more than maxPixels pixels, a raster beyond the end of the file
// (all found before any pixel memory is taken), a maximum outside 1..255 (above it a sample takes
// two bytes), a raster that ends early, or pixels that cannot be allocated. Bytes after the raster
// never matter. The bytes are the intensities as they stand, 0 black, 255 white; the maximum value
// is kept but never scales them.
//
// The display bitmap belongs to the image: GetBitmap makes it once per read, and the next ReadPGM,
// ReleaseBitmap or the destructor deletes it, unless DetachBitmap has handed it to the caller, who
// then deletes it with DeleteObject. DrawInto writes the pixels into a bitmap of the same size that
// the caller keeps, so that the frames of a series can share one. No message is shown here;
// failures are results.
class CBitmap {
public:
    // The largest picture taken: 2^27 pixels (16384 x 8192, or 11585 x 11585), which cost 5 bytes
    // each once shown (the pixel byte and its 32-bit display pixel), 640 MiB in all; and no side
    // longer than the 32767 pixels a window system can place.
    static constexpr int32_t maxSide = 32767;
    static constexpr int64_t maxPixels = int64_t{1} << 27;

    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Releases the display bitmap, then reads the file; true when the image was read.
    bool ReadPGM(FileSpec* spec);
    // The display bitmap, made from the pixels when none is cached; null when no bitmap can be made
    // (no display, no memory for it). Valid until the next ReadPGM, ReleaseBitmap or DetachBitmap.
    win32::HBITMAP GetBitmap();
    // Writes the pixels into bitmap, which stays the caller's; false (bitmap unchanged) when it is
    // refused or not of this image's size.
    bool DrawInto(win32::HBITMAP bitmap) const;
    // Releases the bitmap and the pixels' memory: the image is empty, as after a failed read.
    void Empty();
    void ReleaseBitmap();
    // Hands the cached bitmap (null when none) to the caller, who owns it from then on.
    win32::HBITMAP DetachBitmap();

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    uint32_t PixelCount() const { return mPixelCount; }
    int32_t MaxValue() const { return mMaxValue; }
    // Why the last ReadPGM failed; None when it succeeded (or none ran).
    PgmFailure Failure() const { return mFailure; }
    const CUtilStr& Pixels() const { return mPixels; }

private:
    // ReadPGM's work; std::bad_alloc leaves it for ReadPGM to turn into a failed read.
    bool Load(FileSpec* spec);
    void Clear();
    // Clears the image and records why: every failed read ends here.
    bool Fail(PgmFailure failure);
    // The pixels as the scan lines of one bulk transfer (rows padded to 4 bytes): the pixel block
    // itself when the width is a multiple of 4, otherwise a copy in mScanLines.
    const uint8_t* ScanLines() const;

    PixelBlock mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mPixelCount = 0;
    int32_t mMaxValue = 0;
    win32::HBITMAP mBitmap = nullptr;
    PgmFailure mFailure = PgmFailure::None;
    // The padded copy of the last frame of a width that is not a multiple of 4; kept, so that the
    // frames of a series take no memory each.
    mutable std::vector<uint8_t> mScanLines;
};
