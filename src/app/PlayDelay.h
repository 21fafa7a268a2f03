#pragma once

// The player's delay in milliseconds, read from the words a person gives for it: the Delay field
// and the command line's --delay read it through this one parse, so that both take and refuse the
// same words. A delay is a whole number of milliseconds from 0 to 2147483647, written as decimal
// digits alone, with an optional leading '+': no sign of minus, no blanks around it (a field that
// reads " 40" as 40 would have to read "40 ms" as something too), no fraction, no exponent. The
// empty text is no delay. Leading zeros are taken (0040 is 40).

#include "util/CUtilStr.h"

#include <cstdint>

enum class PlayDelayRead {
    Good,     // a delay
    NotWhole, // not a whole number of milliseconds ("abc", "0.5", "1e3", "", " 40", "-5")
    TooLong,  // digits alone, but beyond 2147483647
};

// What text says as a delay; *delay is set only when it is Good.
PlayDelayRead ParsePlayDelay(const CUtilStr& text, int32_t* delay);

// True with *delay for a Good text; false, *delay untouched, for any other.
bool ReadPlayDelay(const CUtilStr& text, int32_t* delay);

// Why text is no delay, for a person: "delay: 'abc' is not a whole number of ms", "delay:
// '2147483648' does not fit (at most 2147483647 ms)"; empty for a good delay.
CUtilStr PlayDelayReason(const CUtilStr& text);
