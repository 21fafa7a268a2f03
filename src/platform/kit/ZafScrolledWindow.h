#pragma once
// The kit's scrolled window: a frame that shows part of a larger virtual area, with scroll bars.
//
// Children are placed in the virtual area (a child at 0, 0 sits at its origin). The client region
// is the part of the frame the virtual area shows through, in the frame's own coordinates: inside a
// sunken border of 2 pixels, less the scroll bars that are showing. A bar shows when the virtual
// area is larger than the room in its direction.
//
// The scroll positions are the virtual coordinates shown at the client region's left and top
// edges. The setters take the value as given (callers keep it inside the content) and move the
// content and the bars at once; the user's scrolling sets them the same way. Growing or shrinking
// the virtual area keeps the positions as they are; a frame that grows brings a position past the
// content's end back to it.
//
// When the frame changes size, each child is sent ZafEvSize and then ZafEvGeometry through the
// queue, so that content can fit itself to the new room. When a child becomes current, the usual
// focus handling scrolls it into view.

#include "platform/kit/ZafWindow.h"

#include <cstdint>

class QScrollBar;

class ZafScrolledWindow : public ZafWindow {
public:
    ZafScrolledWindow(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafScrolledWindow() override;

    ZafRegionStruct ClientRegion() const;
    int32_t VirtualWidth() const { return mVirtualWidth; }
    int32_t VirtualHeight() const { return mVirtualHeight; }
    void SetVirtualWidth(int32_t width);
    void SetVirtualHeight(int32_t height);
    int32_t HScroll() const { return mHScroll; }
    int32_t VScroll() const { return mVScroll; }
    void SetHScroll(int32_t position);
    void SetVScroll(int32_t position);

    void Add(ZafWindowObject* child) override;
    void SetRegion(const ZafRegionStruct& region) override;
    ZafEventType NotifyFocus(ZafWindowObject* focusObject, bool setFocus) override;
    QWidget* ClientPeer() const override;
    // The scroll bars' input stays with Qt.
    bool PeerEvent(QWidget* receiver, QEvent* event) override;

    // The thickness of a scroll bar on this platform, in pixels: the system's scroll-bar metric,
    // whatever the style.
    static int32_t BarThickness();

private:
    void Layout();

    QWidget* mViewport;
    QWidget* mCanvas;
    QScrollBar* mHBar;
    QScrollBar* mVBar;
    int32_t mVirtualWidth = 0;
    int32_t mVirtualHeight = 0;
    int32_t mHScroll = 0;
    int32_t mVScroll = 0;
};
