#pragma once

// The zoom of a picture pane: num / den screen pixels a picture pixel, kept in lowest terms. The
// keys walk through the steps, whole factors (2, 3, 4, ... up to maxZoom) and halvings (1/2, 1/4,
// ... down to 1/maxZoom); fit gives the exact scale at which a picture larger than its room fills
// it (any ratio below 1, 167/800 for 1600 x 1000 pictures in 334 x 231) and the largest whole
// factor for one that fits at 1:1, so enlarged pixels stay whole blocks. From a ratio between the
// steps, a key goes to the next step up or down.

#include <cstdint>

struct PaneZoom {
    static constexpr int32_t maxZoom = 16;
    // No zoomed side beyond what a window system can place.
    static constexpr int32_t maxZoomedSide = 32767;

    int32_t num = 1;
    int32_t den = 1;

    bool IsOne() const { return num == 1 && den == 1; }
    // Below 1:1: drawn smoothed, each screen pixel the average of the picture pixels it covers.
    bool Reduces() const { return num < den; }
    bool operator==(const PaneZoom&) const = default;
};

// The next step up (1/4 -> 1/2 -> 1 -> 2 -> 3 ...; 167/800 -> 1/4); the same zoom at the top, or
// when the picture (width x height) would get a side beyond maxZoomedSide.
PaneZoom ZoomIn(PaneZoom zoom, int32_t width, int32_t height);
// The next step down (3 -> 2 -> 1 -> 1/2 -> 1/4 ...; 167/800 -> 1/8); the same zoom at the bottom.
PaneZoom ZoomOut(PaneZoom zoom);
// A picture of width x height that fits in roomWidth x roomHeight at 1:1: the largest whole factor
// at which it still does. A larger one: the exact scale at which its longer side, for the room,
// fills the room (the aspect kept, no side cut), in lowest terms. 1 for an empty picture, the
// smallest step for an empty room.
PaneZoom FitZoom(int32_t width, int32_t height, int32_t roomWidth, int32_t roomHeight);
// A side of the picture on screen: length * num / den, a part pixel counted whole.
int32_t ZoomedLength(int32_t length, PaneZoom zoom);
// The picture pixel under a pane point: point * den / num.
int32_t PanePointToPixel(int32_t point, PaneZoom zoom);
