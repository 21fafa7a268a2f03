/*
 * Checks the words for each contrast mode, the order in which the modes follow one another, and
 * the sample range ContrastRange picks. That range depends on the mode, the largest sample value,
 * the frame's own range and a held range the caller keeps between calls. In the cases here only
 * StretchHeld changes the held range, and only when it starts out empty.
 */
#include "app/Contrast.h"

#include <gtest/gtest.h>

#include <string>

// Each mode's words on the status line say what it does, and the contrast key goes from each mode
// to the next: scale, each frame, held, and round again, so that three presses come back.
TEST(Contrast, EachModeSaysWhatItDoesAndTheKeyGoesRoundAllThree) {
    const struct {
        ContrastMode mode;
        ContrastMode next;
        const char* says;
    } modes[] = {
        {ContrastMode::ScaleByMaximum, ContrastMode::StretchEachFrame, "scaled by the maximum"},
        {ContrastMode::StretchEachFrame, ContrastMode::StretchHeld,
         "darkest to brightest of each frame"},
        {ContrastMode::StretchHeld, ContrastMode::ScaleByMaximum,
         "darkest to brightest of the first frame"},
    };
    for (const auto& m : modes) {
        const std::string text = ContrastText(m.mode);
        EXPECT_EQ(text, std::string("contrast: ") + m.says);
        EXPECT_EQ(NextContrast(m.mode), m.next) << text;
        EXPECT_EQ(NextContrast(NextContrast(NextContrast(m.mode))), m.mode) << text;
    }
}

TEST(Contrast, RangeOfEachMode) {
    const SampleRange frame{1000, 2000};
    // An empty heldBefore means nothing is held yet, so the first frame's range is used and kept;
    // after that a frame of 1000 to 2000 still gets 5 to 9. A flat frame has no width to stretch,
    // so 7 to 7 gives 0 to 65535, though StretchHeld still records 7 to 7.
    const struct {
        const char* what;
        ContrastMode mode;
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
        // A copy, since ContrastRange writes through the pointer and the table is const.
        SampleRange held = c.heldBefore;
        const SampleRange range = ContrastRange(c.mode, 65535, c.frame, &held);
        EXPECT_EQ(range.low, c.range.low) << c.what;
        EXPECT_EQ(range.high, c.range.high) << c.what;
        EXPECT_EQ(held.low, c.heldAfter.low) << c.what;
        EXPECT_EQ(held.high, c.heldAfter.high) << c.what;
    }
}
