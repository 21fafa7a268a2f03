/*
 * Steps a zoom ratio up and down and converts lengths and points with it. Lengths round up while
 * points round down, so a pane point inside the zoomed picture always maps to an existing pixel.
 */
#include "ui/PaneZoom.h"

int32_t ZoomedLength(int32_t length, PaneZoom zoom) {
    if (length <= 0) {
        return 0;
    }
    const int64_t scaled = int64_t{length} * zoom.num;
    return static_cast<int32_t>((scaled + zoom.den - 1) / zoom.den);
}

int32_t PanePointToPixel(int32_t point, PaneZoom zoom) {
    const int64_t scaled = int64_t{point} * zoom.den;
    // Floor, so that the points left of a picture's origin never map onto its first column.
    const int64_t q = scaled / zoom.num;
    // Division truncates towards zero, so an inexact negative quotient is lowered by one: at zoom
    // 4, point -1 gives 0 and then -1, while -4 divides exactly and stays -1.
    return static_cast<int32_t>(scaled < 0 && q * zoom.num != scaled ? q - 1 : q);
}

PaneZoom ZoomIn(PaneZoom zoom, int32_t width, int32_t height) {
    PaneZoom next = zoom;
    // A reduced zoom has to return to 1/1 before num may grow, which keeps one of the two at 1.
    if (zoom.den > 1) {
        next.den = zoom.den / 2;
    } else if (zoom.num < PaneZoom::maxZoom) {
        next.num = zoom.num + 1;
    }
    if (int64_t{ZoomedLength(width, next)} > PaneZoom::maxZoomedSide ||
        int64_t{ZoomedLength(height, next)} > PaneZoom::maxZoomedSide) {
        return zoom;
    }
    return next;
}

PaneZoom ZoomOut(PaneZoom zoom) {
    PaneZoom next = zoom;
    if (zoom.num > 1) {
        next.num = zoom.num - 1;
    } else if (zoom.den < PaneZoom::maxZoom) {
        next.den = zoom.den * 2;
    }
    return next;
}

PaneZoom FitZoom(int32_t width, int32_t height, int32_t roomWidth, int32_t roomHeight) {
    if (width <= 0 || height <= 0) {
        return PaneZoom{};
    }
    const auto fits = [&](PaneZoom z) {
        return ZoomedLength(width, z) <= roomWidth && ZoomedLength(height, z) <= roomHeight;
    };
    for (int32_t num = PaneZoom::maxZoom; num >= 1; --num) {
        const PaneZoom z{num, 1};
        if (fits(z) && ZoomedLength(width, z) <= PaneZoom::maxZoomedSide &&
            ZoomedLength(height, z) <= PaneZoom::maxZoomedSide) {
            return z;
        }
    }
    PaneZoom z{1, 2};
    // Halves until the picture fits or 1/16 is reached: 1000 pixels in a room of 300 pass 1/2
    // (500) and stop at 1/4 (250).
    while (z.den < PaneZoom::maxZoom && !fits(z)) {
        z.den *= 2;
    }
    return z;
}
