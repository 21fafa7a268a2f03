#pragma once
// The frame of a scrolling view: the kit's scrolled window, which keeps its scroll positions
// inside the content and sizes its virtual area to the content (a TvScrollable, its only child).
//
// Sizes are pixels. GetClientSize answers from the frame's own region less the scroll bars'
// allowances (ScrollBarWidth, ScrollBarHeight) or, without bars, a 5-pixel margin. The scroll
// setters limit a position to [0, virtual size - visible size]; GetVisibleRange gives the last
// visible column (hEnd) but one past the last visible row (vEnd).
//
// Unlike the plain scrolled window it does not scroll a newly focused child into view.

#include "platform/kit/ZafScrolledWindow.h"

#include <cstdint>

class TvScrollable;

// Taken from the frame by a vertical and a horizontal scroll bar, with margin; set before the main
// routine runs.
extern int32_t ScrollBarWidth;
extern int32_t ScrollBarHeight;

class TvScroller : public ZafScrolledWindow {
public:
    TvScroller(int32_t left, int32_t top, int32_t width, int32_t height);
    ~TvScroller() override;

    void GetClientSize(int32_t* width, int32_t* height, bool withBars) const;
    // Sets the virtual area; the scroll positions come back limited to the new content.
    void SetContentSize(int32_t width, int32_t height);
    void SetHScroll(int32_t position);
    void SetVScroll(int32_t position);
    void GetVisibleRange(int32_t* h, int32_t* v, int32_t* hEnd, int32_t* vEnd) const;
    // Places child, the content, and sizes the virtual area to it. Centred: in the middle of the
    // visible room in each direction in which it is smaller than the room, so that a fitted
    // picture stands in the middle with no scroll bar; at the origin in a direction in which it is
    // not. Not centred: at the origin. The child keeps its size; call again when it or the frame
    // changes size.
    void PlaceContent(ZafWindowObject* child, bool centred);

    ZafEventType NotifyFocus(ZafWindowObject* focusObject, bool setFocus) override;
};
