#pragma once

// The rate of a play as the status line gives it: the frames shown over the last second.
//
// Shown records the clock reading (timeGetTime's milliseconds, which wrap at 2^32; readings are
// compared by difference) of each frame on screen. TenthsPerSecond is the rate of the intervals
// between the frames shown within the 1000 ms before now (so the first frames of a play do not
// read as a burst, and a steady 25 frames a second never reads 26); with fewer than two of them it
// is their count (0 for a play that stalls). Below 0 until two frames have been shown since Reset.
// Up to maxFrames frames a second are held; beyond that the rate is that of the last maxFrames.

#include <array>
#include <cstdint>

class FrameRate {
public:
    static constexpr int32_t maxFrames = 8192;

    void Reset(uint32_t now);
    void Shown(uint32_t now);
    int32_t TenthsPerSecond(uint32_t now) const;

private:
    std::array<uint32_t, maxFrames> mTimes{};
    int32_t mCount = 0; // frames recorded, at most maxFrames
    int32_t mNext = 0;  // where the next time goes
};
