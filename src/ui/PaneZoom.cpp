#include "ui/PaneZoom.h"

#include <iterator>
#include <numeric>

namespace {

// The steps the keys walk through, from the smallest up.
constexpr PaneZoom kSteps[] = {{1, 16}, {1, 8},  {1, 4},  {1, 2},  {1, 1},  {2, 1}, {3, 1},
                               {4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1}, {10, 1},
                               {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};

// The order of two zooms: below 0 when a is the smaller.
int64_t Compare(PaneZoom a, PaneZoom b) {
    return int64_t{a.num} * b.den - int64_t{b.num} * a.den;
}

} // namespace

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
    for (const PaneZoom next : kSteps) {
        if (Compare(next, zoom) > 0) {
            if (ZoomedLength(width, next) > PaneZoom::maxZoomedSide ||
                ZoomedLength(height, next) > PaneZoom::maxZoomedSide) {
                return zoom;
            }
            return next;
        }
    }
    return zoom;
}

PaneZoom ZoomOut(PaneZoom zoom) {
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
        if (Compare(*it, zoom) < 0) {
            return *it;
        }
    }
    return zoom;
}

PaneZoom FitZoom(int32_t width, int32_t height, int32_t roomWidth, int32_t roomHeight) {
    if (width <= 0 || height <= 0) {
        return PaneZoom{};
    }
    if (roomWidth <= 0 || roomHeight <= 0) {
        return kSteps[0];
    }
    const auto fits = [&](PaneZoom z) {
        return ZoomedLength(width, z) <= roomWidth && ZoomedLength(height, z) <= roomHeight &&
               ZoomedLength(width, z) <= PaneZoom::maxZoomedSide &&
               ZoomedLength(height, z) <= PaneZoom::maxZoomedSide;
    };
    if (fits(PaneZoom{})) {
        for (int32_t num = PaneZoom::maxZoom; num > 1; --num) {
            if (fits(PaneZoom{num, 1})) {
                return PaneZoom{num, 1};
            }
        }
        return PaneZoom{};
    }
    // The side that binds: roomWidth / width when that is the smaller ratio. Then the other side
    // is at most its room, its part pixel counted whole included, since its exact length is.
    PaneZoom exact{roomHeight, height};
    if (int64_t{roomWidth} * height <= int64_t{roomHeight} * width) {
        exact = PaneZoom{roomWidth, width};
    }
    const int32_t common = std::gcd(exact.num, exact.den);
    return PaneZoom{exact.num / common, exact.den / common};
}
