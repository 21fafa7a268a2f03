#pragma once

// The kit's timeline: a horizontal strip over the frame numbers of a numbered image series, for
// any window that plays one. Numbers are the files' own (0..23, 1..24, 17..3016), never positions
// in a list, and are 0 or above; ZafFrameUnset (-1) stands for "none".
//
// It shows the range first..last with labelled ticks (a step of 1, 2 or 5 times a power of ten,
// the smallest whose labels do not run into each other), the frame on screen as a marker, the
// in..out range shaded (an unset end stands for first or last; with both unset nothing is
// shaded, and an in after the out shades nothing), and the gaps, the numbers missing from the
// series, as marks along the strip. It draws its focus while it has the focus. A range with last
// before first is empty: nothing but the strip is drawn and nothing is requested.
//
// The program tells it what is so; the user asks for a frame. SetRange, SetCurrent, SetInOut and
// SetGaps repaint (each only when it changes something) and queue nothing. A click asks for the
// frame under the pointer, a drag scrubs (a request each time the frame under the pointer
// changes), the wheel steps one frame a notch, and assistive technology setting the value asks as
// a click does. A request always names a frame in the series: one that falls in a gap becomes the
// nearest frame present (the earlier one on a tie), and a step goes past a gap to the next frame
// present. Requests are reported like a button's press, as an event whose type is the control's
// value, aimed at the control; its window's handler reads RequestedFrame. Requests coalesce: while
// that event waits in the kit's queue a newer request only replaces RequestedFrame, so the window
// finds one event and the newest frame, never a queue of stale ones. With no value set (0), or
// while disabled, the control requests nothing.
//
// The control shows the request only once the window answers with SetCurrent: a window that
// cannot show the frame (its read failed) leaves the marker where the picture is.
//
// Keys: the control keeps none. Tab and a click give it the focus, and every key pressed while it
// has the focus goes on to its window's handler (the window's key bindings: arrows, Home, End,
// Space), since the peer handles no key itself.
//
// To assistive technology it is a slider whose value is the frame on screen, its minimum and
// maximum first and last; SetAccessibleName names it ("Timeline"). A change of the frame on screen
// is announced as a change of the value.
//
// The frames' marks lie evenly along the track, first's at its left end and last's at its right
// end (one frame alone at its middle); a pixel belongs to the frame whose mark is nearest, so a
// long series has several frames a pixel and the ends are always in reach.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <vector>

// No frame: an unset in or out point, no frame on screen, no request yet.
constexpr int32_t ZafFrameUnset = -1;

// An inclusive run of frame numbers.
struct ZafFrameRange {
    int32_t from = 0;
    int32_t to = -1;
    bool operator==(const ZafFrameRange&) const = default;
};

class ZafTimeline : public ZafWindowObject {
public:
    ZafTimeline(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafTimeline() override;

    // The type of the event a request queues (a command code, as a button's value).
    ZafEventType Value() const { return mValue; }
    void SetValue(ZafEventType value) { mValue = value; }

    // --- What the program tells it.
    void SetRange(int32_t first, int32_t last);
    int32_t First() const { return mFirst; }
    int32_t Last() const { return mLast; }
    bool Empty() const { return mLast < mFirst; }
    // The frame on screen, or ZafFrameUnset; a frame outside the range shows no marker.
    void SetCurrent(int32_t frame);
    int32_t Current() const { return mCurrent; }
    // Either may be ZafFrameUnset.
    void SetInOut(int32_t in, int32_t out);
    int32_t InPoint() const { return mIn; }
    int32_t OutPoint() const { return mOut; }
    // The missing numbers, as runs in any order; runs that overlap or touch are joined, and a run
    // with to before from is dropped.
    void SetGaps(std::vector<ZafFrameRange> gaps);
    const std::vector<ZafFrameRange>& Gaps() const { return mGaps; }
    // Whether frame lies in the range and in no gap.
    bool Present(int32_t frame) const;

    // --- What the user asks for.
    // The frame of the newest request, or ZafFrameUnset before the first.
    int32_t RequestedFrame() const { return mRequested; }
    // Whether the event of a request still waits in the kit's queue.
    bool RequestPending() const;
    // Asks for frame as a click would (clamped to the range, a gap's frame to the nearest present).
    void RequestFrame(int32_t frame);
    // Asks for the frame steps frames present on (negative: back) from the pending request, or
    // from the frame on screen when none is pending (from first when none is on screen), stopping
    // at the ends; asks for nothing when that does not move.
    void Step(int32_t steps);

    // --- Geometry, in the control's coordinates.
    // The strip the frames are drawn on, between the insets that leave room for the focus and the
    // end labels; the tick labels go beneath it.
    ZafRegionStruct TrackRegion() const;
    // The frame under x on this control's track (not moved off a gap), clamped to the range.
    int32_t FrameAt(int32_t x) const;
    // The x of frame's marker on this control's track.
    int32_t PixelOf(int32_t frame) const;

    // The mapping itself, for a track of trackWidth pixels from trackLeft over first..last: the
    // frame whose mark is nearest to x (x outside the track counts as its nearer end), and the x
    // of frame's mark (frame clamped to the range). An empty range or track gives first and
    // trackLeft.
    static int32_t FrameAtPixel(int32_t x, int32_t trackLeft, int32_t trackWidth, int32_t first,
                                int32_t last);
    static int32_t PixelOfFrame(int32_t frame, int32_t trackLeft, int32_t trackWidth, int32_t first,
                                int32_t last);
    // The labelled tick step for first..last on trackWidth pixels with labels labelWidth wide
    // (room between them included): the least of 1, 2, 5, 10, 20, 50, ... whose ticks lie at
    // least labelWidth apart. 0 (no ticks) for an empty range or track.
    static int32_t TickStep(int32_t first, int32_t last, int32_t trackWidth, int32_t labelWidth);

    void SetNoncurrent(bool noncurrent) override;

private:
    // The frame present nearest to frame (which is in the range), or ZafFrameUnset when none is.
    int32_t NearestPresent(int32_t frame) const;
    // The gap that holds frame, or null.
    const ZafFrameRange* GapOf(int32_t frame) const;

    ZafEventType mValue = 0;
    int32_t mFirst = 0;
    int32_t mLast = -1;
    int32_t mCurrent = ZafFrameUnset;
    int32_t mIn = ZafFrameUnset;
    int32_t mOut = ZafFrameUnset;
    int32_t mRequested = ZafFrameUnset;
    std::vector<ZafFrameRange> mGaps; // sorted, apart from each other
};
