#include "app/CBitmap.h"

#include "app/ColourMap.h"
#include "app/Histogram.h"
#include "app/PgmFile.h"
#include "io/FileSpec.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Header words are read through the stream's buffer; larger pixel blocks go straight into the
// image.
constexpr uint16_t pgmFillSize = 5500;

// The value of a header word and whether it fits in a signed 32-bit number: the one parse of the
// header's numbers, which every bound then uses. The value is CUtilStr::GetValue's with scale 1
// (the last run of digits before the last point, the fraction rounded half up, negative after a
// leading minus), so that every header read before reads the same; but a run that the wrapping
// form would wrap fails here, since a header whose width 4294967297 passed for 1 would be a
// different picture from the one in the file. The bound has always been the magnitude's, so
// -2147483648 fails too. *decimal says whether the word is nothing but decimal digits, which the
// forms added later (plain, two bytes a sample) insist on.
bool ParseHeaderNumber(const CUtilStr& word, int32_t* value, bool* decimal) {
    const char* p = word.GetCStr();
    const uint32_t length = word.Length();
    *decimal = length > 0;
    for (uint32_t i = 0; i < length && *decimal; ++i)
        *decimal = IsDigit(p[i]);
    int32_t number = 0;
    if (!word.GetValue(1, &number) || number == INT32_MIN)
        return false;
    *value = number;
    return true;
}

// Reads the next header number into *value, passing over comment words ("#" first) and the rest
// of their lines. False when the stream failed on the way, or the number does not fit (and then
// *failure says so).
bool ReadHeaderNumber(CTvIFile& file, CUtilStr& word, int32_t* value, bool* decimal,
                      PgmFailure* failure) {
    bool endedLine = file.GetToken(&word);
    while (file.NoErr() && word.Length() > 0 && word.GetChar(1) == '#') {
        if (!endedLine)
            file.SkipLine();
        endedLine = file.GetToken(&word);
    }
    if (!file.NoErr())
        return false;
    if (!ParseHeaderNumber(word, value, decimal)) {
        *failure = PgmFailure::BadHeader;
        return false;
    }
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

// The description of a top-down section of width x height gray bytes whose colour table makes
// each byte its own gray: the byte is the intensity as it stands, whatever the file's maximum. With
// a colour map the table is the map's, and the bytes are its indices.
struct GrayInfo {
    win32::BITMAPINFOHEADER header;
    win32::RGBQUAD colors[256];
};

GrayInfo GrayImage(int32_t width, int32_t height, const ColourMap* map,
                   const uint8_t* window = nullptr) {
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
    info.header.biHeight = -height;
    // The map's colours are 0x00RRGGBB, which is an RGBQUAD's layout in memory. A window of a
    // one-byte picture is a table of display indices in front of the map.
    if (map != nullptr)
        std::memcpy(info.colors, map->Table(), sizeof info.colors);
    if (window != nullptr) {
        const GrayInfo mapped = info;
        for (int v = 0; v < 256; ++v)
            info.colors[v] = mapped.colors[window[v]];
    }
    return info;
}

// The three header numbers after the magic word. An 8-bit binary header reads as it always has;
// the other forms take decimal words only.
PgmFailure ReadHeader(CTvIFile& file, CUtilStr& word, bool binary, int32_t* width, int32_t* height,
                      int32_t* maxValue) {
    bool decimal[3] = {};
    PgmFailure failure = PgmFailure::None;
    if (!ReadHeaderNumber(file, word, width, &decimal[0], &failure) ||
        !ReadHeaderNumber(file, word, height, &decimal[1], &failure) ||
        !ReadHeaderNumber(file, word, maxValue, &decimal[2], &failure)) {
        return failure != PgmFailure::None ? failure : StreamFailure(file, PgmFailure::ShortHeader);
    }
    if ((!binary || *maxValue > 0xFF) && !(decimal[0] && decimal[1] && decimal[2]))
        return PgmFailure::BadHeader;
    return PgmFailure::None;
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
        return "not a graymap (P5 or P2)";
    case PgmFailure::ShortHeader:
        return "the file ends inside its header";
    case PgmFailure::BadHeader:
        return "a header number is not a number that fits";
    case PgmFailure::TooDeep:
        return "more than 16 bits a sample";
    case PgmFailure::TooLarge:
        return "too large to show";
    case PgmFailure::Short:
        return "the file ends before its last row";
    case PgmFailure::ReadFailed:
        return "the file cannot be read";
    case PgmFailure::NoMemory:
        return "not enough memory to show it";
    case PgmFailure::NoMaximum:
        return "its maximum is not a positive number";
    case PgmFailure::AboveMaximum:
        return "a sample is above its maximum";
    case PgmFailure::NotANumber:
        return "a sample is not a number";
    }
    return "cannot be read";
}

CBitmap::~CBitmap() {
    DeleteGrays();
}

void CBitmap::DeleteGrays() {
    if (mBitmap != nullptr)
        win32::DeleteObject(mBitmap);
    mBitmap = nullptr;
    mGrays = nullptr;
    mStride = 0;
}

void CBitmap::Clear() {
    mMaxValue = 0;
    mWidth = 0;
    mHeight = 0;
    mPixelCount = 0;
    mSamples.Wipe();
    mShown = {};
}

bool CBitmap::Fail(PgmFailure failure) {
    // The bitmap may hold part of this file over part of the last one: it goes too.
    DeleteGrays();
    Clear();
    mFailure = failure;
    return false;
}

void CBitmap::Empty() {
    DeleteGrays();
    Clear();
    mSamples.Release();
}

bool CBitmap::ReadPGM(FileSpec* spec) {
    return ReadPGM(spec, 0, nullptr);
}

bool CBitmap::ReadPGM(FileSpec* spec, int32_t start, int32_t* next) {
    try {
        return Load(spec, start, next);
    } catch (const std::bad_alloc&) {
        // A picture this process cannot hold (or a header word longer than memory) is a file that
        // cannot be read, not the end of the program; whatever block was taken goes back at once.
        mSamples.Release();
        return Fail(PgmFailure::NoMemory);
    }
}

bool CBitmap::Load(FileSpec* spec, int32_t start, int32_t* next) {
    PgmFile file(pgmFillSize);
    CUtilStr word;
    // The bitmap handed out goes first, whatever the file holds; a new one of the same size costs
    // little, since the section's memory is recycled.
    DeleteGrays();
    mFailure = PgmFailure::None;
    file.SetCancel(mCancel);
    file.Open(spec);
    file.Seek(start);
    file.GetToken(&word);
    if (!file.NoErr())
        return Fail(StreamFailure(file, PgmFailure::ShortHeader));
    const bool magic = word.Length() == 2 && word.GetChar(1) == 'P';
    const bool binary = magic && word.GetChar(2) == '5';
    if (!binary && !(magic && word.GetChar(2) == '2'))
        return Fail(PgmFailure::NotGraymap);
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxValue = 0;
    PgmFailure failure = ReadHeader(file, word, binary, &width, &height, &maxValue);
    if (failure != PgmFailure::None)
        return Fail(failure);
    // Every check that bounds the pixel count comes before any memory is taken for it, so that a
    // short file claiming a huge image fails without taking its memory.
    const int64_t count = int64_t{width} * height;
    if (width < 0 || height < 0 || width > maxSide || height > maxSide || count > maxPixels)
        return Fail(PgmFailure::TooLarge);
    if (maxValue < 1)
        return Fail(PgmFailure::NoMaximum);
    if (maxValue > 0xFFFF)
        return Fail(PgmFailure::TooDeep);
    // A binary raster is read at its position, which a header longer than 2 GiB has left behind.
    if (binary && file.PastPositions())
        return Fail(PgmFailure::TooLarge);
    const uint32_t sampleBytes = maxValue > 0xFF ? 2 : 1;
    if (sampleBytes == 1)
        mSamples.Wipe(); // the grays are the samples; the block stays for the next deep frame
    failure = binary ? ReadBinary(file, width, height, sampleBytes)
                     : ReadPlain(file, width, height, maxValue);
    if (failure == PgmFailure::None && sampleBytes == 2) {
        failure = PrepareGrays(file, width, height, -1);
        if (failure == PgmFailure::None)
            failure = MapSamples(width, height, maxValue);
    }
    if (failure != PgmFailure::None)
        return Fail(failure);
    mWidth = width;
    mHeight = height;
    mPixelCount = static_cast<uint32_t>(count);
    mMaxValue = maxValue;
    if (sampleBytes == 1 && !MapBytes(width, height))
        return Fail(PgmFailure::NoMemory);
    // Past the stream's positions no next image can be found again: there is none to read.
    if (next != nullptr)
        *next = file.PastPositions() ? -1 : file.Tell();
    return true;
}

namespace {

// Whether the file holds a byte at position last, asked before memory is taken for a raster:
// one seek and a one-byte read, and unlike the file's length it does not depend on the file ending
// within the stream's 32-bit positions (bytes after the raster never matter).
PgmFailure ProbeLastByte(CTvIFile& file, int64_t last) {
    if (last > INT32_MAX)
        return PgmFailure::TooLarge; // beyond the stream's 32-bit positions
    char lastByte = 0;
    int32_t one = 1;
    file.FillBlock(static_cast<int32_t>(last), &lastByte, &one);
    if (!file.NoErr() || one != 1)
        return file.NoErr() ? PgmFailure::Short : StreamFailure(file, PgmFailure::Short);
    return PgmFailure::None;
}

// The next plain sample; a word that is no sample fails the read.
PgmFailure ReadPlainSample(PgmFile& file, uint32_t maxValue, bool last, uint32_t* sample) {
    switch (file.ReadDecimal(maxValue, last, sample)) {
    case PgmFile::Word::Number:
        return PgmFailure::None;
    case PgmFile::Word::NotANumber:
        return PgmFailure::NotANumber;
    case PgmFile::Word::AboveLimit:
        return PgmFailure::AboveMaximum;
    case PgmFile::Word::End:
        break;
    }
    return StreamFailure(file, PgmFailure::Short);
}

// Rows of width bytes read one after the other from grays onwards, moved to their places stride
// bytes apart. The last row moves first: each lands at or after where it was read, past every row
// still to move.
void SpreadRows(uint8_t* grays, int32_t width, int32_t height, int32_t stride) {
    if (stride == width)
        return;
    for (int32_t y = height - 1; y > 0; --y)
        std::memmove(grays + std::size_t{static_cast<uint32_t>(y)} * static_cast<uint32_t>(stride),
                     grays + std::size_t{static_cast<uint32_t>(y)} * static_cast<uint32_t>(width),
                     static_cast<uint32_t>(width));
}

} // namespace

PgmFailure CBitmap::PrepareGrays(PgmFile& file, int32_t width, int32_t height, int64_t last) {
    if (last >= 0 && int64_t{width} * height > 0) {
        const PgmFailure probe = ProbeLastByte(file, last);
        if (probe != PgmFailure::None)
            return probe;
    }
    return MakeGrays(width, height) ? PgmFailure::None : PgmFailure::NoMemory;
}

bool CBitmap::MakeGrays(int32_t width, int32_t height) {
    DeleteGrays();
    const GrayInfo gray = GrayImage(width, height, mContrast->map);
    void* bits = nullptr;
    mBitmap = win32::CreateDIBSection(nullptr, reinterpret_cast<const win32::BITMAPINFO*>(&gray),
                                      win32::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (mBitmap == nullptr)
        return false;
    mGrays = static_cast<uint8_t*>(bits);
    mStride = static_cast<int32_t>((static_cast<uint32_t>(width) + 3u) & ~3u);
    return true;
}

PgmFailure CBitmap::ReadBinary(PgmFile& file, int32_t width, int32_t height, uint32_t sampleBytes) {
    const uint64_t count = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
    const uint64_t bytes = count * sampleBytes;
    if (bytes > UINT32_MAX)
        return PgmFailure::TooLarge;
    const auto rasterBytes = static_cast<uint32_t>(bytes);
    const int64_t last = int64_t{file.Tell()} + rasterBytes - 1;
    uint8_t* into = nullptr;
    if (sampleBytes == 1) {
        // Straight into the bitmap: the file's rows one after the other, then moved apart to the
        // bitmap's spacing when the width is not a multiple of 4.
        const PgmFailure prepared = PrepareGrays(file, width, height, last);
        if (prepared != PgmFailure::None)
            return prepared;
        into = mGrays;
    } else {
        // Only a block that must grow takes memory, so only then is the file asked whether it
        // holds the raster. A raster that fits the block is read and then found short, if it is.
        if (rasterBytes > 0 && !mSamples.Holds(rasterBytes)) {
            const PgmFailure probe = ProbeLastByte(file, last);
            if (probe != PgmFailure::None)
                return probe;
        }
        into = mSamples.PrepareForWrite(rasterBytes);
    }
    if (rasterBytes == 0)
        return PgmFailure::None;
    const uint32_t delivered = file.GetBytes(into, rasterBytes);
    if (!file.NoErr() || delivered != rasterBytes)
        return file.NoErr() ? PgmFailure::Short : StreamFailure(file, PgmFailure::Short);
    if (sampleBytes == 1)
        SpreadRows(mGrays, width, height, mStride);
    return PgmFailure::None;
}

PgmFailure CBitmap::ReadPlain(PgmFile& file, int32_t width, int32_t height, int32_t maxValue) {
    const bool wide = maxValue > 0xFF;
    const auto count = static_cast<uint32_t>(int64_t{width} * height);
    // A plain sample takes at least two bytes (a digit and a delimiter; the last needs none): a
    // file shorter than that cannot hold the raster, and is refused before its memory is taken.
    const int64_t last = int64_t{file.Tell()} + 2 * int64_t{count} - 2;
    uint8_t* out = nullptr;
    if (wide) {
        if (count > 0 && !mSamples.Holds(2 * count)) {
            const PgmFailure probe = ProbeLastByte(file, last);
            if (probe != PgmFailure::None)
                return probe;
        }
        out = mSamples.PrepareForWrite(2 * count);
    } else {
        const PgmFailure prepared = PrepareGrays(file, width, height, last);
        if (prepared != PgmFailure::None)
            return prepared;
        out = mGrays;
    }
    const auto maximum = static_cast<uint32_t>(maxValue);
    const auto columns = static_cast<uint32_t>(width);
    const std::size_t gap = wide ? 0 : static_cast<uint32_t>(mStride) - columns;
    uint32_t column = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t sample = 0;
        const PgmFailure failure = ReadPlainSample(file, maximum, i + 1 == count, &sample);
        if (failure != PgmFailure::None)
            return failure;
        if (wide) {
            *out++ = static_cast<uint8_t>(sample >> 8);
            *out++ = static_cast<uint8_t>(sample);
        } else {
            *out++ = static_cast<uint8_t>(sample);
            if (++column == columns) {
                column = 0;
                out += gap;
            }
        }
    }
    return PgmFailure::None;
}

PgmFailure CBitmap::MapSamples(int32_t width, int32_t height, int32_t maxValue) {
    const auto* samples = reinterpret_cast<const uint8_t*>(mSamples.GetCStr());
    const auto maximum = static_cast<uint32_t>(maxValue);
    const auto columns = static_cast<uint32_t>(width);
    const auto count = static_cast<uint32_t>(int64_t{width} * height);
    if (count == 0)
        return PgmFailure::None;
    // One pass over the whole raster when the rows lie end to end in the bitmap, else one a row.
    const bool whole = static_cast<uint32_t>(mStride) == columns;
    const uint32_t rows = whole ? 1 : static_cast<uint32_t>(height);
    const uint32_t perRow = whole ? count : columns;
    // Scaled by the maximum, a frame needs no range of its own: the scale checks its samples
    // against the maximum in the same pass.
    if (mContrast->mode == ContrastMode::ScaleByMaximum) {
        mShown = {0, maximum};
        for (uint32_t y = 0; y < rows; ++y)
            if (!ScaleByMaximum(samples + 2 * std::size_t{y} * perRow, perRow, maximum,
                                mGrays + std::size_t{y} * static_cast<uint32_t>(mStride)))
                return PgmFailure::AboveMaximum;
        return PgmFailure::None;
    }
    // A window chosen by hand needs no range of the frame: its pass checks the maximum.
    if (mContrast->mode == ContrastMode::Window) {
        const SampleRange range = WindowRange(*mContrast, maxValue, {});
        mShown = range;
        for (uint32_t y = 0; y < rows; ++y)
            if (!WindowSamples(samples + 2 * std::size_t{y} * perRow, perRow,
                               {range.low, range.high}, maximum,
                               mGrays + std::size_t{y} * static_cast<uint32_t>(mStride)))
                return PgmFailure::AboveMaximum;
        return PgmFailure::None;
    }
    // A stretch needs the range first. Samples beyond a held stretch's range are held at its
    // ends; the range pass has checked them against the maximum already.
    const SampleRange frame = FindSampleRange(samples, count);
    if (frame.high > maximum)
        return PgmFailure::AboveMaximum;
    const SampleRange range = ContrastRange(mContrast->mode, maxValue, frame, &mContrast->held);
    mShown = range;
    for (uint32_t y = 0; y < rows; ++y)
        ScaleSamples(samples + 2 * std::size_t{y} * perRow, perRow, range,
                     mGrays + std::size_t{y} * static_cast<uint32_t>(mStride));
    return PgmFailure::None;
}

int32_t CBitmap::SampleAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return -1;
    const auto row = static_cast<uint32_t>(y);
    const auto column = static_cast<uint32_t>(x);
    if (mMaxValue <= 0xFF)
        return mGrays[std::size_t{row} * static_cast<uint32_t>(mStride) + column];
    const std::size_t i = std::size_t{row} * static_cast<uint32_t>(mWidth) + column;
    const auto* bytes = reinterpret_cast<const uint8_t*>(mSamples.GetCStr());
    return int32_t{bytes[2 * i]} << 8 | bytes[2 * i + 1];
}

void CBitmap::SetContrast(ContrastMode mode) {
    mContrast->mode = mode;
    mContrast->held = {};
}

bool CBitmap::Remap() {
    if (mPixelCount == 0)
        return false;
    if (mMaxValue <= 0xFF) {
        const SampleRange before = mShown;
        return MapBytes(mWidth, mHeight) &&
               (before.low != mShown.low || before.high != mShown.high);
    }
    const PgmFailure failure = MapSamples(mWidth, mHeight, mMaxValue);
    assert(failure == PgmFailure::None && "the samples were checked when they were read");
    (void)failure;
    return true;
}

win32::HBITMAP CBitmap::GetBitmap() {
    // Only an image with no pixels (empty, or a side of 0) is without its bitmap: it gets an
    // empty one of its size.
    if (mBitmap == nullptr)
        MakeGrays(mWidth, mHeight);
    return mBitmap;
}

void CBitmap::ReleaseBitmap() {
    if (mBitmap == nullptr || mPixelCount == 0) {
        DeleteGrays();
        return;
    }
    // The grays live in the bitmap: they move into a new one, and the handle handed out goes.
    const win32::HBITMAP old = mBitmap;
    const uint8_t* from = mGrays;
    const std::size_t bytes =
        std::size_t{static_cast<uint32_t>(mStride)} * static_cast<uint32_t>(mHeight);
    mBitmap = nullptr;
    if (!MakeGrays(mWidth, mHeight)) {
        mBitmap = old;
        Fail(PgmFailure::NoMemory);
        return;
    }
    std::memcpy(mGrays, from, bytes);
    win32::DeleteObject(old);
    // The new section has the bare map: a one-byte picture's window goes into its table again.
    if (mMaxValue <= 0xFF && (mShown.low != 0 || mShown.high != 0xFF))
        Recolour();
}

namespace {

// The darkest and brightest of count bytes.
SampleRange FindByteRange(const uint8_t* bytes, uint32_t count) {
    uint8_t low = 0xFF;
    uint8_t high = 0;
    for (uint32_t i = 0; i < count; ++i) {
        low = std::min(low, bytes[i]);
        high = std::max(high, bytes[i]);
    }
    return count > 0 ? SampleRange{low, high} : SampleRange{};
}

} // namespace

bool CBitmap::MapBytes(int32_t width, int32_t height) {
    const auto count = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    const SampleRange identity{0, 0xFF};
    SampleRange range = identity;
    if (count > 0 && mContrast->mode != ContrastMode::ScaleByMaximum) {
        // Only a stretch that has no range yet looks at the frame's own.
        const bool needsFrame =
            mContrast->mode == ContrastMode::StretchEachFrame ||
            (mContrast->mode == ContrastMode::StretchHeld && mContrast->held.high == 0);
        SampleRange frame;
        if (needsFrame) {
            for (uint32_t y = 0; y < static_cast<uint32_t>(height); ++y) {
                const SampleRange row =
                    FindByteRange(mGrays + std::size_t{y} * static_cast<uint32_t>(mStride),
                                  static_cast<uint32_t>(width));
                frame = y == 0 ? row
                               : SampleRange{std::min(frame.low, row.low),
                                             std::max(frame.high, row.high)};
            }
        }
        range = WindowRange(*mContrast, 0xFF, frame);
        // A range held from a deep frame means nothing to bytes: they are shown as they stand.
        if (range.high > 0xFF)
            range = identity;
    }
    const bool changed = range.low != mShown.low || range.high != mShown.high;
    mShown = range;
    // The default of a new section is the gray ramp (or the bare map): no table to set.
    const bool plain = range.low == identity.low && range.high == identity.high;
    if (count == 0 || (plain && !changed))
        return true;
    return Recolour();
}

const uint8_t* CBitmap::RawSamples(std::size_t* rowBytes) const {
    if (mPixelCount == 0)
        return nullptr;
    if (mMaxValue > 0xFF) {
        *rowBytes = std::size_t{static_cast<uint32_t>(mWidth)} * 2;
        return reinterpret_cast<const uint8_t*>(mSamples.GetCStr());
    }
    *rowBytes = static_cast<uint32_t>(mStride);
    return mGrays;
}

void CBitmap::CountSamples(Histogram* histogram) const {
    std::size_t rowBytes = 0;
    const uint8_t* raw = RawSamples(&rowBytes);
    if (raw == nullptr) {
        histogram->CountBytes(nullptr, 0);
        return;
    }
    const bool deep = mMaxValue > 0xFF;
    const auto columns = static_cast<uint32_t>(mWidth);
    if (deep || rowBytes == columns) {
        if (deep)
            histogram->CountSamples(raw, mPixelCount);
        else
            histogram->CountBytes(raw, mPixelCount);
        return;
    }
    // The bitmap's rows are padded: the counts want them end to end.
    std::vector<uint8_t> packed(mPixelCount);
    for (uint32_t y = 0; y < static_cast<uint32_t>(mHeight); ++y)
        std::memcpy(packed.data() + std::size_t{y} * columns, raw + std::size_t{y} * rowBytes,
                    columns);
    histogram->CountBytes(packed.data(), mPixelCount);
}

bool CBitmap::Recolour() {
    if (mBitmap == nullptr || mPixelCount == 0)
        return false;
    // A one-byte picture's window lives in its table: the bytes stay the file's.
    uint8_t window[256];
    const bool bytes = mMaxValue <= 0xFF;
    if (bytes)
        MakeWindowTable({mShown.low, mShown.high}, window);
    const GrayInfo info = GrayImage(mWidth, mHeight, mContrast->map, bytes ? window : nullptr);
    win32::HDC dc = win32::CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return false;
    const win32::HGDIOBJ before = win32::SelectObject(dc, mBitmap);
    const bool set = before != nullptr && win32::SetDIBColorTable(dc, 0, 256, info.colors) == 256;
    if (before != nullptr)
        win32::SelectObject(dc, before);
    win32::DeleteDC(dc);
    return set;
}
