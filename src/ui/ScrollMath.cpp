/*
 * Computes sizes and scroll positions from the arguments alone; the functions share no state and
 * do not call one another, so a limit kept by one is not applied by the others.
 */
#include "ui/ScrollMath.h"

#include <algorithm>

namespace scrollmath {

Size ClientSize(Size frame, bool withBars, int32_t barWidth, int32_t barHeight) {
    return {frame.width - (withBars ? barWidth : 5), frame.height - (withBars ? barHeight : 5)};
}

Size FitContent(Size wanted, Size withBars, Size noBars) {
    // The tests look at the wanted size itself, not at the other direction's widened value.
    const int32_t w = wanted.width;
    const int32_t h = wanted.height;
    Size edge;
    // With 100 beside the bars and 116 without, a width of 90 becomes 100 if the height overflows,
    // else 116; 105 becomes 116 either way.
    if (w >= noBars.width)
        edge.width = w;
    else
        edge.width = (h > noBars.height && w <= withBars.width) ? withBars.width : noBars.width;
    if (h >= noBars.height)
        edge.height = h;
    else
        edge.height = (w > noBars.width && h <= withBars.height) ? withBars.height : noBars.height;
    return edge;
}

int32_t LimitScroll(int32_t position, int32_t virtualSize, int32_t visibleSize) {
    const int32_t upper = virtualSize - visibleSize;
    if (position > upper)
        position = upper;
    // Tested last, so that 0 wins when the content is smaller and upper is negative.
    if (position < 0)
        position = 0;
    return position;
}

int32_t ScrollStep(int32_t start, int32_t end, int32_t contentSize, int32_t delta) {
    // Only the far edge is held: 60 to 90 of 100, moved by 20, gives 70.
    if (delta + end > contentSize)
        return contentSize - (end - start);
    return start + delta;
}

int32_t AutoScrollDelta(int32_t p, int32_t start, int32_t end, int32_t margin) {
    int32_t d = p - start - margin;
    // Outside the near band, try the far one: for 100 to 300 with margin 20, 105 gives -15, 290
    // gives 10, 200 gives 0.
    if (d > 0 || d < -margin) {
        d = p - (end - margin);
        if (d < 0 || d > margin)
            d = 0;
    }
    return d;
}

int32_t CentreOffset(int32_t content, int32_t room) {
    return content < room ? static_cast<int32_t>((int64_t{room} - content) / 2) : 0;
}

int32_t PanScroll(int32_t startScroll, int32_t startPointer, int32_t pointer) {
    // Widened to 64 bits so that the differences cannot overflow before the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{startScroll} - (int64_t{pointer} - startPointer), INT32_MIN, INT32_MAX));
}

} // namespace scrollmath
