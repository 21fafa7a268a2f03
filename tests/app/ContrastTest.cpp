/*
 * Checks the order and wording of the contrast modes, then the sample range ContrastRange picks
 * for a frame and what it leaves in the held range passed by pointer.
 */
#include "app/Contrast.h"

#include <gtest/gtest.h>

#include <string>

TEST(Contrast, KeyCyclesThroughTheModesAndEachIsSaid) {
    ContrastMode mode = ContrastMode::ScaleByMaximum;
    std::string said[3];
    // Three steps that yield three different texts and end on the starting mode show that the
    // cycle skips and repeats none of them.
    for (std::string& text : said) {
        text = ContrastText(mode);
        mode = NextContrast(mode);
    }
    EXPECT_EQ(mode, ContrastMode::ScaleByMaximum);
    EXPECT_NE(said[0], said[1]);
    EXPECT_NE(said[1], said[2]);
    EXPECT_NE(said[0], said[2]);
}

TEST(Contrast, RangeOfEachMode) {
    const SampleRange frame{1000, 2000};
    const struct {
        const char* what;
        ContrastMode mode;
        // A flat frame such as 7 to 7 falls back to 0 to 65535, yet in held mode it is still
        // stored as the held range.
        SampleRange frame, heldBefore, range, heldAfter;
    } cases[] = {
        {"scale", ContrastMode::ScaleByMaximum, frame, {}, {0, 65535}, {}},
        {"each frame", ContrastMode::StretchEachFrame, frame, {5, 9}, frame, {5, 9}},
        {"held, first frame", ContrastMode::StretchHeld, frame, {}, frame, frame},
        {"held, later frame", ContrastMode::StretchHeld, frame, {5, 9}, {5, 9}, {5, 9}},
        {"flat frame", ContrastMode::StretchEachFrame, {7, 7}, {}, {0, 65535}, {}},
        {"flat held frame", ContrastMode::StretchHeld, {7, 7}, {}, {0, 65535}, {7, 7}},
    };
    for (const auto& c : cases) {
        // A copy, because the call may write to it and the table is const.
        SampleRange held = c.heldBefore;
        const SampleRange range = ContrastRange(c.mode, 65535, c.frame, &held);
        EXPECT_EQ(range.low, c.range.low) << c.what;
        EXPECT_EQ(range.high, c.range.high) << c.what;
        EXPECT_EQ(held.low, c.heldAfter.low) << c.what;
        EXPECT_EQ(held.high, c.heldAfter.high) << c.what;
    }
}
