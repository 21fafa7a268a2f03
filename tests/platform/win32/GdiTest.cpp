#include "platform/win32/Gdi.h"
#include "platform/win32/GdiQt.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace win32;

namespace {

// A memory context with a fresh bitmap selected; releases both.
struct Canvas {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap;
    Canvas(int w, int h) : bitmap(CreateCompatibleBitmap(display, w, h)) {
        SelectObject(dc, bitmap);
    }
    ~Canvas() {
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteDC(display);
    }
    void Fill() { // each pixel a distinct colour: red x, green y, blue 7
        const QImage* image = GetBitmapImage(bitmap);
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                SetPixel(dc, x, y, RGB(x, y, 7));
    }
};

} // namespace

TEST(Gdi, DisplayContextAnswersScreenDpi) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), std::lround(screen->logicalDotsPerInchX()));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), std::lround(screen->logicalDotsPerInchY()));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // Nothing can be drawn on the display itself.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(DeleteDC(dc), 1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
    EXPECT_EQ(DeleteDC(dc), 0);

    HDC lower = CreateDC("display", nullptr, nullptr, nullptr);
    EXPECT_NE(lower, nullptr);
    DeleteDC(lower);
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(Gdi, SetPixelStoresColourInBitmapAndRefusesOutside) {
    Canvas c(3, 2);
    BITMAP info{};
    ASSERT_EQ(GetObject(c.bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(GetObject(c.bitmap, sizeof info - 1, &info), 0);

    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(0, 0, 0)); // a new bitmap is black
    EXPECT_EQ(SetPixel(c.dc, 2, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(10, 20, 30));
    // COLORREF is 0x00BBGGRR; the image holds the same colour in Qt's order.
    EXPECT_EQ(GetBitmapImage(c.bitmap)->pixel(2, 1), qRgb(10, 20, 30));

    const int outside[][2] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {-2147483647 - 1, 0}};
    for (const auto& p : outside) {
        EXPECT_EQ(SetPixel(c.dc, p[0], p[1], RGB(255, 255, 255)), CLR_INVALID)
            << p[0] << "," << p[1];
        EXPECT_EQ(GetPixel(c.dc, p[0], p[1]), CLR_INVALID);
    }
    const QImage* image = GetBitmapImage(c.bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 2 || y != 1) {
                EXPECT_EQ(image->pixel(x, y), qRgb(0, 0, 0));
            }
}

TEST(Gdi, NewMemoryContextHoldsStockBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ stock = SelectObject(dc, bitmap);
    ASSERT_NE(stock, nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObject(stock, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(GetBitmapImage(static_cast<HBITMAP>(stock)), nullptr);
    // Putting the stock bitmap back frees the bitmap for another context.
    EXPECT_EQ(SelectObject(dc, stock), bitmap);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), stock);
    EXPECT_EQ(DeleteObject(stock), 1); // harmless, and the stock bitmap stays
    EXPECT_EQ(GetObject(stock, sizeof info, &info), static_cast<int>(sizeof info));
    DeleteDC(other);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Gdi, DeletedHandlesAreRefusedEverywhere) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    ASSERT_EQ(DeleteObject(bitmap), 1);
    EXPECT_EQ(DeleteObject(bitmap), 0);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(GetBitmapImage(bitmap), nullptr);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);

    HBITMAP live = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, live);
    ASSERT_EQ(DeleteDC(dc), 1);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, live), nullptr);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 1, 1), nullptr);
    // The slot is reused under a new value; the stale value still draws nothing.
    HDC next = CreateCompatibleDC(nullptr);
    EXPECT_NE(next, dc);
    EXPECT_NE(SelectObject(next, live), nullptr); // deleting dc let go of the bitmap
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(GetPixel(next, 0, 0), RGB(0, 0, 0));
    DeleteDC(next);
    DeleteObject(live);
}

TEST(Gdi, HandleOfOneKindIsNoHandleOfTheOther) {
    Canvas c(2, 2);
    HDC bitmapAsDc = reinterpret_cast<HDC>(c.bitmap);
    EXPECT_EQ(SetPixel(bitmapAsDc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(DeleteDC(bitmapAsDc), 0);
    EXPECT_EQ(SelectObject(c.dc, c.dc), nullptr);
    EXPECT_EQ(DeleteObject(c.dc), 0);
    BITMAP info{};
    EXPECT_EQ(GetObject(c.dc, sizeof info, &info), 0);
    EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(reinterpret_cast<HDC>(std::uintptr_t{0x12345}), 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, 0, 0, RGB(1, 1, 1)), RGB(1, 1, 1)); // both still alive
}

TEST(Gdi, HandleValuesAreNeverHandedOutTwice) {
    std::set<void*> seen;
    for (int i = 0; i < 500; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, 1);
        EXPECT_TRUE(seen.insert(dc).second);
        EXPECT_TRUE(seen.insert(bitmap).second);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

TEST(Gdi, ContextsBeyondTheLimitAreRefusedNotMisplaced) {
    std::vector<HDC> dcs;
    for (HDC dc; (dc = CreateCompatibleDC(nullptr)) != nullptr;) {
        dcs.push_back(dc);
        ASSERT_LE(dcs.size(), gdi_detail::maxDcs);
    }
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 1, 1);
    EXPECT_EQ(bitmap, nullptr); // a null context is no display context to make bitmaps for
    for (HDC dc : dcs)
        EXPECT_EQ(DeleteDC(dc), 1);
    HDC again = CreateCompatibleDC(nullptr);
    EXPECT_NE(again, nullptr);
    DeleteDC(again);
}

TEST(Gdi, DeletingSelectedBitmapDetachesItFromContext) {
    const std::size_t before = LiveBitmapCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    SelectObject(dc, bitmap);
    EXPECT_EQ(LiveBitmapCount(), before + 1);
    ResetPeakBitmapCount();
    HBITMAP second = CreateCompatibleBitmap(dc, 1, 1);
    DeleteObject(second);
    EXPECT_EQ(PeakBitmapCount(), before + 2);
    ASSERT_EQ(DeleteObject(bitmap), 1);
    EXPECT_EQ(LiveBitmapCount(), before);
    // Under ASan a write into the freed image would be reported here.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(9, 9, 9)), CLR_INVALID);
    HDC dest = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dest, 8, 8);
    SelectObject(dest, target);
    EXPECT_EQ(BitBlt(dest, 0, 0, 8, 8, dc, 0, 0, SRCCOPY), 0);
    DeleteDC(dest);
    DeleteObject(target);
    EXPECT_EQ(DeleteDC(dc), 1);
}

TEST(Gdi, BitmapIsSelectedIntoOneContextAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 2, 2);
    ASSERT_NE(SelectObject(a, bitmap), nullptr);
    EXPECT_EQ(SelectObject(a, bitmap), bitmap); // again into the same one is fine
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    DeleteDC(a);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b);
    DeleteObject(bitmap);
}

TEST(Gdi, SizesOfBitmaps) {
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        int w, h;
        bool made;
    } cases[] = {{0, 0, true}, {0, 5, true}, {5, 0, true}, {-1, 5, false}, {5, -1, false}};
    for (const Case& k : cases) {
        HBITMAP bitmap = CreateCompatibleBitmap(dc, k.w, k.h);
        ASSERT_EQ(bitmap != nullptr, k.made) << k.w << "x" << k.h;
        if (!bitmap)
            continue;
        BITMAP info{};
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, k.w);
        EXPECT_EQ(info.bmHeight, k.h);
        EXPECT_NE(SelectObject(dc, bitmap), nullptr);
        EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), CLR_INVALID);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 2, 2), nullptr);
    DeleteDC(dc);
}

TEST(Gdi, BitBltBetweenMemoryContextsClipsToBothBitmaps) {
    Canvas src(4, 4);
    src.Fill();
    struct Case {
        int x, y, w, h, sx, sy;
    } cases[] = {
        {0, 0, 4, 4, 0, 0},   // the whole of it
        {2, 1, 4, 4, 0, 0},   // cut by the destination's right and bottom
        {-1, -2, 4, 4, 0, 0}, // and by its left and top
        {0, 0, 4, 4, 1, 3},   // cut by the source
        {1, 1, 2, 2, -1, -1}, // the source's outside stays untouched
        {0, 0, 10, 10, 5, 0}, // nothing of the source at all
    };
    for (const Case& k : cases) {
        Canvas dst(3, 3);
        ASSERT_EQ(BitBlt(dst.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, SRCCOPY), 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int fx = x - k.x + k.sx, fy = y - k.y + k.sy;
                const bool copied = x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h &&
                                    fx >= 0 && fx < 4 && fy >= 0 && fy < 4;
                EXPECT_EQ(GetPixel(dst.dc, x, y), copied ? RGB(fx, fy, 7) : RGB(0, 0, 0))
                    << "case " << (&k - cases) << " at " << x << "," << y;
            }
    }
    Canvas dst(3, 3);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086), 0); // only SRCCOPY
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, -1, 1, src.dc, 0, 0, SRCCOPY), 0);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, src.display, 0, 0, SRCCOPY), 0);
}

TEST(Gdi, BitBltWithinOneContextHandlesOverlap) {
    Canvas c(4, 4);
    c.Fill();
    ASSERT_EQ(BitBlt(c.dc, 0, 1, 4, 3, c.dc, 0, 0, SRCCOPY), 1); // one row down
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(GetPixel(c.dc, 2, y), RGB(2, y - 1, 7));
    ASSERT_EQ(BitBlt(c.dc, 0, 0, 4, 3, c.dc, 0, 1, SRCCOPY), 1); // and back up
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(GetPixel(c.dc, 2, y), RGB(2, y, 7));
}

TEST(Gdi, PainterContextPaintsOntoItsDevice) {
    Canvas src(3, 2);
    src.Fill();
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(255, 255, 255));
    {
        QPainter painter(&target);
        HDC dc = CreatePainterDC(&painter);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), target.logicalDpiX());
        EXPECT_EQ(BitBlt(dc, 2, 3, 3, 2, src.dc, 0, 0, SRCCOPY), 1);
        // Single pixels go into memory contexts only; on screen everything is a block copy.
        EXPECT_EQ(SetPixel(dc, 0, 0, RGB(40, 50, 60)), CLR_INVALID);
        EXPECT_EQ(SelectObject(dc, src.bitmap), nullptr); // only memory contexts select
        EXPECT_EQ(DeleteDC(dc), 1);
        EXPECT_EQ(BitBlt(dc, 0, 0, 3, 2, src.dc, 0, 0, SRCCOPY), 0);
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.pixel(2 + x, 3 + y), qRgb(x, y, 7));
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));

    QPainter idle;
    EXPECT_EQ(CreatePainterDC(&idle), nullptr);
    EXPECT_EQ(CreatePainterDC(nullptr), nullptr);
}

namespace {

// An 8-bit device-independent image's description with its colour table: the gray ramp, or a
// table whose entries differ in each channel, so that a swap of channels shows.
struct Dib8 {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    Dib8(int width, int height, bool grayRamp, DWORD used = 256) {
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biCompression = BI_RGB;
        header.biClrUsed = used;
        for (int v = 0; v < 256; ++v)
            colors[v] = grayRamp ? RGBQUAD{BYTE(v), BYTE(v), BYTE(v), 0}
                                 : RGBQUAD{BYTE(v / 2), BYTE(255 - v), BYTE(v), 0};
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    QRgb Colour(int v) const {
        return qRgb(colors[v].rgbRed, colors[v].rgbGreen, colors[v].rgbBlue);
    }
};

// Black bitmaps made for the display, released at the end.
struct Bitmaps {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<HBITMAP> made;
    HBITMAP Make(int w, int h) {
        made.push_back(CreateCompatibleBitmap(display, w, h));
        return made.back();
    }
    ~Bitmaps() {
        for (HBITMAP b : made)
            DeleteObject(b);
        DeleteDC(display);
    }
};

} // namespace

namespace {

// The pixels of image that are not the colour of their byte in bits, scan lines line bytes apart.
int WrongPixels(const QImage& image, const std::vector<BYTE>& bits, int line, bool topDown,
                const Dib8& dib) {
    int wrong = 0;
    for (int scan = 0; scan < image.height(); ++scan) {
        const int row = topDown ? scan : image.height() - 1 - scan;
        for (int x = 0; x < image.width(); ++x)
            wrong += image.pixel(x, row) != dib.Colour(bits[scan * line + x]);
    }
    return wrong;
}

} // namespace

TEST(Gdi, SetDIBitsWritesEveryPixelThroughTheColourTable) {
    // 261 wide: sixteen blocks of sixteen pixels and a tail of five; row 0 holds every byte value.
    // Scan lines padded to 264 bytes (SetDIBits), or rows 261 bytes apart as a file holds them, or
    // 270 (SetDIBitsRows); the bytes between rows are never shown.
    const int w = 261, h = 2;
    for (const int line : {264, 261, 270}) {
        std::vector<BYTE> bits(static_cast<std::size_t>(line) * h, 0xEE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[y * line + x] = BYTE((x + 97 * y) & 0xFF);
        for (const bool gray : {true, false}) {
            for (const bool topDown : {true, false}) {
                Bitmaps bitmaps;
                HBITMAP bitmap = bitmaps.Make(w, h);
                const Dib8 dib(w, topDown ? -h : h, gray);
                const int written =
                    line == 264
                        ? SetDIBits(nullptr, bitmap, 0, h, bits.data(), dib.Info(), DIB_RGB_COLORS)
                        : SetDIBitsRows(nullptr, bitmap, 0, h, bits.data(),
                                        static_cast<std::size_t>(line), dib.Info(), DIB_RGB_COLORS);
                ASSERT_EQ(written, h) << line;
                EXPECT_EQ(WrongPixels(*GetBitmapImage(bitmap), bits, line, topDown, dib), 0)
                    << "line " << line << " gray " << gray << " top-down " << topDown;
            }
        }
    }
    // Rows closer than a row's bytes, or no spacing, are refused and write nothing.
    Bitmaps bitmaps;
    HBITMAP bitmap = bitmaps.Make(w, h);
    const Dib8 dib(w, h, true);
    const std::vector<BYTE> bits(static_cast<std::size_t>(264) * h, 0x80);
    EXPECT_EQ(SetDIBitsRows(nullptr, bitmap, 0, h, bits.data(), 260, dib.Info(), DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsRows(nullptr, bitmap, 0, h, bits.data(), 0, dib.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetBitmapImage(bitmap)->pixel(0, 0), qRgb(0, 0, 0));
}

TEST(Gdi, SetDIBitsTakesPartsShortTablesAnd32BitPixels) {
    Bitmaps bitmaps;
    const BYTE gray[] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    // Scan lines 1 to 5 of a 3-line image: lines 1 and 2 are written, line 0 stays black.
    HBITMAP part = bitmaps.Make(3, 3);
    const Dib8 ramp(3, -3, true);
    EXPECT_EQ(SetDIBits(nullptr, part, 1, 5, gray, ramp.Info(), DIB_RGB_COLORS), 2);
    const QImage* image = GetBitmapImage(part);
    EXPECT_EQ(image->pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image->pixel(0, 1), qRgb(10, 10, 10));
    EXPECT_EQ(image->pixel(2, 2), qRgb(60, 60, 60));
    EXPECT_EQ(SetDIBits(nullptr, part, 3, 1, gray, ramp.Info(), DIB_RGB_COLORS), 0);

    // Two entries: every index past them is black.
    HBITMAP shortTable = bitmaps.Make(3, 1);
    const Dib8 two(3, 1, false, 2);
    const BYTE indices[] = {0, 1, 2, 0};
    EXPECT_EQ(SetDIBits(nullptr, shortTable, 0, 1, indices, two.Info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetBitmapImage(shortTable)->pixel(1, 0), two.Colour(1));
    EXPECT_EQ(GetBitmapImage(shortTable)->pixel(2, 0), qRgb(0, 0, 0));

    // 32 bits: blue, green, red, unused.
    HBITMAP full = bitmaps.Make(2, 1);
    BITMAPINFO info{};
    info.bmiHeader = ramp.header;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 32;
    const BYTE bgrx[] = {1, 2, 3, 0, 200, 100, 50, 9};
    EXPECT_EQ(SetDIBits(nullptr, full, 0, 1, bgrx, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetBitmapImage(full)->pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(GetBitmapImage(full)->pixel(1, 0), qRgb(50, 100, 200));
}

TEST(Gdi, SetDIBitsRefusesWhatItCannotWrite) {
    Bitmaps bitmaps;
    const BYTE bits[16] = {200, 200, 200, 200, 200, 200, 200, 200};
    HBITMAP target = bitmaps.Make(2, 2);
    const Dib8 ok(2, -2, true);
    auto with = [&](auto change) {
        Dib8 d = ok;
        change(d.header);
        return d;
    };
    const Dib8 wide = with([](BITMAPINFOHEADER& h) { h.biWidth = 3; });
    const Dib8 tall = with([](BITMAPINFOHEADER& h) { h.biHeight = -3; });
    const Dib8 bits24 = with([](BITMAPINFOHEADER& h) { h.biBitCount = 24; });
    const Dib8 packed = with([](BITMAPINFOHEADER& h) { h.biCompression = 1; });
    const Dib8 shortHeader = with([](BITMAPINFOHEADER& h) { h.biSize = 12; });
    for (const Dib8* d : {&wide, &tall, &bits24, &packed, &shortHeader})
        EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, bits, d->Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, bits, ok.Info(), 1), 0); // palette indices
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, nullptr, ok.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, bits, nullptr, DIB_RGB_COLORS), 0);

    // Selected into a context, as on Win32; a stale context; a stale bitmap; the stock bitmap.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(memory, target);
    EXPECT_EQ(SetDIBits(nullptr, target, 0, 2, bits, ok.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(
        SetDIBits(nullptr, static_cast<HBITMAP>(stock), 0, 2, bits, ok.Info(), DIB_RGB_COLORS), 0);
    DeleteDC(memory);
    EXPECT_EQ(SetDIBits(memory, target, 0, 2, bits, ok.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetBitmapImage(target)->pixel(1, 1), qRgb(0, 0, 0)); // nothing written so far
    EXPECT_EQ(SetDIBits(bitmaps.display, target, 0, 2, bits, ok.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetBitmapImage(target)->pixel(1, 1), qRgb(200, 200, 200));
    HBITMAP gone = bitmaps.Make(2, 2);
    DeleteObject(gone);
    EXPECT_EQ(SetDIBits(nullptr, gone, 0, 2, bits, ok.Info(), DIB_RGB_COLORS), 0);
    // A bitmap with no pixels takes nothing.
    const Dib8 empty(0, 2, true);
    EXPECT_EQ(SetDIBits(nullptr, bitmaps.Make(0, 2), 0, 2, bits, empty.Info(), DIB_RGB_COLORS), 0);
}

TEST(Gdi, CreateDIBitmapMakesABitmapWrittenWholeOrBlack) {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const std::size_t live = LiveBitmapCount();
    const BYTE bits[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const bool topDown : {true, false}) {
        const Dib8 dib(4, topDown ? -2 : 2, true);
        HBITMAP b =
            CreateDIBitmap(display, &dib.header, CBM_INIT, bits, dib.Info(), DIB_RGB_COLORS);
        ASSERT_NE(b, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObject(b, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(GetBitmapImage(b)->pixel(0, 0), topDown ? qRgb(1, 1, 1) : qRgb(5, 5, 5));
        EXPECT_EQ(GetBitmapImage(b)->pixel(3, 1), topDown ? qRgb(8, 8, 8) : qRgb(4, 4, 4));
        DeleteObject(b);
    }
    const Dib8 dib(4, -2, true);
    HBITMAP black = CreateDIBitmap(display, &dib.header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(GetBitmapImage(black)->pixel(3, 1), qRgb(0, 0, 0));
    DeleteObject(black);
    // Refused pixels leave no bitmap behind; a stale context makes none.
    Dib8 bad = dib;
    bad.header.biBitCount = 4;
    EXPECT_EQ(CreateDIBitmap(display, &bad.header, CBM_INIT, bits, bad.Info(), DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(CreateDIBitmap(display, &dib.header, CBM_INIT, nullptr, dib.Info(), DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(CreateDIBitmap(display, nullptr, CBM_INIT, bits, dib.Info(), DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(LiveBitmapCount(), live);
    DeleteDC(display);
    EXPECT_EQ(CreateDIBitmap(display, &dib.header, CBM_INIT, bits, dib.Info(), DIB_RGB_COLORS),
              nullptr);
}

namespace {

// A bitmap made from an 8-bit gray image, whose pixel (x, y) is gray (x * 7 + y * 31) & 0xFF.
struct GrayBitmap {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = nullptr;
    HGDIOBJ stock = nullptr;
    static int Level(int x, int y) { return (x * 7 + y * 31) & 0xFF; }
    GrayBitmap(int w, int h) {
        const Dib8 dib(w, -h, true);
        const int line = (w + 3) & ~3;
        std::vector<BYTE> bits(static_cast<std::size_t>(line) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[y * line + x] = BYTE(Level(x, y));
        bitmap =
            CreateDIBitmap(display, &dib.header, CBM_INIT, bits.data(), dib.Info(), DIB_RGB_COLORS);
        stock = SelectObject(dc, bitmap);
    }
    ~GrayBitmap() {
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteDC(display);
    }
    COLORREF Gray(int x, int y) const { return RGB(Level(x, y), Level(x, y), Level(x, y)); }
};

} // namespace

// A bitmap of a gray image keeps its bytes, and is to every call the display bitmap it stands for:
// read, copied from, copied into, written through another colour table, drawn on pixel by pixel.
TEST(Gdi, GrayBitmapActsAsTheDisplayBitmapItStandsFor) {
    {
        GrayBitmap gray(5, 3);
        ASSERT_NE(gray.bitmap, nullptr);
        EXPECT_EQ(GetBitmapImage(gray.bitmap)->format(), QImage::Format_Grayscale8);
        BITMAP info{};
        ASSERT_NE(GetObject(gray.bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmBitsPixel, 32);
        EXPECT_EQ(info.bmWidthBytes, 20);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(GetPixel(gray.dc, x, y), gray.Gray(x, y)) << x << "," << y;
        // Copied into a display bitmap, clipped to both.
        Canvas into(4, 4);
        EXPECT_EQ(BitBlt(into.dc, 1, 1, 9, 9, gray.dc, 2, 1, SRCCOPY), 1);
        EXPECT_EQ(GetPixel(into.dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(into.dc, 1, 1), gray.Gray(2, 1));
        EXPECT_EQ(GetPixel(into.dc, 3, 2), gray.Gray(4, 2));
        EXPECT_EQ(GetPixel(into.dc, 3, 3), RGB(0, 0, 0)); // past the gray bitmap's last row
        // Drawn on pixel by pixel: the pixel set, the others kept, outside refused.
        EXPECT_EQ(SetPixel(gray.dc, 1, 2, RGB(200, 10, 30)), RGB(200, 10, 30));
        EXPECT_EQ(GetPixel(gray.dc, 1, 2), RGB(200, 10, 30));
        EXPECT_EQ(GetPixel(gray.dc, 4, 2), gray.Gray(4, 2));
        EXPECT_EQ(SetPixel(gray.dc, 5, 0, RGB(1, 2, 3)), CLR_INVALID);
    }
    {
        // Copied into from a display bitmap, and within itself (overlapping).
        GrayBitmap gray(5, 3);
        Canvas from(2, 2);
        from.Fill();
        EXPECT_EQ(BitBlt(gray.dc, 3, 1, 2, 2, from.dc, 0, 0, SRCCOPY), 1);
        EXPECT_EQ(GetPixel(gray.dc, 4, 2), RGB(1, 1, 7));
        EXPECT_EQ(GetPixel(gray.dc, 2, 2), gray.Gray(2, 2));
        EXPECT_EQ(BitBlt(gray.dc, 1, 0, 3, 3, gray.dc, 0, 0, SRCCOPY), 1);
        EXPECT_EQ(GetPixel(gray.dc, 1, 0), gray.Gray(0, 0));
        EXPECT_EQ(GetPixel(gray.dc, 3, 2), gray.Gray(2, 2));
        EXPECT_EQ(GetPixel(gray.dc, 4, 2), RGB(1, 1, 7));
    }
    {
        // Written through a table of other colours, and again through the gray ramp.
        GrayBitmap gray(5, 3);
        SelectObject(gray.dc, gray.stock); // SetDIBits writes no selected bitmap
        const Dib8 colours(5, -3, false);
        const BYTE row[8] = {0, 50, 100, 150, 250, 0, 0, 0};
        EXPECT_EQ(SetDIBits(nullptr, gray.bitmap, 1, 1, row, colours.Info(), DIB_RGB_COLORS), 1);
        const Dib8 ramp(5, -3, true);
        EXPECT_EQ(SetDIBits(nullptr, gray.bitmap, 2, 1, row, ramp.Info(), DIB_RGB_COLORS), 1);
        const QImage* image = GetBitmapImage(gray.bitmap);
        EXPECT_EQ(image->pixel(2, 0), qRgb(2 * 7, 2 * 7, 2 * 7));
        EXPECT_EQ(image->pixel(3, 1), colours.Colour(150));
        EXPECT_EQ(image->pixel(4, 2), qRgb(250, 250, 250));
    }
}

namespace {

enum class PaintSetup { Plain, Moved, Clipped, PaintRegion, PartPixel, Premultiplied, Pixmap };

// Draws part of a picture at (2, 3) through a painter set up for the case: through the gray
// bitmap selected into from, or by the painter itself from colour, the same picture in 32 bits.
void DrawPicture(QPaintDevice& device, PaintSetup setup, bool throughBitmap, HDC from,
                 const QImage& colour) {
    // A paint's own region, in the device's coordinates, is the engine's before it begins.
    if (setup == PaintSetup::PaintRegion)
        device.paintEngine()->setSystemClip(QRegion(4, 4, 20, 6) + QRegion(30, 0, 5, 50));
    QPainter painter(&device);
    if (setup == PaintSetup::Moved || setup == PaintSetup::Clipped)
        painter.translate(7, 5);
    if (setup == PaintSetup::PartPixel)
        painter.translate(3.5, 2.25);
    if (setup == PaintSetup::Clipped)
        painter.setClipRect(10, 8, 12, 9);
    if (throughBitmap) {
        HDC dc = CreatePainterDC(&painter);
        EXPECT_EQ(BitBlt(dc, 2, 3, 36, 25, from, 3, 1, SRCCOPY), 1);
        DeleteDC(dc);
    } else {
        painter.drawImage(QPoint(2, 3), colour, QRect(3, 1, 36, 25));
    }
}

// The case drawn both ways onto 60 x 50 of magenta, as RGB32 images.
std::pair<QImage, QImage> BothWays(PaintSetup setup, HDC from, const QImage& colour) {
    if (setup == PaintSetup::Pixmap) {
        QPixmap a(60, 50), b(60, 50);
        a.fill(Qt::magenta);
        b.fill(Qt::magenta);
        DrawPicture(a, setup, true, from, colour);
        DrawPicture(b, setup, false, from, colour);
        return {a.toImage().convertToFormat(QImage::Format_RGB32),
                b.toImage().convertToFormat(QImage::Format_RGB32)};
    }
    const QImage::Format format = setup == PaintSetup::Premultiplied
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    QImage a(60, 50, format), b(60, 50, format);
    a.fill(Qt::magenta);
    b.fill(Qt::magenta);
    DrawPicture(a, setup, true, from, colour);
    DrawPicture(b, setup, false, from, colour);
    return {a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32)};
}

} // namespace

// Onto a painter, a gray bitmap is expanded straight into the image the painter draws on where
// the painter would draw it so, and drawn by the painter otherwise: the pixels are the same either
// way, under a move, a clip, a paint's own region, a move by part of a pixel, another format.
TEST(Gdi, GrayBitmapOntoAPainterIsWhatThePainterWouldDraw) {
    GrayBitmap gray(40, 30);
    const QImage colour = GetBitmapImage(gray.bitmap)->convertToFormat(QImage::Format_RGB32);
    for (const PaintSetup setup :
         {PaintSetup::Plain, PaintSetup::Moved, PaintSetup::Clipped, PaintSetup::PaintRegion,
          PaintSetup::PartPixel, PaintSetup::Premultiplied, PaintSetup::Pixmap}) {
        const auto [got, want] = BothWays(setup, gray.dc, colour);
        int wrong = 0;
        int drawn = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                wrong += got.pixel(x, y) != want.pixel(x, y);
                drawn += got.pixel(x, y) != QColor(Qt::magenta).rgb();
            }
        EXPECT_EQ(wrong, 0) << "setup " << int(setup);
        EXPECT_GT(drawn, 50) << "setup " << int(setup);
        EXPECT_LT(drawn, 36 * 25 + 1) << "setup " << int(setup);
    }
}

// A picture larger than the last-level cache is written with stores that bypass it: the same
// pixels, rows that start off a 16-byte boundary and end off a 16-pixel block included.
TEST(Gdi, LargeGrayBitmapOntoAPainterIsWhatThePainterWouldDraw) {
    GrayBitmap gray(2051, 2050); // 4,204,550 pixels, over the 2^22 where the stores go around it
    const QImage colour = GetBitmapImage(gray.bitmap)->convertToFormat(QImage::Format_RGB32);
    QImage got(2054, 2052, QImage::Format_RGB32);
    QImage want(2054, 2052, QImage::Format_RGB32);
    got.fill(Qt::magenta);
    want.fill(Qt::magenta);
    {
        QPainter painter(&got);
        HDC dc = CreatePainterDC(&painter);
        EXPECT_EQ(BitBlt(dc, 1, 2, 2051, 2050, gray.dc, 0, 0, SRCCOPY), 1);
        DeleteDC(dc);
    }
    QPainter(&want).drawImage(QPoint(1, 2), colour);
    int wrong = 0;
    for (int y = 0; y < got.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < got.width(); ++x)
            wrong += a[x] != b[x];
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(got.pixel(0, 0), QColor(Qt::magenta).rgb());
    EXPECT_EQ(got.pixel(1 + 2050, 2 + 2049),
              qRgb(GrayBitmap::Level(2050, 2049), GrayBitmap::Level(2050, 2049),
                   GrayBitmap::Level(2050, 2049)));
}

TEST(Gdi, StretchModeIsKeptForEachContextAndOnlyTheFourModesAreTaken) {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC a = CreateCompatibleDC(display);
    HDC b = CreateCompatibleDC(display);
    EXPECT_EQ(GetStretchBltMode(a), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(a, HALFTONE), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(a), HALFTONE);
    EXPECT_EQ(GetStretchBltMode(b), BLACKONWHITE); // its own
    EXPECT_EQ(SetStretchBltMode(a, 0), 0);
    EXPECT_EQ(SetStretchBltMode(a, HALFTONE + 1), 0);
    EXPECT_EQ(GetStretchBltMode(a), HALFTONE); // a refused mode changes nothing
    DeleteDC(a);
    EXPECT_EQ(SetStretchBltMode(a, COLORONCOLOR), 0);
    EXPECT_EQ(GetStretchBltMode(a), 0);
    // A context made in the freed slot starts afresh.
    HDC c = CreateCompatibleDC(display);
    EXPECT_EQ(GetStretchBltMode(c), BLACKONWHITE);
    DeleteDC(c);
    DeleteDC(b);
    DeleteDC(display);
}

namespace {

// A top-down section of 40 x 30 bytes whose byte at (x, y) is (x * 7 + y * 3) mod 256, made with
// the gray ramp and selected into a memory context of its own.
struct Section {
    struct Info {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    uint8_t* bits = nullptr;
    Section() {
        info.header = {sizeof(BITMAPINFOHEADER), 40, -30, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
        for (int i = 0; i < 256; ++i)
            info.colors[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        void* memory = nullptr;
        bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                  DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint8_t*>(memory);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                bits[y * 40 + x] = static_cast<uint8_t>(x * 7 + y * 3);
        SelectObject(dc, bitmap);
    }
    ~Section() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // The picture in 32 bits as the colours say it must look.
    QImage Through(const RGBQUAD* colors) const {
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const RGBQUAD& q = colors[bits[y * 40 + x]];
                image.setPixel(x, y, qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
            }
        return image;
    }
};

} // namespace

// A section given a colour table other than the gray ramp paints its bytes through that table
// (the table-lookup expand straight into the backing store, or the painter's own drawing where
// that is not taken: the same pixels), keeps its bytes, and is gray again under the ramp.
TEST(Gdi, SectionPaintsThroughTheColourTableItIsGiven) {
    Section section;
    ASSERT_NE(section.bitmap, nullptr);
    RGBQUAD map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = {BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
    // Entries past the 256th are left out; the count set says so.
    EXPECT_EQ(SetDIBColorTable(section.dc, 250, 10, map + 250), 6u);
    EXPECT_EQ(SetDIBColorTable(section.dc, 0, 256, map), 256u);
    const QImage want = section.Through(map);
    for (const PaintSetup setup :
         {PaintSetup::Plain, PaintSetup::Moved, PaintSetup::Clipped, PaintSetup::PaintRegion,
          PaintSetup::PartPixel, PaintSetup::Premultiplied, PaintSetup::Pixmap}) {
        const auto [got, drawn] = BothWays(setup, section.dc, want);
        int wrong = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                wrong += got.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(wrong, 0) << "setup " << int(setup);
    }
    // Plain: the picture's pixel (3 + 5, 1 + 2) lands at (2 + 5, 3 + 2).
    const auto [plain, unused] = BothWays(PaintSetup::Plain, section.dc, want);
    EXPECT_EQ(plain.pixel(7, 5), want.pixel(8, 3));
    EXPECT_NE(want.pixel(8, 3),
              qRgb(section.bits[3 * 40 + 8], section.bits[3 * 40 + 8], section.bits[3 * 40 + 8]));
    // The ramp again: gray as before, the bytes untouched.
    RGBQUAD ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    EXPECT_EQ(SetDIBColorTable(section.dc, 0, 256, ramp), 256u);
    const auto [gray, unusedGray] = BothWays(PaintSetup::Plain, section.dc, want);
    const int v = section.bits[3 * 40 + 8];
    EXPECT_EQ(gray.pixel(7, 5), qRgb(v, v, v));
    // Only a section selected into a memory context takes a table.
    Canvas canvas(4, 4);
    EXPECT_EQ(SetDIBColorTable(canvas.dc, 0, 256, map), 0u);
    EXPECT_EQ(SetDIBColorTable(canvas.display, 0, 256, map), 0u);
    EXPECT_EQ(SetDIBColorTable(section.dc, 256, 1, map), 0u);
    EXPECT_EQ(SetDIBColorTable(section.dc, 0, 256, nullptr), 0u);
}
