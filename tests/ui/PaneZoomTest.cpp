#include "ui/PaneZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneZoomTest, StepsGoByWholeFactorsAndHalvingsWithinTheirBounds) {
    struct Case {
        PaneZoom from;
        PaneZoom in, out;
    } cases[] = {
        {{1, 1}, {2, 1}, {1, 2}},
        {{2, 1}, {3, 1}, {1, 1}},
        {{3, 1}, {4, 1}, {2, 1}},
        {{1, 2}, {1, 1}, {1, 4}},
        {{1, 4}, {1, 2}, {1, 8}},
        {{16, 1}, {16, 1}, {15, 1}},
        {{1, 16}, {1, 8}, {1, 16}},
        // From a fit between the steps, to the step above or below it.
        {{167, 800}, {1, 4}, {1, 8}},
        {{3, 4}, {1, 1}, {1, 2}},
        {{1, 32}, {1, 16}, {1, 32}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomIn(c.from, 100, 100), c.in) << c.from.num << "/" << c.from.den;
        EXPECT_EQ(ZoomOut(c.from), c.out) << c.from.num << "/" << c.from.den;
    }
    // No step makes a side longer than a window system places.
    EXPECT_EQ(ZoomIn(PaneZoom{2, 1}, 16000, 10), (PaneZoom{2, 1}));
    EXPECT_EQ(ZoomIn(PaneZoom{1, 1}, 16383, 10), (PaneZoom{2, 1}));
    EXPECT_EQ(ZoomIn(PaneZoom{1, 1}, 16384, 10), (PaneZoom{1, 1}));
}

TEST(PaneZoomTest, FitEnlargesByWholeStepsAndReducesToTheExactScale) {
    struct Case {
        int w, h, roomW, roomH;
        PaneZoom fit;
        int fitW, fitH; // the picture's size on screen at the fit
    } cases[] = {
        {320, 240, 350, 247, {1, 1}, 320, 240},        // the sample in the window as it opens
        {100, 60, 350, 247, {3, 1}, 300, 180},         // 4x would be 400 wide
        {100, 60, 400, 247, {4, 1}, 400, 240},         // exactly the width
        {10, 10, 1000, 1000, {16, 1}, 160, 160},       // the top step
        {1600, 1000, 334, 231, {167, 800}, 334, 209},  // the width binds: 1/8 would be 200 x 125
        {1000, 1600, 334, 231, {231, 1600}, 145, 231}, // the height binds
        {1600, 1000, 350, 247, {7, 32}, 350, 219},
        {700, 494, 350, 247, {1, 2}, 350, 247}, // both sides exactly: half
        {701, 100, 350, 247, {350, 701}, 350, 50},
        {351, 247, 350, 247, {350, 351}, 350, 247}, // a column too wide: the row's part pixel
        {100000, 10, 350, 247, {7, 2000}, 350, 1},  // far below the steps, one row still shown
        {320, 240, 0, 247, {1, 16}, 20, 15},        // no room: the smallest step
        {0, 0, 350, 247, {1, 1}, 0, 0},             // no picture
    };
    for (const Case& c : cases) {
        const PaneZoom fit = FitZoom(c.w, c.h, c.roomW, c.roomH);
        EXPECT_EQ(fit, c.fit) << c.w << "x" << c.h << ": " << fit.num << "/" << fit.den;
        EXPECT_EQ(ZoomedLength(c.w, fit), c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(ZoomedLength(c.h, fit), c.fitH) << c.w << "x" << c.h;
    }
}

TEST(PaneZoomTest, LengthsCountAPartPixelWholeAndPointsMapBackToTheirPixel) {
    EXPECT_EQ(ZoomedLength(5, PaneZoom{3, 1}), 15);
    EXPECT_EQ(ZoomedLength(5, PaneZoom{1, 2}), 3);
    EXPECT_EQ(ZoomedLength(4, PaneZoom{1, 2}), 2);
    EXPECT_EQ(ZoomedLength(1, PaneZoom{1, 16}), 1);
    EXPECT_EQ(ZoomedLength(0, PaneZoom{4, 1}), 0);
    EXPECT_EQ(PanePointToPixel(5, PaneZoom{3, 1}), 1);
    EXPECT_EQ(PanePointToPixel(6, PaneZoom{3, 1}), 2);
    EXPECT_EQ(PanePointToPixel(3, PaneZoom{1, 4}), 12);
    EXPECT_EQ(PanePointToPixel(-1, PaneZoom{3, 1}), -1); // left of the picture, never column 0
    EXPECT_EQ(PanePointToPixel(7, PaneZoom{}), 7);
}

} // namespace
