/*
 * Chooses between waiting, starting over and ending after a failed frame.
 */
#include "app/PlayRules.h"

#include <climits>

bool FrameMayGrow(PgmFailure failure) {
    return failure == PgmFailure::NotFound || failure == PgmFailure::ShortHeader ||
           failure == PgmFailure::Short;
}

MissedFrame AfterMissedFrame(bool loop, bool follow, PgmFailure failure, bool triedFirst) {
    // Any other failure falls through to the loop test, even while following.
    if (follow && FrameMayGrow(failure))
        return MissedFrame::Wait;
    if (loop && !triedFirst)
        return MissedFrame::Loop;
    return MissedFrame::Stop;
}
