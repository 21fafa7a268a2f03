/*
 * Works out how large a window's inside should be for a picture, and where the framed window then
 * goes on the screen. Neither function keeps state; both take the frame from the layout. Sums run
 * in 64 bits so large sizes cannot overflow, and are narrowed only after being limited.
 */
#include "app/WindowFit.h"

#include <algorithm>

namespace {

// Raising the upper bound to least keeps the clamp's bounds in order; the minimum wins when the
// room is smaller.
int32_t Within(int64_t want, int32_t least, int32_t most) {
    return static_cast<int32_t>(std::clamp<int64_t>(want, least, std::max(least, most)));
}

} // namespace

WindowSize FitWindowToPicture(int32_t width, int32_t height, const WindowLayout& layout,
                              const WindowArea& available) {
    const int64_t roomWidth = int64_t{available.width} - layout.frameWidth;
    const int64_t roomHeight = int64_t{available.height} - layout.frameHeight;
    const int64_t around =
        int64_t{layout.controlsHeight} + layout.statusHeight + layout.timelineHeight;
    int64_t wantWidth = std::max(width, 0);
    int64_t wantHeight = std::max(height, 0) + around;
    // A bar along one side can make the other side too long as well: twice settles both.
    bool across = false;
    bool down = false;
    // With room 1000 x 700, bars of 16 and a wanted 990 x 710, pass one adds the vertical bar
    // (width 1006) and pass two the horizontal one (height 726).
    for (int pass = 0; pass < 2; ++pass) {
        if (!across && wantWidth > roomWidth) {
            across = true;
            wantHeight += layout.scrollBar;
        }
        if (!down && wantHeight > roomHeight) {
            down = true;
            wantWidth += layout.scrollBar;
        }
    }
    return {
        Within(wantWidth, layout.minWidth, static_cast<int32_t>(std::max<int64_t>(roomWidth, 0))),
        Within(wantHeight, layout.minHeight,
               static_cast<int32_t>(std::max<int64_t>(roomHeight, 0)))};
}

WindowArea PlaceWindow(WindowSize size, int32_t left, int32_t top, const WindowLayout& layout,
                       const WindowArea& available) {
    const int64_t outerWidth = int64_t{size.width} + layout.frameWidth;
    const int64_t outerHeight = int64_t{size.height} + layout.frameHeight;
    const int64_t right = int64_t{available.left} + available.width;
    const int64_t bottom = int64_t{available.top} + available.height;
    // The start edge is applied last, so it wins when the window is longer than the area.
    const auto place = [](int64_t at, int64_t length, int64_t start, int64_t end) {
        return static_cast<int32_t>(std::max(start, std::min<int64_t>(at, end - length)));
    };
    return {place(left, outerWidth, available.left, right),
            place(top, outerHeight, available.top, bottom), size.width, size.height};
}
