#include "app/CBitmap.h"

#include "io/CTvIFile.h"
#include "io/FileSpec.h"

#include <cassert>

namespace {

// Header words are read through the stream's buffer; larger pixel blocks go straight into the
// image.
constexpr uint16_t pgmFillSize = 5500;

// Reads the next header number into *value, passing over comment words ("#" first) and the rest
// of their lines. False when the stream failed on the way.
bool ReadHeaderNumber(CTvIFile& file, CUtilStr& word, int32_t* value) {
    bool endedLine = file.GetToken(&word);
    while (file.NoErr() && word.Length() > 0 && word.GetChar(1) == '#') {
        if (!endedLine)
            file.SkipLine();
        endedLine = file.GetToken(&word);
    }
    if (!file.NoErr())
        return false;
    *value = word.GetValue(1);
    return true;
}

} // namespace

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

bool CBitmap::ReadPGM(FileSpec* spec) {
    CTvIFile file(pgmFillSize);
    CUtilStr word;
    ReleaseBitmap();
    file.Open(spec);
    file.GetToken(&word);
    const bool magic = word.Length() == 2 && word.GetChar(1) == 'P' && word.GetChar(2) == '5';
    if (!file.NoErr() || !magic) {
        Clear();
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxValue = 0;
    if (!ReadHeaderNumber(file, word, &width) || !ReadHeaderNumber(file, word, &height) ||
        !ReadHeaderNumber(file, word, &maxValue)) {
        Clear();
        return false;
    }
    // Every check that bounds the pixel count comes before the block is sized, so that a short
    // file claiming a huge image fails without taking its memory.
    const int64_t count = int64_t{width} * height;
    if (width < 0 || height < 0 || count > int64_t{UINT32_MAX} || maxValue > 255) {
        Clear();
        return false;
    }
    const auto pixelCount = static_cast<uint32_t>(count);
    // The file's length costs two system calls, and only matters when the block must grow: a
    // raster that fits is read and then found short, if it is (the frames of a series mostly fit
    // the block their first frame made).
    if (!mPixels.Holds(pixelCount)) {
        const int64_t left = int64_t{file.Size()} - file.Tell();
        if (!file.NoErr() || count > left) {
            Clear();
            return false;
        }
    }
    mPixels.PrepareForRead(pixelCount);
    const uint32_t delivered = file.GetBlock(&mPixels, pixelCount);
    if (!file.NoErr() || delivered != pixelCount) {
        Clear();
        return false;
    }
    mWidth = width;
    mHeight = height;
    mPixelCount = pixelCount;
    mMaxValue = maxValue;
    return true;
}

win32::HBITMAP CBitmap::GetBitmap() {
    if (mBitmap != nullptr)
        return mBitmap;
    win32::HDC display = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HDC memory = win32::CreateCompatibleDC(display);
    // Compatible with the display, not with the memory context, to get the display's format.
    mBitmap = win32::CreateCompatibleBitmap(display, mWidth, mHeight);
    win32::SelectObject(memory, mBitmap);
    // Copies, so that the pixel stores need not be assumed to change them.
    const auto width = static_cast<uint32_t>(mWidth);
    const auto height = static_cast<uint32_t>(mHeight);
    const auto* pixel = reinterpret_cast<const uint8_t*>(mPixels.GetCStr());
    assert(mPixels.Length() == mPixelCount && uint64_t{width} * height == mPixelCount &&
           "the pixels and the sizes are set together by ReadPGM");
    // With no pixels there is nothing to draw, however tall an empty column is: 0 x 2000000000
    // would otherwise spin through two billion empty rows.
    if (mBitmap != nullptr && mPixelCount > 0) {
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                win32::SetPixel(memory, static_cast<int>(x), static_cast<int>(y),
                                *pixel++ * 0x010101u);
    }
    win32::DeleteDC(memory);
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
