#pragma once

// The kit's display: draws on the object being painted, between that object's BeginDraw and
// EndDraw, in its own coordinates (origin at its top-left corner, in pixels). Outside that bracket
// DeviceContext is null and the drawing operations do nothing.
//
// Colours are indices into the kit's standard 16-colour palette (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light gray, 8 dark gray, 9 light blue, 10 light green, 11 light
// cyan, 12 light red, 13 light magenta, 14 yellow, 15 white); an index outside 0 to 15 is taken
// modulo 16.
//
// Line widths: -1 and 0 mean the thinnest line (1 pixel); a line includes both end points. A
// rectangle's frame of width n is centred on its four edge lines: the left side covers columns
// left - n/2 to left - n/2 + n - 1, and likewise for the other sides; fill paints the inside
// (left to right, top to bottom) in the foreground colour as well.

#include "platform/win32/Gdi.h"

#include <cstdint>

class QPainter;
struct ZafPaintCover;
class ZafWindowObject;

constexpr int32_t ZafColorBlack = 0;
constexpr int32_t ZafColorDarkGray = 8;
constexpr int32_t ZafColorLightGray = 7;
constexpr int32_t ZafColorWhite = 15;

class ZafDisplay {
public:
    static ZafDisplay* Instance();

    // The device context of the object being drawn (Gdi.h calls draw on it), or null.
    win32::HDC DeviceContext() const { return mDc; }
    int32_t Foreground() const { return mForeground; }
    void SetForeground(int32_t colorIndex);
    // The palette entry as a COLORREF (0x00BBGGRR).
    static win32::COLORREF PaletteColor(int32_t colorIndex);

    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = -1);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width = 1,
                   bool fill = false);

    // Kit-internal: a drawn object's paint event brackets Draw with these.
    // With cover, the fills, strokes and copies of the paint are reported to it (ZafPeer.h).
    void BeginPaint(ZafWindowObject* object, QPainter* painter, ZafPaintCover* cover = nullptr);
    void EndPaint();
    bool BeginDraw(ZafWindowObject* object);
    void EndDraw(ZafWindowObject* object);

private:
    ZafWindowObject* mPainting = nullptr;
    QPainter* mPainter = nullptr;
    ZafPaintCover* mCover = nullptr;
    win32::HDC mDc = nullptr;
    int32_t mForeground = 0;
};
