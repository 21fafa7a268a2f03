#pragma once

// The multimedia millisecond clock under its Win32 name.
//
// timeGetTime counts milliseconds on a monotonic clock (it never goes back when the wall clock is
// set) and wraps at 2^32, about every 49.7 days, so callers compare times by unsigned difference
// (now - then), never by order. It is safe to call from any thread.
//
// Tests replace the clock through win32::testing; the framework never calls those.

#include "platform/win32/Types.h"

#include <vector>

namespace win32 {

DWORD timeGetTime();

// Sleeps until timeGetTime reads ms, to the start of that millisecond, when that is at most two
// milliseconds ahead; true when it slept. A time further ahead, one come already, or a test clock
// (see below, which notes the instant asked for) returns false at once. A wait of whole
// milliseconds set at some point inside one ends up to a millisecond after the instant it was meant
// for: a waiter sets it short and sleeps the rest here.
bool SleepUntil(DWORD ms);

namespace testing {

// From now on timeGetTime returns ms until the clock is moved again or given back.
void SetClock(DWORD ms);
// Moves the test clock on by ms (wrapping at 2^32); a real clock is first frozen at its reading.
void AdvanceClock(DWORD ms);
// Gives timeGetTime its monotonic source back, and forgets the sleeps noted.
void UseRealClock();
// While a test clock is set, SleepUntil sleeps not at all but notes each instant it was asked to
// sleep to: this hands them over, oldest first, and forgets them.
std::vector<DWORD> TakeSleepRequests();

} // namespace testing
} // namespace win32
