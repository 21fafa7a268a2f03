#pragma once

#include "platform/win32/PixelRows.h"

#include <cstdint>

// The two-byte samples of a deep graymap (most significant byte first, as they stand in the file)
// and the display grays made from them.
//
// A range low..high maps to 0..255: a sample s shows as ((s - low) * 255 + (high - low) / 2) /
// (high - low), rounded to nearest with halves up, after s is held inside the range. With low 0 and
// high the file's maximum that is the plain scale by the maximum, pixel for pixel what netpbm's
// depth conversion to 255 gives.

struct SampleRange {
    uint32_t low = 0;
    uint32_t high = 0;
};

// The darkest and the brightest of count samples; {0, 0} for none.
SampleRange FindSampleRange(const uint8_t* samples, uint32_t count);

// Writes the display gray of each of count samples into grays; false when a sample lies above the
// range, so that a frame scaled by its maximum is checked against it in the same pass. The range
// must hold more than one value (low < high <= 65535). The road is the machine's best unless a test
// asks for the plain one; both give the same grays.
bool ScaleSamples(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                  win32::PixelRoad road = win32::BestPixelRoad());

// The same for the range 0..maximum, the scale by a file's maximum: a faster road for most of the
// maxima files have (65535, and 2^n - 1 such as 1023, 4095 and 16383, and others), found once for
// the maximum, and otherwise ScaleSamples's.
bool ScaleByMaximum(const uint8_t* samples, uint32_t count, uint32_t maximum, uint8_t* grays,
                    win32::PixelRoad road = win32::BestPixelRoad());

// The same, one sample at a time: the rule the vectorised loop must keep, for its tail and tests.
uint8_t ScaleSample(uint32_t sample, SampleRange range);

// ScaleSamples's scale with a sample above the range held at white, no fault: the brightest sample,
// for the caller to check against its own bound. For the range 0..65535, above which none can
// lie, the samples are not looked at for it and the result means only that it is at most 65535.
uint32_t ScaleHeld(const uint8_t* samples, uint32_t count, SampleRange range, uint8_t* grays,
                   win32::PixelRoad road = win32::BestPixelRoad());
