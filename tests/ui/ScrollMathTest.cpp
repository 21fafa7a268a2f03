#include "ui/ScrollMath.h"

#include <gtest/gtest.h>

using scrollmath::Size;

namespace {

// A 300 x 200 frame on a system whose scroll bars are 16 pixels: allowances of 21.
constexpr Size frame{300, 200};
constexpr int32_t bar = 16 + 5;
const Size withBars = scrollmath::ClientSize(frame, true, bar, bar);
const Size noBars = scrollmath::ClientSize(frame, false, bar, bar);

TEST(ScrollMathTest, ClientSizeTakesBarsOrMargin) {
    EXPECT_EQ(withBars, (Size{279, 179}));
    EXPECT_EQ(noBars, (Size{295, 195}));
    // The two allowances are independent.
    EXPECT_EQ(scrollmath::ClientSize(frame, true, 10, 30), (Size{290, 170}));
}

TEST(ScrollMathTest, FitContentWidensToTheFrame) {
    struct Case {
        Size wanted;
        Size edge;
    } cases[] = {
        {{100, 100}, {295, 195}},   // smaller both ways: the whole frame
        {{100, 500}, {279, 500}},   // a vertical bar comes: narrowed beside it
        {{500, 100}, {500, 179}},   // a horizontal bar comes: lowered above it
        {{1000, 800}, {1000, 800}}, // larger both ways: as wanted
        {{290, 500}, {295, 500}},   // too wide to fit beside the bar: the frame's full width
        {{295, 195}, {295, 195}},   // exactly the frame
        {{270, 196}, {279, 196}},   // one row too high already brings the vertical bar
        {{296, 180}, {296, 195}},   // over the bar's room: the frame's full height
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollmath::FitContent(c.wanted, withBars, noBars), c.edge)
            << c.wanted.width << " x " << c.wanted.height;
}

TEST(ScrollMathTest, LimitScrollKeepsTheViewInsideTheContent) {
    struct Case {
        int32_t position, virtualSize, visible, expected;
    } cases[] = {
        {1000, 501, 196, 305}, {-5, 501, 196, 0}, {100, 501, 196, 100},
        {305, 501, 196, 305},  {50, 100, 196, 0}, // content smaller than the view
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollmath::LimitScroll(c.position, c.virtualSize, c.visible), c.expected)
            << c.position;
}

TEST(ScrollMathTest, ScrollStepStopsAtTheFarEdge) {
    // A view 100 wide at 300 over a 1000-wide content: hEnd = 399.
    EXPECT_EQ(scrollmath::ScrollStep(300, 399, 1000, 50), 350);
    EXPECT_EQ(scrollmath::ScrollStep(300, 399, 1000, -50), 250);
    EXPECT_EQ(scrollmath::ScrollStep(300, 399, 1000, 700), 901);
    // Already at the far edge (900..999): the step is the limit again.
    EXPECT_EQ(scrollmath::LimitScroll(scrollmath::ScrollStep(900, 999, 1000, 50), 1000, 100), 900);
}

TEST(ScrollMathTest, AutoScrollDeltaRunsAcrossTheEdgeBands) {
    // A view from 500 to 778 (279 wide) with bands of 20.
    const int32_t h = 500, hEnd = 778, m = 20;
    struct Case {
        int32_t x, delta;
    } cases[] = {
        {h, -20},       {h + 4, -16},   {h + 20, 0},     {h + 21, 0}, {h + 30, 0},
        {hEnd - 21, 0}, {hEnd - 20, 0}, {hEnd - 10, 10}, {hEnd, 20},  {h - 1, 0},
        {hEnd + 1, 0},  {h - 100, 0},   {hEnd + 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollmath::AutoScrollDelta(c.x, h, hEnd, m), c.delta) << "x = h + " << c.x - h;
}

} // namespace
