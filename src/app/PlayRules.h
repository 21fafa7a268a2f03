#pragma once

// The player's rules, out of the player: what a play does when the frame it tried cannot be
// shown. (Which frame a step goes to is PlayOrder's.)

#include "app/CBitmap.h"

#include <cstdint>

// Whether a frame that failed this way may still become readable as it is written: not there yet,
// or ending inside its header or before its last row. Every prefix of a whole PGM file fails one
// of these ways.
bool FrameMayGrow(PgmFailure failure);

enum class MissedFrame : uint8_t {
    Stop, // the play ends, the last frame stays
    Wait, // following: wait for the frame to be written whole
    Loop, // go on at the first frame
};

// What a play does when the frame it tried next failed with `failure`. Follow waits for a frame
// that may still grow (and wins over loop: a series being written has no last frame yet); loop
// starts over unless the frame that failed is the first one, so that a series with no readable
// frame ends.
MissedFrame AfterMissedFrame(bool loop, bool follow, PgmFailure failure, bool triedFirst);
