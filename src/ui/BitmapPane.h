#pragma once

// Shows a bitmap at its own top-left corner and takes the bitmap's size (0 x 0 with none); its
// left and top stay. Painting is one BitBlt of the bitmap onto the pane, with no scaling or
// conversion. A bitmap that no longer exists cannot be selected, so nothing is drawn for it (the
// window's background shows).
//
// The pane owns its bitmap only when told so (AssignBitmap with ownership), and then deletes it
// when it goes; the previous bitmap is never deleted by AssignBitmap. Selections, left presses and
// pointer moves on the pane also go to its parent window.

#include "platform/kit/ZafWindowObject.h"
#include "platform/win32/Gdi.h"

#include <cstdint>

class BitmapPane : public ZafWindowObject {
public:
    BitmapPane(int32_t left, int32_t top, win32::HBITMAP bitmap);
    ~BitmapPane() override;

    void AssignBitmap(win32::HBITMAP bitmap, bool owns);
    // Shows bitmap (not owned), takes its size and repaints.
    void SetBitmap(win32::HBITMAP bitmap);
    win32::HBITMAP ShownBitmap() const { return mShownBitmap; }

    ZafEventType Event(const ZafEventStruct& event) override;
    ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode) override;

private:
    win32::HBITMAP mShownBitmap = nullptr;
    bool mOwnsBitmap = false;
};
