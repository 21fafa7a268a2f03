#include "ui/BitmapPane.h"

#include "platform/kit/ZafDisplay.h"
#include "ui/ScrollMath.h"
#include "ui/TvScroller.h"

BitmapPane::BitmapPane(int32_t left, int32_t top, win32::HBITMAP bitmap)
    : ZafWindowObject(left, top, 0, 0) {
    SetAccessibleRole(ZafAccessRole::Image);
    // The bitmap covers the pane, which takes its size; where it cannot be drawn the paint puts
    // the background itself.
    SetOpaque(true);
    AssignBitmap(bitmap, false);
}

BitmapPane::~BitmapPane() {
    if (mShownBitmap != nullptr && mOwnsBitmap) {
        win32::DeleteObject(mShownBitmap);
    }
}

void BitmapPane::AssignBitmap(win32::HBITMAP bitmap, bool owns) {
    SetCoordinateType(ZafCoordPixels);
    mOwnsBitmap = owns;
    mShownBitmap = bitmap;
    win32::BITMAP info{};
    if (bitmap != nullptr && win32::GetObject(bitmap, sizeof(info), &info) != 0) {
        mBitmapWidth = info.bmWidth;
        mBitmapHeight = info.bmHeight;
        ZafRegionStruct region = Region();
        // Region edges are inclusive, hence the - 1: at left 10, a bitmap 100 wide at zoom 1/2
        // gives right = 10 + 50 - 1 = 59.
        region.right = region.left + ZoomedLength(info.bmWidth, mZoom) - 1;
        region.bottom = region.top + ZoomedLength(info.bmHeight, mZoom) - 1;
        SetRegion(region);
    }
    SetVisible(true);
}

void BitmapPane::SetZoom(PaneZoom zoom) {
    if (zoom.num < 1 || zoom.den < 1) {
        return;
    }
    mZoom = zoom;
    ZafRegionStruct region = Region();
    region.right = region.left + ZoomedLength(mBitmapWidth, mZoom) - 1;
    region.bottom = region.top + ZoomedLength(mBitmapHeight, mZoom) - 1;
    SetRegion(region);
    Redisplay();
}

bool BitmapPane::PixelAt(int32_t x, int32_t y, int32_t* px, int32_t* py) const {
    const int32_t col = PanePointToPixel(x, mZoom);
    const int32_t row = PanePointToPixel(y, mZoom);
    // The mapping rounds down, so at zoom 4 the point -1 becomes column -1 and is refused here
    // instead of counting as column 0.
    if (col < 0 || row < 0 || col >= mBitmapWidth || row >= mBitmapHeight) {
        return false;
    }
    *px = col;
    *py = row;
    return true;
}

void BitmapPane::SetBitmap(win32::HBITMAP bitmap) {
    AssignBitmap(bitmap, false);
    // AssignBitmap has already set the new region; the region event goes out before the redisplay
    // so that the repaint follows the new size.
    ZafEventStruct region(ZafEvRegion, this);
    region.region = Region();
    region.atTarget = true;
    Event(region);
    ZafEventStruct redisplay(ZafEvRedisplayArea, this);
    redisplay.atTarget = true;
    Event(redisplay);
}

bool BitmapPane::CanPan() const {
    const auto* view = dynamic_cast<const TvScroller*>(Parent());
    if (view == nullptr) {
        return false;
    }
    const ZafRegionStruct room = view->ClientRegion();
    return Region().Width() > room.Width() || Region().Height() > room.Height();
}

void BitmapPane::Pan(const ZafEventStruct& event) {
    auto* view = dynamic_cast<TvScroller*>(Parent());
    if (view == nullptr) {
        return;
    }
    // The pointer in the view's frame: the pane moves under it as it scrolls, so its own
    // coordinates would chase the drag.
    const int32_t x = event.position.x + Region().left - view->HScroll();
    const int32_t y = event.position.y + Region().top - view->VScroll();
    const bool leftDown = (event.mouseFlags & ZafMouseLeftDown) != 0;
    const bool pressed = leftDown && (event.mouseFlags & ZafMouseLeftChange) != 0;
    if (pressed && CanPan()) {
        mPanning = true;
        mPanPointerX = x;
        mPanPointerY = y;
        mPanScrollX = view->HScroll();
        mPanScrollY = view->VScroll();
        SetPointerShape(ZafPointerShape::ClosedHand);
        return;
    }
    if (mPanning && leftDown) {
        view->SetHScroll(scrollmath::PanScroll(mPanScrollX, mPanPointerX, x));
        view->SetVScroll(scrollmath::PanScroll(mPanScrollY, mPanPointerY, y));
        return;
    }
    // A release, or a move with the button up (a release that went elsewhere).
    mPanning = false;
    SetPointerShape(CanPan() ? ZafPointerShape::OpenHand : ZafPointerShape::Arrow);
}

ZafEventType BitmapPane::Event(const ZafEventStruct& event) {
    if (event.type == ZafEvMouse) {
        Pan(event);
    }
    const ZafEventType result = ZafWindowObject::Event(event);
    const ZafLogicalEvent code = LogicalEvent(event);
    const bool moved = event.type == ZafEvMouse && (event.mouseFlags & ZafMouseMove) != 0;
    if ((code == ZafEvSelect || code == ZafEvLeftPress || moved) && Parent() != nullptr) {
        // The parent may close the window, this pane with it: nothing is touched afterwards.
        ZafEventStruct passed = event;
        passed.atTarget = true;
        Parent()->Event(passed);
    }
    return result;
}

ZafEventType BitmapPane::Draw(const ZafEventStruct&, ZafEventType ccode) {
    if (!BeginDraw()) {
        return ccode;
    }
    win32::HDC screen = Display()->DeviceContext();
    win32::HDC memory = win32::CreateCompatibleDC(screen);
    win32::HGDIOBJ previous = win32::SelectObject(memory, mShownBitmap);
    if (previous != nullptr) {
        if (mZoom.IsOne()) {
            win32::BitBlt(screen, 0, 0, Region().Width(), Region().Height(), memory, 0, 0,
                          win32::SRCCOPY);
        } else {
            // The whole bitmap onto the exact zoomed size: a part pixel at the edge of a reduced
            // picture is drawn as the block the pane counts it for. Reduced, it is smoothed (every
            // picture pixel counts, a fine pattern is not turned into stripes); enlarged, each
            // pixel stays a sharp block.
            const int previousMode = win32::SetStretchBltMode(
                screen, mZoom.Reduces() ? win32::HALFTONE : win32::COLORONCOLOR);
            win32::StretchBlt(screen, 0, 0, ZoomedLength(mBitmapWidth, mZoom),
                              ZoomedLength(mBitmapHeight, mZoom), memory, 0, 0, mBitmapWidth,
                              mBitmapHeight, win32::SRCCOPY);
            if (previousMode != 0) {
                win32::SetStretchBltMode(screen, previousMode);
            }
        }
        win32::SelectObject(memory, previous);
    }
    win32::DeleteDC(memory);
    EndDraw();
    return ccode;
}
