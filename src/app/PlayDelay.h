#pragma once

// The delay field's text read as the player's delay in milliseconds: as every delay was read
// before (CUtilStr::GetValue with scale 1: letters give 0, a fraction is rounded), but a number
// that does not fit in a signed 32-bit delay is refused instead of wrapping to some other delay
// (99999999999 would be about 14 days). False for such a text, delay untouched.

#include "util/CUtilStr.h"

#include <cstdint>

bool ReadPlayDelay(const CUtilStr& text, int32_t* delay);
