/*
 * Plain functions that pick a frame number or a play's next action from their arguments alone,
 * keeping no state between calls.
 */
#include "app/PlayRules.h"

#include <climits>

int32_t MovedFrame(FrameMove move, int32_t current, int32_t first, int32_t lastSeen) {
    if (current < first)
        return -1;
    switch (move) {
    case FrameMove::Next:
        return current == INT32_MAX ? -1 : current + 1;
    case FrameMove::Previous:
        return current > first ? current - 1 : -1;
    case FrameMove::First:
        return first;
    case FrameMove::LastSeen:
        return lastSeen >= first ? lastSeen : current;
    }
    return -1;
}

int32_t NextFrame(int32_t current, int32_t first) {
    if (current < first)
        return first;
    // INT32_MAX has no successor, and adding 1 would overflow a signed integer.
    return current == INT32_MAX ? -1 : current + 1;
}

bool FrameMayGrow(PgmFailure failure) {
    return failure == PgmFailure::NotFound || failure == PgmFailure::ShortHeader ||
           failure == PgmFailure::Short;
}

MissedFrame AfterMissedFrame(bool loop, bool follow, PgmFailure failure, bool triedFirst) {
    if (follow && FrameMayGrow(failure))
        return MissedFrame::Wait;
    // Also reached with follow on, when the failure is not one that more writing could cure;
    // triedFirst then keeps an unreadable first frame from looping forever.
    if (loop && !triedFirst)
        return MissedFrame::Loop;
    return MissedFrame::Stop;
}
