#pragma once

// The player's rules, out of the player: which frame a step goes to, and what a play does when the
// next frame cannot be shown. Frame numbers are the numbers in the files' names.

#include "app/CBitmap.h"

#include <cstdint>

enum class FrameMove : uint8_t {
    Next,
    Previous,
    First,    // the series' first frame (0 or 1)
    LastSeen, // the highest frame shown since Play
};

// The frame a move from `current` goes to, or -1 when it goes nowhere: nothing has been shown yet
// (current below first), Previous at the first frame, Next past the largest number.
int32_t MovedFrame(FrameMove move, int32_t current, int32_t first, int32_t lastSeen);

// The frame a play shows after `current`: the first frame when none has been shown yet, else the
// next number; -1 past the largest number.
int32_t NextFrame(int32_t current, int32_t first);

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
