#pragma once

// The speed keys of a play, as a small state beside the delay the user typed.
//
// The delay in use is the typed delay times a factor kept as whole steps, never as a running
// product, so that any run of presses followed by their opposites comes back to the typed delay
// exactly: [ makes the play 10 % slower (the delay times 1.1), ] 10 % faster (divided by 1.1),
// { half as fast, } twice as fast, Backspace back to the typed delay. J plays in reverse and L
// forward, as video editors have it: pressing the key of the direction already playing doubles
// the speed again, the other key (or K, which pauses) drops that doubling. A press that would take
// the delay below minDelay or above maxDelay is refused and changes nothing; a typed delay below
// 1 (as fast as frames can be read) takes no speed keys. The delay in use is rounded to whole
// milliseconds.

#include "util/CUtilStr.h"

#include <cstdint>

enum class SpeedKey : uint8_t {
    Slower,      // [
    Faster,      // ]
    Half,        // {
    Double,      // }
    TypedDelay,  // Backspace
    PlayReverse, // J
    Pause,       // K
    PlayForward, // L
};

enum class PlayMotion : uint8_t { Paused, Forward, Reverse };

class PlaySpeed {
public:
    static constexpr int32_t minDelay = 1;
    static constexpr int32_t maxDelay = 60000;

    // A new typed delay starts again from it, paused.
    explicit PlaySpeed(int32_t typedDelay = 0) : mTyped(typedDelay) {}
    void SetTypedDelay(int32_t typedDelay);

    // False when the press was refused or changed nothing.
    bool Press(SpeedKey key);

    int32_t TypedDelay() const { return mTyped; }
    int32_t Delay() const;
    // The delay in use over the typed delay: 1.1 to the [ and ] steps times 2 to the { and } steps
    // less the J/L doublings.
    double Factor() const;
    PlayMotion Motion() const { return mMotion; }

private:
    double DelayFor(int32_t tenths, int32_t halvings) const;
    // Takes the steps when the delay they give is within the bounds (or moves towards them).
    bool Take(int32_t tenths, int32_t halvings, int32_t shuttle);

    int32_t mTyped;
    int32_t mTenths = 0;   // [ counts up, ] down
    int32_t mHalvings = 0; // { counts up, } down
    int32_t mShuttle = 0;  // J or L pressed again while playing that way
    PlayMotion mMotion = PlayMotion::Paused;
};

// The delay as the status line gives it: "40 ms, 25 fps", "30 ms, 33.3 fps", "3000 ms, 0.333 fps"
// (the rate to three figures, whole frames a second from 10 ms down, trailing zeros dropped); "0
// ms, as fast as frames come" for a delay below 1.
CUtilStr DelayText(int32_t delay);
