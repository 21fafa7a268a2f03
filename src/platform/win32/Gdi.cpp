#include "platform/win32/Gdi.h"
#include "platform/win32/GdiQt.h"
#include "platform/win32/PixelRows.h"

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace win32 {

static_assert(sizeof(std::uintptr_t) == 8, "handles carry a 32-bit generation above the slot");

namespace {

using gdi_detail::DcFast;
using gdi_detail::maxDcs;

constexpr std::uintptr_t slotMask = 0x0FFFFFFFu;

// A handle is generation << 32 | kind << 28 | slot. The kind keeps a bitmap handle from passing for
// a context; the generation changes each time a slot is reused, so a stale copy never matches.
enum class Kind : std::uintptr_t { Dc = 1, Bitmap = 2 };
constexpr unsigned kindShift = 28;
constexpr std::uint32_t lastGeneration = 0xFFFFFFFFu;

std::uintptr_t MakeHandle(Kind kind, std::size_t slot, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << 32) |
           (static_cast<std::uintptr_t>(kind) << kindShift) | slot;
}

enum class DcType { Display, Memory, Painter };

struct DcSlow {
    DcType type = DcType::Memory;
    std::uintptr_t selected = 0; // the bitmap selected into a memory context
    QPainter* painter = nullptr;
    QRegion* covered = nullptr; // a painter context's record of what its copies wrote
    int stretchMode = BLACKONWHITE;
    std::uint32_t generation = 0;
};

struct BitmapSlot {
    std::uintptr_t handle = 0; // 0 when free
    // A bitmap made from an 8-bit image whose colour table is the gray ramp keeps one byte a pixel
    // (Format_Grayscale8, gray set): a frame is written into it as its bytes stand, and each pixel
    // becomes its 32-bit colour only where it is copied onto the screen. To every call it is the
    // display-format bitmap it stands for; a call that would write other colours into it first
    // makes it one (Promote).
    std::unique_ptr<QImage> image;
    bool gray = false;
    // A device-independent section (CreateDIBSection): the image is a view of pixels whose memory
    // the slot maps (dibBytes of it) and whose address the caller holds, so its format never
    // changes and nothing that would write other colours into it is taken.
    void* dibMemory = nullptr;
    std::size_t dibBytes = 0;
    std::uintptr_t selectedIn = 0; // the memory context holding it; 0 when none
    std::uint32_t generation = 0;
    int width = 0; // as asked for: a 0 x 5 bitmap has no image but keeps its height
    int height = 0;
};

// Slot 0 of the bitmap table is the stock bitmap; it is never freed.
struct Registry {
    DcFast* dcFast = gdi_detail::dcTable;
    std::size_t dcUsed = 0; // slots below this have been handed out at least once
    // One entry for each slot handed out so far, grown as slots are (a table for all of them,
    // made at once, would be a third of a megabyte resident in every program). A deque keeps the
    // entries where they are as it grows.
    std::deque<DcSlow> dcSlow;
    std::vector<std::size_t> freeDcs;
    std::vector<BitmapSlot> bitmaps;
    std::vector<std::size_t> freeBitmaps;
    std::size_t liveBitmaps = 0;
    std::size_t peakBitmaps = 0;
    // The memory of the section deleted last, kept for the next section of its size: a viewer
    // deletes a frame's section and makes the next frame's, so its pages are taken and touched
    // once, not once a frame.
    void* spareSection = nullptr;
    std::size_t spareBytes = 0;

    Registry() {
        bitmaps.emplace_back();
        bitmaps[0].generation = 1;
        bitmaps[0].handle = MakeHandle(Kind::Bitmap, 0, 1);
    }
    std::uintptr_t Stock() const { return bitmaps[0].handle; }
};

// Made on first use and never destroyed, so that images destroyed during static destruction still
// find the tables.
Registry& Reg() {
    static Registry* registry = new Registry;
    return *registry;
}

std::size_t DcSlot(HDC dc) {
    Registry& r = Reg();
    const auto h = reinterpret_cast<std::uintptr_t>(dc);
    const std::size_t slot = h & slotMask;
    if (h == 0 || slot >= r.dcUsed || r.dcFast[slot].handle != h)
        return SIZE_MAX;
    return slot;
}

std::size_t BitmapSlotOf(HGDIOBJ object) {
    Registry& r = Reg();
    const auto h = reinterpret_cast<std::uintptr_t>(object);
    const std::size_t slot = h & slotMask;
    if (h == 0 || slot >= r.bitmaps.size() || r.bitmaps[slot].handle != h)
        return SIZE_MAX;
    return slot;
}

HDC NewDc(DcType type, QPainter* painter, QRegion* covered = nullptr) {
    Registry& r = Reg();
    std::size_t slot;
    if (!r.freeDcs.empty()) {
        slot = r.freeDcs.back();
        r.freeDcs.pop_back();
        ++r.dcSlow[slot].generation;
    } else {
        if (r.dcUsed == maxDcs)
            return nullptr;
        slot = r.dcUsed++;
        r.dcSlow.emplace_back();
        r.dcSlow[slot].generation = 1;
    }
    DcSlow& s = r.dcSlow[slot];
    s.type = type;
    s.painter = painter;
    s.covered = covered;
    s.stretchMode = BLACKONWHITE;
    s.selected = type == DcType::Memory ? r.Stock() : 0;
    r.dcFast[slot] = DcFast{MakeHandle(Kind::Dc, slot, s.generation), nullptr, 0, 0, 0};
    return reinterpret_cast<HDC>(r.dcFast[slot].handle);
}

// Points a memory context's fast path at the bitmap now selected into it.
void RefreshFast(Registry& r, std::size_t dcSlot) {
    DcFast& f = r.dcFast[dcSlot];
    const std::size_t b = BitmapSlotOf(reinterpret_cast<HGDIOBJ>(r.dcSlow[dcSlot].selected));
    QImage* image = b == SIZE_MAX ? nullptr : r.bitmaps[b].image.get();
    // A gray bitmap has no 32-bit pixels to set: SetPixel misses and calls SetPixelMiss.
    if (image == nullptr || image->isNull() || r.bitmaps[b].gray ||
        r.bitmaps[b].dibMemory != nullptr) {
        f.bits = nullptr;
        f.stride = f.width = f.height = 0;
        return;
    }
    f.bits = reinterpret_cast<std::uint32_t*>(image->bits());
    f.stride = image->bytesPerLine() / 4;
    f.width = image->width();
    f.height = image->height();
}

void Deselect(Registry& r, std::size_t bitmapSlot) {
    BitmapSlot& b = r.bitmaps[bitmapSlot];
    if (b.selectedIn == 0)
        return;
    const std::size_t d = DcSlot(reinterpret_cast<HDC>(b.selectedIn));
    b.selectedIn = 0;
    if (d == SIZE_MAX)
        return;
    r.dcSlow[d].selected = r.Stock();
    RefreshFast(r, d);
}

// A gray bitmap becomes the display-format bitmap it stands for, pixel for pixel; the context it is
// selected into, if any, then draws on it pixel by pixel again.
// False for a section, whose pixels keep their format (and their address) for good.
bool Promote(Registry& r, std::size_t bitmapSlot) {
    BitmapSlot& b = r.bitmaps[bitmapSlot];
    if (b.dibMemory != nullptr)
        return false;
    if (!b.gray)
        return true;
    *b.image = b.image->convertToFormat(QImage::Format_RGB32);
    b.gray = false;
    const std::size_t d = DcSlot(reinterpret_cast<HDC>(b.selectedIn));
    if (d != SIZE_MAX)
        RefreshFast(r, d);
    return true;
}

// The slot of the bitmap selected into a memory context, or SIZE_MAX.
std::size_t SelectedSlot(Registry& r, std::size_t dcSlot) {
    const DcSlow& s = r.dcSlow[dcSlot];
    if (s.type != DcType::Memory)
        return SIZE_MAX;
    const std::size_t b = BitmapSlotOf(reinterpret_cast<HGDIOBJ>(s.selected));
    return b == 0 ? SIZE_MAX : b;
}

// The image selected into a memory context, or null.
QImage* SelectedImage(Registry& r, std::size_t dcSlot) {
    const DcSlow& s = r.dcSlow[dcSlot];
    if (s.type != DcType::Memory)
        return nullptr;
    const std::size_t b = BitmapSlotOf(reinterpret_cast<HGDIOBJ>(s.selected));
    if (b == SIZE_MAX || b == 0)
        return nullptr;
    return r.bitmaps[b].image.get();
}

QScreen* Screen() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::primaryScreen();
}

COLORREF FromArgb(QRgb argb) {
    return RGB(qRed(argb), qGreen(argb), qBlue(argb));
}

struct Rect {
    std::int64_t x, y, w, h;
};

// Cuts a copy of w x h from (sx, sy) to (x, y) to the source's bounds and, when known, the
// destination's; the offsets move together so that each pixel keeps its place.
bool ClipCopy(Rect& dest, Rect& src, std::int64_t srcW, std::int64_t srcH, std::int64_t destW,
              std::int64_t destH) {
    auto cut = [](std::int64_t& a, std::int64_t& b, std::int64_t& len, std::int64_t limitA) {
        if (a < 0) {
            len += a;
            b -= a;
            a = 0;
        }
        if (a + len > limitA)
            len = limitA - a;
    };
    cut(src.x, dest.x, src.w, srcW);
    cut(src.y, dest.y, src.h, srcH);
    if (destW >= 0) {
        cut(dest.x, src.x, src.w, destW);
        cut(dest.y, src.y, src.h, destH);
    }
    dest.w = src.w;
    dest.h = src.h;
    return src.w > 0 && src.h > 0;
}

// 0x00BBGGRR and an RGBQUAD to the image's 0xAARRGGBB.
constexpr std::uint32_t opaque = 0xFF000000u;

void CopyOpaque(const std::uint8_t* src, std::uint32_t* dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t p;
        std::memcpy(&p, src + 4 * i, 4);
        dst[i] = opaque | p;
    }
}

} // namespace

HDC CreateDC(const char* driver, const char* device, const char* output, const void* mode) {
    if (driver == nullptr || qstricmp(driver, "DISPLAY") != 0 || Screen() == nullptr)
        return nullptr;
    return NewDc(DcType::Display, nullptr);
}

HDC CreateCompatibleDC(HDC dc) {
    if (dc != nullptr && DcSlot(dc) == SIZE_MAX)
        return nullptr;
    return NewDc(DcType::Memory, nullptr);
}

HDC CreatePainterDC(QPainter* painter, QRegion* covered) {
    if (painter == nullptr || !painter->isActive())
        return nullptr;
    return NewDc(DcType::Painter, painter, covered);
}

BOOL DeleteDC(HDC dc) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX)
        return FALSE;
    DcSlow& s = r.dcSlow[d];
    const std::size_t b = BitmapSlotOf(reinterpret_cast<HGDIOBJ>(s.selected));
    if (b != SIZE_MAX && b != 0)
        r.bitmaps[b].selectedIn = 0;
    s.selected = 0;
    s.painter = nullptr;
    s.covered = nullptr;
    r.dcFast[d] = DcFast{};
    if (s.generation != lastGeneration)
        r.freeDcs.push_back(d);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX)
        return 0;
    const DcSlow& s = r.dcSlow[d];
    const QPaintDevice* device = s.type == DcType::Painter ? s.painter->device() : nullptr;
    const QScreen* screen = Screen();
    switch (index) {
    case LOGPIXELSX:
        if (device != nullptr)
            return device->logicalDpiX();
        return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchX()))
                                 : 96;
    case LOGPIXELSY:
        if (device != nullptr)
            return device->logicalDpiY();
        return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY()))
                                 : 96;
    case HORZRES:
        if (device != nullptr)
            return device->width();
        return screen != nullptr ? screen->geometry().width() : 0;
    case VERTRES:
        if (device != nullptr)
            return device->height();
        return screen != nullptr ? screen->geometry().height() : 0;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    default:
        return 0;
    }
}

namespace {

// The header and the colour table of an 8-bit image whose table is the gray ramp (all 256 entries,
// entry v is v, v, v): such an image's bitmap keeps its bytes.
bool IsGrayRamp(const BITMAPINFO* info) {
    const auto* raw = static_cast<const std::uint8_t*>(static_cast<const void*>(info));
    BITMAPINFOHEADER h;
    std::memcpy(&h, raw, sizeof h);
    if (h.biSize < sizeof h || h.biBitCount != 8 || h.biCompression != BI_RGB ||
        (h.biClrUsed != 0 && h.biClrUsed < 256))
        return false;
    for (std::size_t i = 0; i < 256; ++i) {
        RGBQUAD q;
        std::memcpy(&q, raw + h.biSize + i * sizeof q, sizeof q);
        if (q.rgbRed != i || q.rgbGreen != i || q.rgbBlue != i)
            return false;
    }
    return true;
}

HBITMAP AddBitmap(Registry& r, std::unique_ptr<QImage> image, int width, int height, bool gray,
                  void* dibMemory = nullptr, std::size_t dibBytes = 0);

// A new bitmap in the display's format (or a gray one, see BitmapSlot), black unless it is about
// to be written whole.
HBITMAP NewBitmap(HDC dc, int width, int height, bool black, bool gray = false) {
    Registry& r = Reg();
    if (DcSlot(dc) == SIZE_MAX || width < 0 || height < 0)
        return nullptr;
    std::unique_ptr<QImage> image;
    gray = gray && width > 0 && height > 0;
    if (width > 0 && height > 0) {
        image = std::make_unique<QImage>(width, height,
                                         gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (image->isNull())
            return nullptr;
        if (black)
            image->fill(Qt::black);
    } else {
        image = std::make_unique<QImage>();
    }
    return AddBitmap(r, std::move(image), width, height, gray);
}

// A slot for a new bitmap of image; null when the table is full.
HBITMAP AddBitmap(Registry& r, std::unique_ptr<QImage> image, int width, int height, bool gray,
                  void* dibMemory, std::size_t dibBytes) {
    std::size_t slot;
    if (!r.freeBitmaps.empty()) {
        slot = r.freeBitmaps.back();
        r.freeBitmaps.pop_back();
        ++r.bitmaps[slot].generation;
    } else {
        if (r.bitmaps.size() > slotMask)
            return nullptr;
        slot = r.bitmaps.size();
        r.bitmaps.emplace_back();
        r.bitmaps[slot].generation = 1;
    }
    BitmapSlot& b = r.bitmaps[slot];
    b.handle = MakeHandle(Kind::Bitmap, slot, b.generation);
    b.image = std::move(image);
    b.gray = gray;
    b.dibMemory = dibMemory;
    b.dibBytes = dibBytes;
    b.selectedIn = 0;
    b.width = width;
    b.height = height;
    ++r.liveBitmaps;
    r.peakBitmaps = std::max(r.peakBitmaps, r.liveBitmaps);
    return reinterpret_cast<HBITMAP>(b.handle);
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    return NewBitmap(dc, width, height, true);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT colorUse) {
    if (header == nullptr || header->biHeight == INT32_MIN)
        return nullptr;
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Without CBM_INIT it is black; an image description of the gray ramp makes it a gray one. Its
    // table is only looked at when the description says it has all 256 entries: a caller with no
    // pixels to give may pass a header alone.
    if ((init & CBM_INIT) == 0) {
        BITMAPINFOHEADER described{};
        if (info != nullptr)
            std::memcpy(&described, info, sizeof described);
        return NewBitmap(dc, width, height, true,
                         info != nullptr && colorUse == DIB_RGB_COLORS &&
                             described.biClrUsed == 256 && IsGrayRamp(info));
    }
    // Checked before the pixels are taken, so that a refused image costs no memory.
    if (info == nullptr || bits == nullptr || colorUse != DIB_RGB_COLORS)
        return nullptr;
    HBITMAP bitmap = NewBitmap(dc, width, height, false, IsGrayRamp(info));
    if (bitmap == nullptr || width == 0 || height == 0)
        return bitmap;
    if (SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, colorUse) != height) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

namespace {

// Sections up to this size keep their memory for the next one; a larger one gives it back to the
// system as it goes, so that a huge picture costs nothing once it is gone.
constexpr std::size_t spareLimit = std::size_t{32} << 20;

// Pages for a section of bytes: the spare ones when they are that many, else new ones, on a page
// boundary (so a raster read straight into them is not slowed by a misaligned copy). Null when
// there is no memory.
void* SectionMemory(Registry& r, std::size_t bytes) {
    if (r.spareSection != nullptr && r.spareBytes == bytes) {
        void* memory = r.spareSection;
        r.spareSection = nullptr;
        return memory;
    }
    if (r.spareSection != nullptr)
        munmap(r.spareSection, r.spareBytes);
    r.spareSection = nullptr;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void KeepSectionMemory(Registry& r, void* memory, std::size_t bytes) {
    if (bytes > spareLimit) {
        munmap(memory, bytes);
        return;
    }
    if (r.spareSection != nullptr)
        munmap(r.spareSection, r.spareBytes);
    r.spareSection = memory;
    r.spareBytes = bytes;
}

// The table that rows of indices go through on their way into a bitmap: none when the bitmap is a
// gray one (it takes the bytes), the rows are 32-bit pixels, or their table is the gray ramp.
std::optional<PixelTable> RowTable(bool intoGray, int bitCount, bool grayRamp,
                                   const std::array<std::uint32_t, 256>& table) {
    if (intoGray || bitCount == 32 || grayRamp)
        return std::nullopt;
    return PixelTable(table);
}

// An 8-bit image's colour table as the image's pixels (an index past the table is black); true
// when it is the gray ramp.
bool ReadColourTable(const std::uint8_t* raw, const BITMAPINFOHEADER& h,
                     std::array<std::uint32_t, 256>& table) {
    const std::size_t used = h.biClrUsed == 0 ? 256 : std::min<std::size_t>(h.biClrUsed, 256);
    bool gray = used == 256;
    for (std::size_t i = 0; i < used; ++i) {
        RGBQUAD q;
        std::memcpy(&q, raw + h.biSize + i * sizeof q, sizeof q);
        table[i] =
            opaque | std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
        gray = gray && q.rgbRed == i && q.rgbGreen == i && q.rgbBlue == i;
    }
    for (std::size_t i = used; i < 256; ++i)
        table[i] = opaque;
    return gray;
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS || section != nullptr ||
        offset != 0 || (dc != nullptr && DcSlot(dc) == SIZE_MAX))
        return nullptr;
    const auto* raw = static_cast<const std::uint8_t*>(static_cast<const void*>(info));
    BITMAPINFOHEADER h;
    std::memcpy(&h, raw, sizeof h);
    if (h.biSize < sizeof h || h.biPlanes != 1 || h.biBitCount != 8 || h.biCompression != BI_RGB ||
        h.biWidth < 0 || h.biHeight > 0 || h.biHeight == INT32_MIN)
        return nullptr;
    const int width = h.biWidth;
    const int height = -h.biHeight;
    std::array<std::uint32_t, 256> table{};
    const bool gray = ReadColourTable(raw, h, table);
    Registry& r = Reg();
    if (width == 0 || height == 0)
        return AddBitmap(r, std::make_unique<QImage>(), width, height, false);
    const std::size_t line = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    const std::size_t bytes = line * static_cast<std::size_t>(height);
    void* memory = SectionMemory(r, bytes);
    if (memory == nullptr)
        return nullptr;
    auto image = std::make_unique<QImage>(
        static_cast<uchar*>(memory), width, height, static_cast<qsizetype>(line),
        gray ? QImage::Format_Grayscale8 : QImage::Format_Indexed8);
    if (image->isNull()) {
        KeepSectionMemory(r, memory, bytes);
        return nullptr;
    }
    if (!gray)
        image->setColorTable(QList<QRgb>(table.begin(), table.end()));
    HBITMAP bitmap = AddBitmap(r, std::move(image), width, height, gray, memory, bytes);
    if (bitmap == nullptr) {
        KeepSectionMemory(r, memory, bytes);
        return nullptr;
    }
    *bits = memory;
    return bitmap;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX || r.dcSlow[d].type != DcType::Memory || colors == nullptr || start >= 256)
        return 0;
    const std::size_t b = SelectedSlot(r, d);
    if (b == SIZE_MAX || b == 0)
        return 0;
    BitmapSlot& slot = r.bitmaps[b];
    if (slot.dibMemory == nullptr || slot.image == nullptr || slot.image->isNull())
        return 0;
    QImage& image = *slot.image;
    std::array<QRgb, 256> table{};
    const QList<QRgb> before = image.colorTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = slot.gray ? qRgb(static_cast<int>(i), static_cast<int>(i), static_cast<int>(i))
                   : i < static_cast<std::size_t>(before.size()) ? before[static_cast<qsizetype>(i)]
                                                                 : opaque;
    const UINT set = std::min<UINT>(count, 256 - start);
    for (UINT i = 0; i < set; ++i) {
        const RGBQUAD& q = colors[i];
        table[start + i] =
            opaque | std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
    }
    bool ramp = true;
    for (std::size_t i = 0; i < table.size() && ramp; ++i)
        ramp = table[i] == (opaque | static_cast<std::uint32_t>(i) * 0x010101u);
    // The same pixels seen as the other format: a new view over the section's memory.
    const int width = image.width();
    const int height = image.height();
    const qsizetype line = image.bytesPerLine();
    image = QImage(static_cast<uchar*>(slot.dibMemory), width, height, line,
                   ramp ? QImage::Format_Grayscale8 : QImage::Format_Indexed8);
    if (!ramp)
        image.setColorTable(QList<QRgb>(table.begin(), table.end()));
    slot.gray = ramp;
    RefreshFast(r, d);
    return set;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    const std::size_t b = BitmapSlotOf(object);
    if (d == SIZE_MAX || b == SIZE_MAX || r.dcSlow[d].type != DcType::Memory)
        return nullptr;
    const auto dcHandle = reinterpret_cast<std::uintptr_t>(dc);
    DcSlow& s = r.dcSlow[d];
    BitmapSlot& bitmap = r.bitmaps[b];
    if (b != 0 && bitmap.selectedIn != 0 && bitmap.selectedIn != dcHandle)
        return nullptr;
    const std::uintptr_t previous = s.selected;
    const std::size_t p = BitmapSlotOf(reinterpret_cast<HGDIOBJ>(previous));
    if (p != SIZE_MAX && p != 0)
        r.bitmaps[p].selectedIn = 0;
    s.selected = bitmap.handle;
    if (b != 0)
        bitmap.selectedIn = dcHandle;
    RefreshFast(r, d);
    return reinterpret_cast<HGDIOBJ>(previous);
}

namespace {

// A gray bitmap's copy onto a paint context, expanded straight into the image the painter draws on
// (a window's backing store): the one pass from a byte a pixel to the device's 32-bit pixels that
// showing it takes, with nothing converted or copied first. Only where that is exactly what the
// painter would draw: an image of 32-bit pixels, not shared, moved whole pixels from the painter's
// coordinates, plain copying; the painter's clip and the paint's own region are kept. false when it
// is not done, and the painter draws the picture itself.
bool ExpandOntoDevice(QPainter& painter, const QRect& area, const QImage& gray, QPoint source) {
    // An indexed picture (a section with a colour map) goes through its table in the same pass.
    const bool indexed = gray.format() == QImage::Format_Indexed8;
    std::optional<PixelTable> lookUp;
    if (indexed) {
        const QList<QRgb> colours = gray.colorTable();
        std::array<std::uint32_t, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = opaque | (i < static_cast<std::size_t>(colours.size())
                                     ? colours[static_cast<qsizetype>(i)]
                                     : 0u);
        lookUp.emplace(table);
    }
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    const QTransform move = painter.deviceTransform();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        !target->isDetached() || painter.opacity() != 1.0 ||
        (painter.compositionMode() != QPainter::CompositionMode_SourceOver &&
         painter.compositionMode() != QPainter::CompositionMode_Source) ||
        move.type() > QTransform::TxTranslate || move.dx() != std::floor(move.dx()) ||
        move.dy() != std::floor(move.dy()))
        return false;
    const QPoint offset(static_cast<int>(move.dx()), static_cast<int>(move.dy()));
    QRegion region(area.translated(offset) & target->rect());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        region &= system;
    if (painter.hasClipping())
        region &= painter.clipRegion().translated(offset);
    const QPoint toSource = source - area.topLeft() - offset; // device point to source point
    uchar* bits = target->bits();
    const qsizetype line = target->bytesPerLine();
    // 2^22 pixels are 16 MiB of 32-bit pixels: half the last-level cache of a large machine.
    std::size_t pixels = 0;
    for (const QRect& part : region)
        pixels += static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height());
    const bool stream = pixels >= (std::size_t{1} << 22);
    for (const QRect& part : region) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar* from = gray.constScanLine(y + toSource.y()) + part.left() + toSource.x();
            auto* to = reinterpret_cast<std::uint32_t*>(bits + y * line) + part.left();
            if (lookUp)
                lookUp->Expand(from, to, static_cast<std::size_t>(part.width()));
            else if (stream)
                StreamGray(from, to, static_cast<std::size_t>(part.width()));
            else
                ExpandGray(from, to, static_cast<std::size_t>(part.width()));
        }
    }
    if (stream)
        FenceStreams();
    return true;
}

} // namespace

namespace {

// The rows of sr in from onto dr of the 32-bit pixels at dst (dstLine bytes a row), gray bytes
// expanded. The same image on both sides may overlap: the rows are walked against the direction
// of the move.
void CopyRows(const QImage& from, uchar* dst, qsizetype dstLine, const Rect& dr, const Rect& sr,
              bool grayFrom, bool same) {
    const auto bytes = static_cast<std::size_t>(sr.w) * 4;
    const uchar* src = from.constBits();
    const qsizetype srcLine = from.bytesPerLine();
    const bool upward = same && dr.y > sr.y;
    for (std::int64_t i = 0; i < sr.h; ++i) {
        const std::int64_t row = upward ? sr.h - 1 - i : i;
        uchar* out = dst + (dr.y + row) * dstLine + dr.x * 4;
        if (grayFrom)
            ExpandGray(src + (sr.y + row) * srcLine + sr.x, reinterpret_cast<std::uint32_t*>(out),
                       static_cast<std::size_t>(sr.w));
        else
            std::memmove(out, src + (sr.y + row) * srcLine + sr.x * 4, bytes);
    }
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dest);
    const std::size_t s = DcSlot(source);
    if (d == SIZE_MAX || s == SIZE_MAX || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    const QImage* from = SelectedImage(r, s);
    if (from == nullptr)
        return FALSE;
    const BitmapSlot& fromSlot = r.bitmaps[SelectedSlot(r, s)];
    // A gray bitmap, or a section seen through a colour table: one expand onto the device.
    const bool gray = fromSlot.gray ||
                      (fromSlot.dibMemory != nullptr && from->format() == QImage::Format_Indexed8);
    const DcSlow& to = r.dcSlow[d];
    if (to.type == DcType::Painter) {
        Rect dr{x, y, width, height};
        Rect sr{sourceX, sourceY, width, height};
        if (ClipCopy(dr, sr, from->width(), from->height(), -1, -1)) {
            const QRect area(static_cast<int>(dr.x), static_cast<int>(dr.y), static_cast<int>(dr.w),
                             static_cast<int>(dr.h));
            const QPoint at(static_cast<int>(sr.x), static_cast<int>(sr.y));
            if (!gray || !ExpandOntoDevice(*to.painter, area, *from, at))
                to.painter->drawImage(area.topLeft(), *from, QRect(at, area.size()));
            // Only a move keeps the copy's area a rectangle of whole pixels on the device.
            if (to.covered != nullptr && to.painter->transform().type() <= QTransform::TxTranslate)
                *to.covered += to.painter->transform().mapRect(area);
        }
        return TRUE;
    }
    QImage* into = SelectedImage(r, d);
    if (into == nullptr)
        return FALSE;
    // Written into, a gray bitmap becomes a display-format one first (when it is the source too,
    // both sides are then 32 bits a pixel).
    const BitmapSlot& sourceSlot = r.bitmaps[SelectedSlot(r, s)];
    // An indexed section has no 32-bit pixels to copy from.
    if (!Promote(r, SelectedSlot(r, d)) || (sourceSlot.dibMemory != nullptr && !sourceSlot.gray))
        return FALSE;
    const bool grayFrom = sourceSlot.gray;
    Rect dr{x, y, width, height};
    Rect sr{sourceX, sourceY, width, height};
    if (!ClipCopy(dr, sr, from->width(), from->height(), into->width(), into->height()))
        return TRUE;
    // Write where the context's fast path writes: calling bits() here could detach an image that a
    // test has copied, leaving SetPixel aimed at the old pixels.
    auto* dst = reinterpret_cast<uchar*>(r.dcFast[d].bits);
    if (dst != nullptr)
        CopyRows(*from, dst, into->bytesPerLine(), dr, sr, grayFrom, from == into);
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dest);
    const std::size_t s = DcSlot(source);
    if (d == SIZE_MAX || s == SIZE_MAX || rop != SRCCOPY || width < 0 || height < 0 ||
        sourceWidth < 0 || sourceHeight < 0)
        return FALSE;
    const QImage* from = SelectedImage(r, s);
    const DcSlow& to = r.dcSlow[d];
    if (from == nullptr || to.type != DcType::Painter)
        return FALSE;
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    const QRect target(x, y, width, height);
    const QRect part(sourceX, sourceY, sourceWidth, sourceHeight);
    const bool smooth = to.painter->testRenderHint(QPainter::SmoothPixmapTransform);
    if (to.stretchMode == HALFTONE) {
        // The painter's own smoothing samples two by two pixels, which at a large reduction is
        // as jagged as nearest neighbour (a fine pattern turns into stripes); the image's smooth
        // scaling averages every pixel a device pixel covers. The painter then places the result
        // one to one, its transform aside.
        const QImage picked = part == from->rect() ? *from : from->copy(part);
        const QImage scaled =
            picked.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        to.painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        to.painter->drawImage(target, scaled);
    } else {
        // Nearest neighbour: each source pixel becomes a sharp block (or is skipped), never a
        // blend.
        to.painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        to.painter->drawImage(target, *from, part);
    }
    to.painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (to.covered != nullptr && to.painter->transform().type() <= QTransform::TxTranslate) {
        // What the part of the source inside the bitmap covers, cut to the whole device pixels
        // it fills: a pixel it reaches only in part is left to the paint's background.
        const QRect inside =
            QRect(sourceX, sourceY, sourceWidth, sourceHeight).intersected(from->rect());
        if (!inside.isEmpty()) {
            auto edge = [](int at, int from0, int length, int sourceLength, bool up) {
                const std::int64_t scaled = std::int64_t{at - from0} * length;
                return static_cast<int>((scaled + (up ? sourceLength - 1 : 0)) / sourceLength);
            };
            const int left = x + edge(inside.left(), sourceX, width, sourceWidth, true);
            const int right = x + edge(inside.right() + 1, sourceX, width, sourceWidth, false);
            const int top = y + edge(inside.top(), sourceY, height, sourceHeight, true);
            const int bottom = y + edge(inside.bottom() + 1, sourceY, height, sourceHeight, false);
            if (left < right && top < bottom)
                *to.covered +=
                    to.painter->transform().mapRect(QRect(left, top, right - left, bottom - top));
        }
    }
    return TRUE;
}

int SetStretchBltMode(HDC dc, int mode) {
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    DcSlow& s = Reg().dcSlow[d];
    const int previous = s.stretchMode;
    s.stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC dc) {
    const std::size_t d = DcSlot(dc);
    return d == SIZE_MAX ? 0 : Reg().dcSlow[d].stretchMode;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX)
        return CLR_INVALID;
    const QImage* image = SelectedImage(r, d);
    if (image == nullptr || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return CLR_INVALID;
    return FromArgb(image->pixel(x, y));
}

namespace {

// Where the transfer's scan lines go: the bitmap's row of each, and how each is written.
struct ScanLayout {
    std::int64_t start;
    std::int64_t count;
    std::int64_t height;
    bool bottomUp;
    std::size_t srcLine;
    std::int64_t Row(std::int64_t i) const {
        const std::int64_t scan = start + i;
        return bottomUp ? height - 1 - scan : scan;
    }
};

// SetDIBits with the scan lines rowBytes apart; 0 for the padded spacing.
int WriteScanLines(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                   std::size_t rowBytes, const BITMAPINFO* info, UINT colorUse) {
    Registry& r = Reg();
    const std::size_t b = BitmapSlotOf(bitmap);
    if ((dc != nullptr && DcSlot(dc) == SIZE_MAX) || b == SIZE_MAX || b == 0 || bits == nullptr ||
        info == nullptr || colorUse != DIB_RGB_COLORS)
        return 0;
    BitmapSlot& slot = r.bitmaps[b];
    if (slot.selectedIn != 0)
        return 0;
    // Read as bytes: the caller's record is its own type, with the colour table right after the
    // header.
    const auto* raw = static_cast<const std::uint8_t*>(static_cast<const void*>(info));
    BITMAPINFOHEADER h;
    std::memcpy(&h, raw, sizeof h);
    const std::int64_t height = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    if (h.biSize < sizeof h || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        (h.biBitCount != 8 && h.biBitCount != 32) || h.biWidth != slot.width ||
        height != slot.height)
        return 0;
    QImage* image = slot.image.get();
    if (image == nullptr || image->isNull() || start >= height)
        return 0;
    const auto width = static_cast<std::size_t>(h.biWidth);
    const std::size_t lineBytes = width * h.biBitCount / 8;
    if (rowBytes != 0 && rowBytes < lineBytes)
        return 0;
    const std::size_t srcLine = rowBytes != 0 ? rowBytes : (width * h.biBitCount + 31) / 32 * 4;
    const ScanLayout layout{start, std::min<std::int64_t>(lines, height - start), height,
                            h.biHeight >= 0, srcLine};
    std::array<std::uint32_t, 256> table{};
    const bool gray = h.biBitCount == 8 && ReadColourTable(raw, h, table);
    // A gray bitmap takes gray bytes as they stand; other colours make it a display-format one.
    if ((slot.gray && !gray && !Promote(r, b)) || (slot.dibMemory != nullptr && !slot.gray))
        return 0;
    // Nothing else holds these pixels while the bitmap is not selected, so bits() detaches only
    // from a snapshot somebody took, which keeps its old pixels as a snapshot should.
    uchar* dstBits = image->bits();
    const qsizetype dstLine = image->bytesPerLine();
    const auto* src = static_cast<const std::uint8_t*>(bits);
    const std::optional<PixelTable> lookUp = RowTable(slot.gray, h.biBitCount, gray, table);
    for (std::int64_t i = 0; i < layout.count; ++i) {
        uchar* to = dstBits + layout.Row(i) * dstLine;
        const std::uint8_t* line = src + static_cast<std::size_t>(i) * layout.srcLine;
        auto* dst = reinterpret_cast<std::uint32_t*>(to);
        if (slot.gray)
            std::memcpy(to, line, width);
        else if (h.biBitCount == 32)
            CopyOpaque(line, dst, width);
        else if (gray)
            ExpandGray(line, dst, width);
        else
            lookUp->Expand(line, dst, width);
    }
    return static_cast<int>(layout.count);
}

} // namespace

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT colorUse) {
    return WriteScanLines(dc, bitmap, start, lines, bits, 0, info, colorUse);
}

int SetDIBitsRows(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                  std::size_t rowBytes, const BITMAPINFO* info, UINT colorUse) {
    if (rowBytes == 0)
        return 0;
    return WriteScanLines(dc, bitmap, start, lines, bits, rowBytes, info, colorUse);
}

namespace gdi_detail {

COLORREF SetPixelMiss(HDC dc, int x, int y, COLORREF color) {
    Registry& r = Reg();
    const std::size_t d = DcSlot(dc);
    if (d == SIZE_MAX)
        return CLR_INVALID;
    const std::size_t b = SelectedSlot(r, d);
    if (b == SIZE_MAX || !r.bitmaps[b].gray)
        return CLR_INVALID;
    // Drawn on pixel by pixel, a gray bitmap becomes a display-format one for good; a section
    // stays as it is.
    if (!Promote(r, b))
        return CLR_INVALID;
    return SetPixel(dc, x, y, color);
}

} // namespace gdi_detail

int GetObject(HGDIOBJ object, int size, void* out) {
    Registry& r = Reg();
    const std::size_t b = BitmapSlotOf(object);
    if (b == SIZE_MAX || out == nullptr || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP info{};
    if (b == 0) {
        info.bmWidth = 1;
        info.bmHeight = 1;
        info.bmWidthBytes = 2;
        info.bmPlanes = 1;
        info.bmBitsPixel = 1;
    } else {
        const QImage& image = *r.bitmaps[b].image;
        info.bmWidth = r.bitmaps[b].width;
        info.bmHeight = r.bitmaps[b].height;
        // A gray bitmap stands for a display-format one: its lines are 4 bytes a pixel.
        info.bmWidthBytes = image.isNull()      ? 0
                            : r.bitmaps[b].gray ? 4 * r.bitmaps[b].width
                                                : static_cast<std::int32_t>(image.bytesPerLine());
        info.bmPlanes = 1;
        info.bmBitsPixel = 32;
        if (r.bitmaps[b].dibMemory != nullptr) {
            info.bmWidthBytes = static_cast<std::int32_t>(image.bytesPerLine());
            info.bmBitsPixel = 8;
            info.bmBits = r.bitmaps[b].dibMemory;
        }
    }
    std::memcpy(out, &info, sizeof info);
    return static_cast<int>(sizeof info);
}

BOOL DeleteObject(HGDIOBJ object) {
    Registry& r = Reg();
    const std::size_t b = BitmapSlotOf(object);
    if (b == SIZE_MAX)
        return FALSE;
    if (b == 0)
        return TRUE;
    Deselect(r, b);
    BitmapSlot& bitmap = r.bitmaps[b];
    bitmap.handle = 0;
    bitmap.image.reset();
    if (bitmap.dibMemory != nullptr)
        KeepSectionMemory(r, bitmap.dibMemory, bitmap.dibBytes);
    bitmap.dibMemory = nullptr;
    bitmap.dibBytes = 0;
    --r.liveBitmaps;
    if (bitmap.generation != lastGeneration)
        r.freeBitmaps.push_back(b);
    return TRUE;
}

const QImage* GetBitmapImage(HBITMAP bitmap) {
    Registry& r = Reg();
    const std::size_t b = BitmapSlotOf(bitmap);
    if (b == SIZE_MAX || b == 0)
        return nullptr;
    return r.bitmaps[b].image.get();
}

std::size_t LiveBitmapCount() {
    return Reg().liveBitmaps;
}

std::size_t PeakBitmapCount() {
    return Reg().peakBitmaps;
}

void ResetPeakBitmapCount() {
    Reg().peakBitmaps = Reg().liveBitmaps;
}

} // namespace win32
