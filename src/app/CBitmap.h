#pragma once

#include "app/Contrast.h"
#include "app/PixelBlock.h"
#include "app/SampleScale.h"
#include "platform/win32/Gdi.h"
#include "util/CUtilStr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class PgmFile;
class FileSpec;
class Histogram;

// Why the last ReadPGM failed, in the words a user reads (PgmFailureText); None after a read that
// succeeded.
enum class PgmFailure : uint8_t {
    None,
    NotFound,     // no file of that name (or a folder on the way is missing)
    CannotOpen,   // there, but it cannot be opened: no right to read it, not a regular file
    NotGraymap,   // the first word is neither P5 nor P2
    ShortHeader,  // the file ends inside its header
    BadHeader,    // a header number does not fit in a signed 32-bit number (above 2147483647)
    TooDeep,      // the maximum is above 65535: more than two bytes a sample
    TooLarge,     // a negative side, a side above maxSide or more than maxPixels pixels
    Short,        // the file ends before its last row (or, in a plain file, its last sample)
    ReadFailed,   // the system refused a read
    NoMemory,     // the pixels (or their display bitmap) cannot be had
    NoMaximum,    // the maximum is 0 or negative
    AboveMaximum, // a sample is larger than the file's maximum
    NotANumber,   // a word of a plain raster is not a decimal number
};

// "not found", "the file ends before its last row", ...: a phrase that follows the file's name.
const char* PgmFailureText(PgmFailure failure);

// One grayscale frame read from a PGM file, binary ("P5") or plain ("P2"): its samples and its
// display grays, owned here and nowhere else.
//
// ReadPGM either loads the whole image or leaves it empty (no pixels, all sizes 0); it never keeps
// the previous picture on failure. The header is the magic word, the width, the height and the
// maximum, each number a decimal word that may follow "#" comment lines (in an 8-bit binary file
// the words are read as CUtilStr::GetValue reads them, as they always were). A read fails for
// anything but a complete header and a full raster: another magic word, a header number that does
// not fit in a signed 32-bit number, a plain or deep header word that is not a decimal number, a
// negative width or height, a side above maxSide or more than maxPixels pixels, a raster beyond the
// end of the file (all found before any pixel memory is taken), a maximum outside 1..65535, a
// raster that ends early, a sample above the maximum in a file of two bytes a sample or in a plain
// one, a plain word that is not a decimal number, or pixels that cannot be allocated. Bytes after
// the raster never matter.
//
// A binary file with a maximum up to 255 has one byte a sample, exactly one delimiter byte after
// the maximum, and its bytes are the intensities as they stand, 0 black, 255 white: the maximum is
// kept but never scales them. Above 255 a sample takes two bytes, most significant first; the raw
// samples are kept (Samples, SampleAt) and the grays are made from them under the contrast chosen
// (ContrastMode; scaled by the maximum unless told otherwise). A plain file holds its samples as
// decimal words of any length between any run of blanks, tabs and line ends (comment lines too),
// and is read through the stream's buffer, never whole; its samples then become grays by the same
// rule as a binary file's of that maximum.
//
// The grays live in the display bitmap itself, a gray section (CreateDIBSection) whose rows the
// reader writes directly: an 8-bit raster is read from the file straight into it, and deep
// samples are scaled straight into it, so a frame is never copied on its way to the screen. Its
// rows are GrayStride() bytes apart (the width rounded up to 4). Every ReadPGM deletes the bitmap
// first and makes a new one for the picture it reads (the section's memory is recycled, so this
// costs no allocation from frame to frame). A viewer that must keep its picture on screen while
// the next one is read, and after a read that fails, reads into another CBitmap and shows that
// one once it is read. GetBitmap hands the bitmap out without giving it away; ReleaseBitmap
// deletes the handle handed out (the grays move into a new one, which the next GetBitmap hands
// out).
//
// The contrast choice applies to one-byte frames too (ContrastMode), and costs them no pass over
// their pixels: the bytes read straight into the bitmap stay the file's (for the readout and a
// save), and the window is a table of 256 display indices in front of the bitmap's colour table,
// so that the expand onto the screen reads the colour of each byte's index. Only a stretch that
// needs the frame's own range reads its bytes once more. The colour map of the choice is the
// bitmap's colour table the same way: the pixels stay a byte each, and a deep frame's grays are
// the map's indices.
//
// A file may hold several images one after the other: ReadPGM reads the first, and the form with
// a start position reads the image whose header begins there and says where the next one would
// begin. No message is shown here; failures are results.
class CBitmap {
public:
    // The largest picture taken: 2^27 pixels (16384 x 8192, or 11585 x 11585), which cost a byte
    // each (the gray held in the bitmap, expanded to the screen's 32-bit pixels only where it is
    // painted), 128 MiB, and 3 with two bytes a sample (the raw sample kept beside it), 384 MiB;
    // and no side longer than the 32767 pixels a window system can place.
    static constexpr int32_t maxSide = 32767;
    static constexpr int64_t maxPixels = int64_t{1} << 27;

    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Reads the file's first image; true when it was read.
    bool ReadPGM(FileSpec* spec);
    // The same for the image whose header begins at byte start; on success *next (when not null)
    // is where the image after it would begin, or -1 past the 2 GiB a position can name.
    bool ReadPGM(FileSpec* spec, int32_t start, int32_t* next);
    // The display bitmap, which stays this image's; null when none can be made (no memory for
    // it). An empty image gives an empty bitmap of its size. Valid until the next ReadPGM,
    // ReleaseBitmap, Empty or the destructor.
    win32::HBITMAP GetBitmap();
    // Releases the bitmap and the pixels' memory: the image is empty, as after a failed read.
    void Empty();
    void ReleaseBitmap();

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    uint32_t PixelCount() const { return mPixelCount; }
    int32_t MaxValue() const { return mMaxValue; }
    // Why the last ReadPGM failed; None when it succeeded (or none ran).
    PgmFailure Failure() const { return mFailure; }
    // The display grays, one byte a pixel, rows from the top GrayStride() bytes apart; null when
    // the image has no pixels.
    const uint8_t* Grays() const { return mPixelCount > 0 ? mGrays : nullptr; }
    int32_t GrayStride() const { return mStride; }
    // The raw samples when the maximum is above 255, two bytes a pixel, most significant first;
    // empty otherwise (the grays are then the samples, under any contrast).
    const CUtilStr& Samples() const { return mSamples; }
    // The file's own raster, the samples or the grays: its first row, and in *rowBytes the
    // distance between rows. Null when the image has no pixels.
    const uint8_t* RawSamples(std::size_t* rowBytes) const;
    // Counts the raw samples of the picture into histogram (256 or 65536 bins).
    void CountSamples(Histogram* histogram) const;
    // The range of raw samples spread over the display indices 0..255 for this picture (0..255
    // for a one-byte picture under the default).
    SampleRange ShownRange() const { return mShown; }
    // The raw sample (0..maximum) at column x and row y, both from 0; -1 outside the picture.
    int32_t SampleAt(int32_t x, int32_t y) const;

    // The contrast of the frames read from now on; it also forgets the range StretchHeld keeps.
    void SetContrast(ContrastMode mode);
    ContrastMode Contrast() const { return mContrast->mode; }
    // The next deep frame's range is the one StretchHeld keeps (a play starts).
    void ForgetHeldRange() { mContrast->held = {}; }
    // Takes the contrast from choice, which the caller keeps alive and may share between images;
    // null goes back to the image's own.
    void ShareContrast(ContrastChoice* choice) { mContrast = choice != nullptr ? choice : &mOwn; }
    // Takes a copy of choice as the image's own, for a read on another thread (a shared choice
    // may change meanwhile); Contrast choice read back after it (a held range it found).
    void UseContrast(const ContrastChoice& choice) {
        mOwn = choice;
        mContrast = &mOwn;
    }
    const ContrastChoice& ContrastInUse() const { return *mContrast; }
    // A read that another thread may call off through *cancel (PgmFile::SetCancel); null: none.
    void SetCancel(const std::atomic<bool>* cancel) { mCancel = cancel; }
    // Makes the grays again from the samples under the contrast now chosen, in the same bitmap;
    // false (nothing changed) when the image has no two-byte samples.
    bool Remap();
    // Gives the bitmap the colour table of the map now chosen (ContrastChoice::map) and, for a
    // one-byte picture, of the range it is shown with, in place;
    // false when it has none or the table cannot be set.
    bool Recolour();

private:
    // ReadPGM's work; std::bad_alloc leaves it for ReadPGM to turn into a failed read.
    bool Load(FileSpec* spec, int32_t start, int32_t* next);
    // The raster after the header; None when it was read whole.
    PgmFailure ReadBinary(PgmFile& file, int32_t width, int32_t height, uint32_t sampleBytes);
    PgmFailure ReadPlain(PgmFile& file, int32_t width, int32_t height, int32_t maxValue);
    // A bitmap of width x height for the grays, the one held when it is that size; the file is
    // first asked whether it holds the raster's last byte (at last) when memory must be taken.
    PgmFailure PrepareGrays(PgmFile& file, int32_t width, int32_t height, int64_t last);
    // A new bitmap of width x height for the grays, in place of the one held; false (none held)
    // when it cannot be made.
    bool MakeGrays(int32_t width, int32_t height);
    // The grays from mSamples under the contrast; AboveMaximum when a sample exceeds it.
    PgmFailure MapSamples(int32_t width, int32_t height, int32_t maxValue);
    // The range a one-byte picture is shown with under the contrast, and the bitmap's colour
    // table that shows it; false when the table cannot be set.
    bool MapBytes(int32_t width, int32_t height);
    void DeleteGrays();
    void Clear();
    // Clears the image and records why: every failed read ends here.
    bool Fail(PgmFailure failure);

    PixelBlock mSamples;
    win32::HBITMAP mBitmap = nullptr;
    uint8_t* mGrays = nullptr; // the bitmap's pixels
    int32_t mStride = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mPixelCount = 0;
    int32_t mMaxValue = 0;
    PgmFailure mFailure = PgmFailure::None;
    SampleRange mShown;
    ContrastChoice mOwn;
    ContrastChoice* mContrast = &mOwn;
    const std::atomic<bool>* mCancel = nullptr;
};
