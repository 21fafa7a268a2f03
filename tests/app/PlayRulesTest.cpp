#include "app/PlayRules.h"

#include <gtest/gtest.h>

#include <climits>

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
