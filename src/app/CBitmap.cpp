#include "app/CBitmap.h"

#include "io/CTvIFile.h"
#include "io/FileSpec.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Header words are read through the stream's buffer; larger pixel blocks go straight into the
// image.
constexpr uint16_t pgmFillSize = 5500;

// Whether the number that GetValue reads from word (the last run of digits before any point)
// fits in 32 bits. GetValue wraps a longer run, and a header whose width 4294967297 passed for 1
// would be a different picture from the one in the file.
bool NumberFits(const CUtilStr& word) {
    const char* p = word.GetCStr();
    uint32_t end = word.Length();
    for (uint32_t i = 0; i < word.Length(); ++i)
        if (p[i] == '.')
            end = i;
    uint32_t i = end;
    while (i > 0 && !(p[i - 1] >= '0' && p[i - 1] <= '9'))
        --i;
    const uint32_t last = i;
    while (i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9')
        --i;
    uint64_t value = 0;
    for (uint32_t k = i; k < last; ++k) {
        value = value * 10 + static_cast<uint64_t>(p[k] - '0');
        if (value > uint64_t{INT32_MAX})
            return false;
    }
    return true;
}

// Reads the next header number into *value, passing over comment words ("#" first) and the rest
// of their lines. False when the stream failed on the way, or the number does not fit (and then
// *failure says so).
bool ReadHeaderNumber(CTvIFile& file, CUtilStr& word, int32_t* value, PgmFailure* failure) {
    bool endedLine = file.GetToken(&word);
    while (file.NoErr() && word.Length() > 0 && word.GetChar(1) == '#') {
        if (!endedLine)
            file.SkipLine();
        endedLine = file.GetToken(&word);
    }
    if (!file.NoErr())
        return false;
    if (!NumberFits(word)) {
        *failure = PgmFailure::BadHeader;
        return false;
    }
    *value = word.GetValue(1);
    return true;
}

// What a stream's error state says of a failed read: the open, the end of the file, or the system.
PgmFailure StreamFailure(const CTvIFile& file, PgmFailure atEnd) {
    switch (file.GetErr()) {
    case kErrOpenFailed:
        // The system's numbers for a missing file and a missing folder on the way.
        return file.GetOSErr() == 2 || file.GetOSErr() == 3 ? PgmFailure::NotFound
                                                            : PgmFailure::CannotOpen;
    case kErrEndOfFile:
    case kErrEndOfStream:
        return atEnd;
    default:
        return PgmFailure::ReadFailed;
    }
}

// The colour table that makes each pixel byte its own gray: the byte is the intensity as it
// stands, whatever the file's maximum.
struct GrayInfo {
    win32::BITMAPINFOHEADER header;
    win32::RGBQUAD colors[256];
};

// The description of a width x height image of pixel bytes, rows from the top.
GrayInfo GrayImage(int32_t width, int32_t height) {
    static const GrayInfo ramp = [] {
        GrayInfo g{};
        g.header.biSize = sizeof g.header;
        g.header.biPlanes = 1;
        g.header.biBitCount = 8;
        g.header.biCompression = win32::BI_RGB;
        g.header.biClrUsed = 256;
        for (int v = 0; v < 256; ++v)
            g.colors[v] = {static_cast<win32::BYTE>(v), static_cast<win32::BYTE>(v),
                           static_cast<win32::BYTE>(v), 0};
        return g;
    }();
    GrayInfo info = ramp;
    info.header.biWidth = width;
    info.header.biHeight = -height; // the file's rows run from the top
    return info;
}

} // namespace

const char* PgmFailureText(PgmFailure failure) {
    switch (failure) {
    case PgmFailure::None:
        return "read";
    case PgmFailure::NotFound:
        return "not found";
    case PgmFailure::CannotOpen:
        return "cannot be opened";
    case PgmFailure::NotGraymap:
        return "not a binary (P5) graymap";
    case PgmFailure::ShortHeader:
        return "the file ends inside its header";
    case PgmFailure::BadHeader:
        return "a header number is not a number that fits";
    case PgmFailure::TooDeep:
        return "more than 8 bits a sample";
    case PgmFailure::TooLarge:
        return "too large to show";
    case PgmFailure::Short:
        return "the file ends before its last row";
    case PgmFailure::ReadFailed:
        return "the file cannot be read";
    case PgmFailure::NoMemory:
        return "not enough memory to show it";
    }
    return "cannot be read";
}

CBitmap::~CBitmap() {
    ReleaseBitmap();
}

void CBitmap::Clear() {
    mMaxValue = 0;
    mWidth = 0;
    mHeight = 0;
    mPixelCount = 0;
    mPixels.Wipe();
}

bool CBitmap::Fail(PgmFailure failure) {
    Clear();
    mFailure = failure;
    return false;
}

void CBitmap::Empty() {
    ReleaseBitmap();
    Clear();
    mPixels.Release();
    std::vector<uint8_t>().swap(mScanLines);
}

bool CBitmap::ReadPGM(FileSpec* spec) {
    try {
        return Load(spec);
    } catch (const std::bad_alloc&) {
        // A picture this process cannot hold (or a header word longer than memory) is a file that
        // cannot be read, not the end of the program; whatever block was taken goes back at once.
        mPixels.Release();
        return Fail(PgmFailure::NoMemory);
    }
}

bool CBitmap::Load(FileSpec* spec) {
    CTvIFile file(pgmFillSize);
    CUtilStr word;
    ReleaseBitmap();
    mFailure = PgmFailure::None;
    file.Open(spec);
    file.GetToken(&word);
    if (!file.NoErr())
        return Fail(StreamFailure(file, PgmFailure::ShortHeader));
    if (!(word.Length() == 2 && word.GetChar(1) == 'P' && word.GetChar(2) == '5'))
        return Fail(PgmFailure::NotGraymap);
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxValue = 0;
    PgmFailure failure = PgmFailure::None;
    if (!ReadHeaderNumber(file, word, &width, &failure) ||
        !ReadHeaderNumber(file, word, &height, &failure) ||
        !ReadHeaderNumber(file, word, &maxValue, &failure)) {
        return Fail(failure != PgmFailure::None ? failure
                                                : StreamFailure(file, PgmFailure::ShortHeader));
    }
    // Every check that bounds the pixel count comes before the block is sized, so that a short
    // file claiming a huge image fails without taking its memory.
    const int64_t count = int64_t{width} * height;
    if (width < 0 || height < 0 || width > maxSide || height > maxSide || count > maxPixels)
        return Fail(PgmFailure::TooLarge);
    if (maxValue < 1 || maxValue > 255)
        return Fail(PgmFailure::TooDeep);
    const auto pixelCount = static_cast<uint32_t>(count);
    // Only a block that must grow takes memory, so only then is the file asked whether it holds the
    // raster, by reading its last byte: one seek and a one-byte read, and unlike the file's length
    // it does not depend on the file ending within the stream's 32-bit positions (bytes after the
    // raster never matter). A raster that fits the block is read and then found short, if it is.
    if (pixelCount > 0 && !mPixels.Holds(pixelCount)) {
        const int64_t last = int64_t{file.Tell()} + pixelCount - 1;
        char lastByte = 0;
        int32_t one = 1;
        if (last > INT32_MAX)
            return Fail(PgmFailure::TooLarge); // beyond the stream's 32-bit positions
        file.FillBlock(static_cast<int32_t>(last), &lastByte, &one);
        if (!file.NoErr() || one != 1)
            return Fail(file.NoErr() ? PgmFailure::Short : StreamFailure(file, PgmFailure::Short));
    }
    mPixels.PrepareForRead(pixelCount);
    const uint32_t delivered = file.GetBlock(&mPixels, pixelCount);
    if (!file.NoErr() || delivered != pixelCount)
        return Fail(file.NoErr() ? PgmFailure::Short : StreamFailure(file, PgmFailure::Short));
    mWidth = width;
    mHeight = height;
    mPixelCount = pixelCount;
    mMaxValue = maxValue;
    return true;
}

const uint8_t* CBitmap::ScanLines() const {
    const auto* pixels = reinterpret_cast<const uint8_t*>(mPixels.GetCStr());
    const auto width = static_cast<std::size_t>(mWidth);
    const std::size_t line = (width + 3) & ~std::size_t{3};
    if (line == width)
        return pixels;
    // A transfer's scan lines are padded to 4 bytes and the file's rows are not. One pass over the
    // bytes lays them out as scan lines, so that any width goes in one transfer: a call per row
    // would check the description and build its colour table again for every row. The block is
    // kept for the next frame of the size.
    const std::size_t rows = static_cast<std::size_t>(mHeight);
    mScanLines.resize(line * rows);
    for (std::size_t y = 0; y < rows; ++y)
        std::memcpy(mScanLines.data() + y * line, pixels + y * width, width);
    return mScanLines.data();
}

bool CBitmap::DrawInto(win32::HBITMAP bitmap) const {
    win32::BITMAP info{};
    if (win32::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth != mWidth ||
        info.bmHeight != mHeight)
        return false;
    // With no pixels there is nothing to draw, however tall an empty column is.
    if (mPixelCount == 0)
        return true;
    assert(mPixels.Length() == mPixelCount &&
           uint64_t{static_cast<uint32_t>(mWidth)} * static_cast<uint32_t>(mHeight) ==
               mPixelCount &&
           "the pixels and the sizes are set together by ReadPGM");
    const GrayInfo gray = GrayImage(mWidth, mHeight);
    const uint8_t* lines = nullptr;
    try {
        lines = ScanLines();
    } catch (const std::bad_alloc&) {
        return false; // the bitmap is unchanged, as for any refusal
    }
    return win32::SetDIBits(nullptr, bitmap, 0, static_cast<uint32_t>(mHeight), lines,
                            reinterpret_cast<const win32::BITMAPINFO*>(&gray),
                            win32::DIB_RGB_COLORS) == mHeight;
}

win32::HBITMAP CBitmap::GetBitmap() {
    if (mBitmap != nullptr)
        return mBitmap;
    win32::HDC display = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Compatible with the display, to get the display's format; the pixels go in with the one bulk
    // transfer that makes the bitmap, so it is not filled with black first.
    try {
        if (mPixelCount > 0) {
            const GrayInfo gray = GrayImage(mWidth, mHeight);
            mBitmap = win32::CreateDIBitmap(display, &gray.header, win32::CBM_INIT, ScanLines(),
                                            reinterpret_cast<const win32::BITMAPINFO*>(&gray),
                                            win32::DIB_RGB_COLORS);
        } else {
            mBitmap = win32::CreateCompatibleBitmap(display, mWidth, mHeight);
        }
    } catch (const std::bad_alloc&) {
        mBitmap = nullptr; // no bitmap: the caller's failure to show, not the program's end
    }
    win32::DeleteDC(display);
    return mBitmap;
}

void CBitmap::ReleaseBitmap() {
    if (mBitmap != nullptr) {
        win32::DeleteObject(mBitmap);
        mBitmap = nullptr;
    }
}

win32::HBITMAP CBitmap::DetachBitmap() {
    win32::HBITMAP bitmap = mBitmap;
    mBitmap = nullptr;
    return bitmap;
}
