#pragma once

// The zoom of a picture pane: num / den screen pixels a picture pixel, one of the two always 1, so
// a step is a whole factor (2, 3, 4, ... up to maxZoom) or a halving (1/2, 1/4, ... down to
// 1/maxZoom). The steps are what the keys walk through; fit picks the largest that shows a whole
// picture in a given room. Pixels stay whole blocks: no step ever asks for smoothing.

#include <cstdint>

struct PaneZoom {
    static constexpr int32_t maxZoom = 16;
    // No zoomed side beyond what a window system can place.
    static constexpr int32_t maxZoomedSide = 32767;

    int32_t num = 1;
    int32_t den = 1;

    bool IsOne() const { return num == 1 && den == 1; }
    bool operator==(const PaneZoom&) const = default;
};

// The next step up (1/4 -> 1/2 -> 1 -> 2 -> 3 ...); the same zoom at the top, or when the picture
// (width x height) would get a side beyond maxZoomedSide.
PaneZoom ZoomIn(PaneZoom zoom, int32_t width, int32_t height);
// The next step down (3 -> 2 -> 1 -> 1/2 -> 1/4 ...); the same zoom at the bottom.
PaneZoom ZoomOut(PaneZoom zoom);
// The largest step at which a picture of width x height fits in roomWidth x roomHeight; the
// smallest step when none does; 1 for an empty picture.
PaneZoom FitZoom(int32_t width, int32_t height, int32_t roomWidth, int32_t roomHeight);
// A side of the picture on screen: length * num / den, a part pixel counted whole.
int32_t ZoomedLength(int32_t length, PaneZoom zoom);
// The picture pixel under a pane point: point * den / num.
int32_t PanePointToPixel(int32_t point, PaneZoom zoom);
