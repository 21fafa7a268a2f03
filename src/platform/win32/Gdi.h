#pragma once

// Graphics calls under their Win32 names: device contexts, bitmaps, pixels, block copy, bulk
// transfer from device-independent pixels, device capabilities.
//
// Device contexts come in three kinds. A display context (CreateDC with "DISPLAY") answers
// GetDeviceCaps and makes compatible bitmaps; nothing can be drawn on it. A memory context
// (CreateCompatibleDC) draws into the bitmap selected into it; it starts with the 1 by 1 stock
// bitmap selected, so that SelectObject returns a previous bitmap the way callers expect; SetPixel
// draws into memory contexts only. A painter context (GdiQt.h, platform-internal) takes BitBlt onto
// a widget during its paint event.
//
// Bitmaps are 32 bits per pixel, the display's format; COLORREF is 0x00BBGGRR as on Win32. One made
// by CreateDIBitmap from an 8-bit image whose colour table is the gray ramp keeps the image's bytes
// instead, and its pixels become 32-bit only where BitBlt copies them (straight into a window's
// backing store while it paints); every call still sees the display-format bitmap it stands for,
// and one that writes other colours into it (SetPixel, a copy into it, a transfer through another
// table) first makes it one for good.
//
// Handles are checked: a handle that was deleted, that never existed or that names an object of
// another kind is refused by every call (null, 0 or CLR_INVALID), and a handle value is never
// handed out again once its object is gone. A bitmap can be selected into one memory context at a
// time. Deleting a bitmap that is still selected deselects it first, so no context ever draws into
// freed memory. Everything runs on the user-interface thread; nothing is locked.

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>

namespace win32 {

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr DWORD SRCCOPY = 0x00CC0020u;
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD CBM_INIT = 4;

// SetStretchBltMode's modes. HALFTONE asks StretchBlt to smooth (each device pixel the average of
// the source pixels it covers); the others keep the nearest source pixel.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned GetRValue(COLORREF c) {
    return c & 0xFFu;
}
constexpr unsigned GetGValue(COLORREF c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned GetBValue(COLORREF c) {
    return (c >> 16) & 0xFFu;
}

// What GetObject tells about a bitmap. bmBits is null but for a section (CreateDIBSection), whose
// pixels the caller writes anyway.
struct BITMAP {
    std::int32_t bmType;
    std::int32_t bmWidth;
    std::int32_t bmHeight;
    std::int32_t bmWidthBytes;
    std::uint16_t bmPlanes;
    std::uint16_t bmBitsPixel;
    void* bmBits;
};

// One entry of a colour table.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// The description of device-independent pixels. The colour table (biClrUsed entries, 0 meaning all
// 256 of an 8-bit image) starts biSize bytes after the header's first byte, as on Win32, so a
// caller declares a record of its own with a header and as many entries as it needs.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // below 0: the first scan line is the top row; above 0: the bottom row
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// driver must be "DISPLAY" (any case); device, output and mode are ignored. Null when there is no
// Qt GUI application with a screen.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* mode);
// A memory context; dc may be null (the display) or any live context.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// A bitmap of width x height, black, in the display's format. 0 x 0 is a valid, empty bitmap;
// negative or unallocatable sizes give null.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap in the display's format of header's width and height (either sign: the absolute value),
// like CreateCompatibleBitmap's. With CBM_INIT in init, its pixels are written from bits as
// SetDIBits writes all of its scan lines, and it is not filled with black first; null when they
// cannot be (see SetDIBits). Without CBM_INIT it is black (and gray, see above, when info describes
// an 8-bit image of the gray ramp).
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT colorUse);
// A device-independent section: a bitmap whose pixels the caller writes at *bits, as on Win32,
// for as long as the bitmap lives (DeleteObject frees them). Taken as our callers use it: 8 bits
// a pixel through info's colour table (DIB_RGB_COLORS), uncompressed, top-down (biHeight below 0:
// the first scan line is the top row), no file-mapping section; the scan lines are padded to a
// multiple of 4 bytes and start on a page boundary. The pixels hold no defined values until they
// are written: a section's memory is recycled for the next one of its size. A section whose
// table is the gray ramp is gray (see above) and copies onto a window through the same expand.
// Unlike other bitmaps a section never changes format: a call that would write other colours
// into it (SetPixel, a copy into it, a transfer through another table) is refused. A 0-pixel
// section is a valid, empty bitmap with *bits null. Null (and *bits null) when it cannot be made.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Sets entries start .. start + count - 1 (clipped to 256) of the colour table of the section
// selected into the memory context dc, and returns how many were set (0 when dc holds no section).
// The section keeps its pixels and only shows them through the new colours: whose table is then
// the gray ramp is gray, and any other is shown through its table, by a table-lookup expand
// straight into a window's backing store as it paints.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
// Selects a bitmap into a memory context and returns the one selected before; null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
// Copies the source rectangle onto the destination rectangle, scaled. By nearest neighbour (a
// pixel becomes a block of whole device pixels, or is left out) unless the destination's stretch
// mode is HALFTONE: then smoothed, so that a reduced picture shows the average of the pixels each
// device pixel covers, not every nth of them. Only onto a paint context (the display during a
// paint); SRCCOPY only.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// The stretch mode of a context, BLACKONWHITE when new; returns the mode before, 0 for a refused
// handle or a mode that is none of the four.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
COLORREF GetPixel(HDC dc, int x, int y);
// Writes scan lines start .. start + lines - 1 of a device-independent image into a bitmap, in one
// transfer, and returns how many scan lines were written (0 on failure). Taken as our callers use
// it: uncompressed (BI_RGB), one plane, 8 bits per pixel through a colour table (DIB_RGB_COLORS;
// an index past the table is black) or 32 bits per pixel (blue, green, red, unused), each scan
// line padded to a multiple of 4 bytes, and the image as wide and as high as the bitmap. Lines past
// the image's height are left out. As on Win32 the bitmap must not be selected into a context; dc
// is only checked (null or a live context). An 8-bit image whose table is the gray ramp (entry v is
// v, v, v) takes the vectorised expand that the frames of the viewer need.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT colorUse);
// SetDIBits for scan lines rowBytes apart instead of padded to 4 bytes, rowBytes at least one
// line's bytes (0 otherwise): rows laid out as a file holds them go in one transfer whatever the
// width, with no pass that pads them first. Not a Win32 call.
int SetDIBitsRows(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                  std::size_t rowBytes, const BITMAPINFO* info, UINT colorUse);
// Fills a BITMAP record (size must be at least sizeof(BITMAP)) and returns the bytes written.
int GetObject(HGDIOBJ object, int size, void* out);
// Deletes a bitmap; the stock bitmap is never deleted (the call succeeds and does nothing).
BOOL DeleteObject(HGDIOBJ object);

namespace gdi_detail {

// The part of a device context that SetPixel needs, in a table of fixed size and address, so that
// the inline fast path needs no load to find it. The fields avoid 32-bit types on purpose: a pixel
// store through a std::uint32_t* cannot alias them, so in a loop of SetPixel calls a compiler keeps
// them in registers and each call costs little more than its store.
struct DcFast {
    std::uintptr_t handle; // the live handle of this slot; 0 when the slot is free
    std::uint32_t* bits;   // first pixel of the selected bitmap; null when nothing is drawable
    std::ptrdiff_t stride; // pixels per row of the selected bitmap
    std::ptrdiff_t width;  // 0 unless a bitmap with pixels is selected
    std::ptrdiff_t height;
};

// At most this many device contexts are alive at once; CreateDC and CreateCompatibleDC give null
// beyond it, as Win32 does at its own handle limit.
constexpr std::size_t maxDcs = 8192;
inline DcFast dcTable[maxDcs];

// A miss of SetPixel's fast path: a gray bitmap selected (see SetPixel) is made a display-format
// one and the pixel set; otherwise CLR_INVALID.
COLORREF SetPixelMiss(HDC dc, int x, int y, COLORREF color);

} // namespace gdi_detail

// Inline because its callers draw with it pixel by pixel. Every field is read whatever the
// outcome, from a slot that always exists, and the only call is on the miss, so nothing forces a
// reload from one pixel to the next. Only a memory context with a bitmap selected can be drawn on
// pixel by pixel; on any other context, on a refused handle and outside the bitmap the call does
// nothing and returns CLR_INVALID. Otherwise it returns the colour set (a gray bitmap, which has no
// fast path, is made a display-format one on the miss and then set).
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    const auto h = reinterpret_cast<std::uintptr_t>(dc);
    const gdi_detail::DcFast& f = gdi_detail::dcTable[h % gdi_detail::maxDcs];
    // A free slot has no width, so a stale or null handle that happens to match it draws nothing.
    std::uint32_t* const bits = f.bits;
    const std::ptrdiff_t stride = f.stride;
    const bool ok = (f.handle == h) &
                    (static_cast<std::size_t>(x) < static_cast<std::size_t>(f.width)) &
                    (static_cast<std::size_t>(y) < static_cast<std::size_t>(f.height));
    if (!ok)
        return gdi_detail::SetPixelMiss(dc, x, y, color);
    // 0x00BBGGRR to the image's 0xAARRGGBB.
    bits[y * stride + x] = 0xFF000000u | (__builtin_bswap32(color) >> 8);
    return color & 0x00FFFFFFu;
}

} // namespace win32
