/*
 * Draws lines and rectangles with the QPainter of the paint in progress. BeginPaint lends the
 * painter, the object and an optional cover; BeginDraw then makes the device context for that
 * object alone, and until it has, Line and Rectangle do nothing. EndDraw drops the context but
 * keeps the painter, so the same paint can be drawn on again; EndPaint clears both. The foreground
 * colour lives in the shared instance and carries over from one paint to the next.
 */
#include "platform/kit/ZafDisplay.h"

#include "platform/kit/ZafPeer.h"
#include "platform/win32/GdiQt.h"

#include <QPainter>

namespace {

// The standard 16-colour palette, as COLORREF values.
constexpr win32::COLORREF kPalette[16] = {
    win32::RGB(0, 0, 0),      win32::RGB(0, 0, 128),     win32::RGB(0, 128, 0),
    win32::RGB(0, 128, 128),  win32::RGB(128, 0, 0),     win32::RGB(128, 0, 128),
    win32::RGB(128, 128, 0),  win32::RGB(192, 192, 192), win32::RGB(128, 128, 128),
    win32::RGB(0, 0, 255),    win32::RGB(0, 255, 0),     win32::RGB(0, 255, 255),
    win32::RGB(255, 0, 0),    win32::RGB(255, 0, 255),   win32::RGB(255, 255, 0),
    win32::RGB(255, 255, 255)};

QColor ToQColor(win32::COLORREF c) {
    return QColor(static_cast<int>(win32::GetRValue(c)), static_cast<int>(win32::GetGValue(c)),
                  static_cast<int>(win32::GetBValue(c)));
}

} // namespace

ZafDisplay* ZafDisplay::Instance() {
    // The static is a pointer, so no destructor runs at exit and late callers still find the
    // object.
    static ZafDisplay* display = new ZafDisplay;
    return display;
}

void ZafDisplay::SetForeground(int32_t colorIndex) {
    // In C++ the remainder of a negative number is not positive, hence the added 16: -1 stays -1,
    // becomes 15 and is kept as 15.
    mForeground = ((colorIndex % 16) + 16) % 16;
}

win32::COLORREF ZafDisplay::PaletteColor(int32_t colorIndex) {
    return kPalette[((colorIndex % 16) + 16) % 16];
}

void ZafDisplay::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) {
    if (mPainter == nullptr || mDc == nullptr) {
        return;
    }
    if (mCover != nullptr)
        mCover->Stroking();
    QPen pen(ToQColor(PaletteColor(mForeground)));
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's transform.
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCapStyle(Qt::SquareCap);
    mPainter->setPen(pen);
    mPainter->setRenderHint(QPainter::Antialiasing, false);
    mPainter->drawLine(x1, y1, x2, y2);
    // A thin line ends where it is told to, end point included, whatever Qt's rule for the last
    // pixel.
    if (width <= 1) {
        mPainter->drawPoint(x2, y2);
    }
}

void ZafDisplay::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                           bool fill) {
    if (mPainter == nullptr || mDc == nullptr) {
        return;
    }
    const QColor color = ToQColor(PaletteColor(mForeground));
    const int32_t n = width <= 0 ? 1 : width;
    // With left 10, right 20 and n 3, off is 1 and outer spans columns 9 to 21: the left side
    // covers 9 to 11, the right side 19 to 21.
    const int32_t off = n / 2;
    // The outer edge of the frame; the frame is n pixels thick inside it.
    const QRect outer(QPoint(left - off, top - off),
                      QPoint(right - off + n - 1, bottom - off + n - 1));
    if (outer.width() <= 0 || outer.height() <= 0) {
        return;
    }
    if (fill) {
        mPainter->fillRect(outer, color);
        // The cover is given the area as mapped by the painter's transform, not in the object's
        // own coordinates.
        if (mCover != nullptr)
            mCover->Filled(mPainter->transform().mapRect(outer));
        return;
    }
    if (mCover != nullptr)
        mCover->Stroking();
    mPainter->fillRect(QRect(outer.left(), outer.top(), outer.width(), std::min(n, outer.height())),
                       color);
    mPainter->fillRect(
        QRect(outer.left(), outer.bottom() - n + 1, outer.width(), std::min(n, outer.height())),
        color);
    mPainter->fillRect(QRect(outer.left(), outer.top(), std::min(n, outer.width()), outer.height()),
                       color);
    mPainter->fillRect(
        QRect(outer.right() - n + 1, outer.top(), std::min(n, outer.width()), outer.height()),
        color);
}

void ZafDisplay::BeginPaint(ZafWindowObject* object, QPainter* painter, ZafPaintCover* cover) {
    // A paint still open is ended first, so its device context is not carried over to the new
    // painter.
    EndPaint();
    mPainting = object;
    mPainter = painter;
    mCover = cover;
}

void ZafDisplay::EndPaint() {
    if (mDc != nullptr) {
        win32::DeleteDC(mDc);
        mDc = nullptr;
    }
    mPainting = nullptr;
    mPainter = nullptr;
    mCover = nullptr;
}

// Calls are not counted: a second BeginDraw reuses the context, and the first EndDraw deletes it.
bool ZafDisplay::BeginDraw(ZafWindowObject* object) {
    if (object == nullptr || object != mPainting || mPainter == nullptr) {
        return false;
    }
    if (mDc == nullptr) {
        mDc = win32::CreatePainterDC(mPainter, mCover != nullptr ? &mCover->copies : nullptr);
    }
    return mDc != nullptr;
}

void ZafDisplay::EndDraw(ZafWindowObject* object) {
    if (object != nullptr && object == mPainting && mDc != nullptr) {
        win32::DeleteDC(mDc);
        mDc = nullptr;
    }
}
