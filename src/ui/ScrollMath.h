#pragma once
// The arithmetic of the scrolling views, kept out of the kit objects so that each rule can be
// checked with a table. All values are pixels; a "range" is the part of the content that the frame
// shows, as the scroller reports it: start, last visible column (hEnd) and, vertically, one past
// the last visible row (vEnd). Nothing here touches a window.

#include <cstdint>

namespace scrollmath {

struct Size {
    int32_t width;
    int32_t height;
    bool operator==(const Size&) const = default;
};

// The room a frame of the given outer size leaves for its content: the scroll bars' allowances
// when withBars, otherwise the 5-pixel margin alone.
Size ClientSize(Size frame, bool withBars, int32_t barWidth, int32_t barHeight);

// The inclusive right and bottom of the content's new region for a wanted size w x h. Content
// narrower (or lower) than the frame is widened to the frame; to the room beside a scroll bar when
// the other direction will need one and the content fits beside it.
Size FitContent(Size wanted, Size withBars, Size noBars);

// A scroll position held within [0, virtualSize - visibleSize]; a content smaller than the
// visible area gives 0.
int32_t LimitScroll(int32_t position, int32_t virtualSize, int32_t visibleSize);

// Where content of the given length starts to stand in the middle of room: half what it leaves
// (rounded down), 0 when it is as long as the room or longer.
int32_t CentreOffset(int32_t content, int32_t room);

// The scroll position that keeps the point grabbed at the start of a drag under the pointer:
// the position at the start less how far the pointer has moved since, both in the frame's
// coordinates.
int32_t PanScroll(int32_t startScroll, int32_t startPointer, int32_t pointer);

// The position after scrolling by delta from start, never past the content's far edge.
int32_t ScrollStep(int32_t start, int32_t end, int32_t contentSize, int32_t delta);

// The auto-scroll distance before halving for a point at p in a visible range [start, end] with
// bands of the given margin along both edges: from -margin at the near edge to 0 at the band's
// inner side, from 0 to margin towards the far edge, 0 elsewhere.
int32_t AutoScrollDelta(int32_t p, int32_t start, int32_t end, int32_t margin);

} // namespace scrollmath
