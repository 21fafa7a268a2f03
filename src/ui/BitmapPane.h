#pragma once

// Shows a bitmap at its own top-left corner and takes the bitmap's size (0 x 0 with none); its
// left and top stay. Painting is one BitBlt of the bitmap onto the pane, with no scaling or
// conversion. The pane is opaque (SetOpaque): its bitmap covers it, so Qt paints nothing beneath
// it. A bitmap that no longer exists cannot be selected, so nothing is drawn for it (the paint
// puts the window's background there).
//
// Zoom: at 1:1 (the default) the pane is the bitmap's size and the paint is that one BitBlt. Any
// other zoom (PaneZoom, any ratio) makes the pane the zoomed size; enlarged, it paints by nearest
// neighbour, each bitmap pixel a sharp block, and reduced it paints smoothed (StretchBlt in
// HALFTONE mode), each screen pixel the average of the bitmap pixels it covers; the zoom stays when
// the pane is given another bitmap, so a series keeps it from frame to frame. PixelAt maps a point
// of the pane to the bitmap pixel under it. To assistive technology the pane is an image
// (SetAccessibleName says what it shows).
//
// Panning: inside a scrolling view (a TvScroller as its parent) a picture larger than the view's
// room can be dragged with the left button; the point grabbed stays under the pointer. The
// pointer is an open hand over such a picture, a closed one while it is dragged. The keys that
// pan are the window's to bind (it scrolls the view).
//
// The pane owns its bitmap only when told so (AssignBitmap with ownership), and then deletes it
// when it goes; the previous bitmap is never deleted by AssignBitmap. Selections, left presses and
// pointer moves on the pane also go to its parent window.

#include "platform/kit/ZafWindowObject.h"
#include "platform/win32/Gdi.h"
#include "ui/PaneZoom.h"

#include <cstdint>

class BitmapPane : public ZafWindowObject {
public:
    BitmapPane(int32_t left, int32_t top, win32::HBITMAP bitmap);
    ~BitmapPane() override;

    void AssignBitmap(win32::HBITMAP bitmap, bool owns);
    // Shows bitmap (not owned), takes its size and repaints.
    void SetBitmap(win32::HBITMAP bitmap);
    win32::HBITMAP ShownBitmap() const { return mShownBitmap; }

    // Resizes and repaints the pane at the new zoom.
    void SetZoom(PaneZoom zoom);
    PaneZoom Zoom() const { return mZoom; }
    // The bitmap's own size (0 x 0 with none), whatever the zoom.
    int32_t BitmapWidth() const { return mBitmapWidth; }
    int32_t BitmapHeight() const { return mBitmapHeight; }
    // The bitmap pixel under the pane point (x, y), in the pane's own coordinates; false (px, py
    // untouched) when the point lies outside the picture.
    bool PixelAt(int32_t x, int32_t y, int32_t* px, int32_t* py) const;

    ZafEventType Event(const ZafEventStruct& event) override;
    ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode) override;

    // True when the pane is inside a scrolling view whose room it overflows, so a drag pans it.
    bool CanPan() const;
    bool Panning() const { return mPanning; }

private:
    // A mouse event seen for a drag that pans: press, move, release.
    void Pan(const ZafEventStruct& event);

    bool mPanning = false;
    // At the press: the pointer in the view's frame, and the scroll positions.
    int32_t mPanPointerX = 0;
    int32_t mPanPointerY = 0;
    int32_t mPanScrollX = 0;
    int32_t mPanScrollY = 0;
    win32::HBITMAP mShownBitmap = nullptr;
    bool mOwnsBitmap = false;
    PaneZoom mZoom;
    int32_t mBitmapWidth = 0;
    int32_t mBitmapHeight = 0;
};
