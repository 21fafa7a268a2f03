/*
 * Checks the rules for playing numbered frames as tables of plain values, with no files involved:
 * which frame a move leads to, which one comes next during play, and what follows when a frame
 * cannot be read. In the frame numbers, -1 means none, both as an input and as a result.
 */
#include "app/PlayRules.h"

#include <gtest/gtest.h>

#include <climits>

TEST(PlayRules, MovesGoWithinTheFramesOfThePlay) {
    using enum FrameMove;
    // Here first is 0 or 1, the lowest frame of the play, so Previous from 1 gives 0 when first is
    // 0 but -1 when first is 1.
    const struct {
        FrameMove move;
        int32_t current, first, lastSeen;
        int32_t to;
    } cases[] = {
        {Next, 3, 1, 5, 4},
        {Next, 5, 1, 5, 6}, // past the last seen: tried, it may be there
        {Previous, 3, 1, 5, 2},
        {Previous, 1, 1, 5, -1},
        {Previous, 1, 0, 5, 0},
        {Previous, 0, 0, 5, -1},
        {First, 4, 0, 5, 0},
        {First, 4, 1, 5, 1},
        {LastSeen, 2, 1, 7, 7},
        {Next, INT32_MAX, 1, INT32_MAX, -1},
        // Nothing shown yet: no move.
        {Next, 0, 1, -1, -1},
        {First, -1, 0, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovedFrame(c.move, c.current, c.first, c.lastSeen), c.to)
            << static_cast<int>(c.move) << " from " << c.current;
    // A current frame of -1 starts at first; from then on the number just goes up by one, except
    // that INT32_MAX gives -1 instead of overflowing.
    EXPECT_EQ(NextFrame(-1, 0), 0);
    EXPECT_EQ(NextFrame(0, 1), 1);
    EXPECT_EQ(NextFrame(9, 0), 10);
    EXPECT_EQ(NextFrame(INT32_MAX, 1), -1);
}

TEST(PlayRules, AMissedFrameEndsLoopsOrIsWaitedFor) {
    using enum MissedFrame;
    // With both loop and follow set, a Short failure waits, while CannotOpen still loops.
    const struct {
        bool loop, follow;
        PgmFailure failure;
        bool triedFirst;
        MissedFrame then;
    } cases[] = {
        {false, false, PgmFailure::NotFound, false, Stop},
        {true, false, PgmFailure::NotFound, false, Loop},
        {true, false, PgmFailure::NotGraymap, false,
         Loop},                                          // the first unreadable frame ends a round
        {true, false, PgmFailure::NotFound, true, Stop}, // nothing to loop over
        {false, true, PgmFailure::NotFound, false, Wait},
        {false, true, PgmFailure::NotFound, true, Wait}, // the series has not begun yet
        {false, true, PgmFailure::ShortHeader, false, Wait},
        {false, true, PgmFailure::Short, false, Wait},
        {true, true, PgmFailure::Short, false, Wait},       // a series being written has no end
        {false, true, PgmFailure::NotGraymap, false, Stop}, // whole and unreadable
        {false, true, PgmFailure::TooLarge, false, Stop},
        {true, true, PgmFailure::CannotOpen, false, Loop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfterMissedFrame(c.loop, c.follow, c.failure, c.triedFirst), c.then)
            << c.loop << c.follow << PgmFailureText(c.failure) << c.triedFirst;
}
