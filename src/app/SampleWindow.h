#pragma once

#include "platform/win32/PixelRows.h"

#include <cstdint>

class Histogram;

// A window over raw samples, as a viewer of deep frames (depth, thermal, 10- to 16-bit cameras)
// sets it: the samples from low to high spread over the 256 display indices, everything darker
// black and everything brighter white.
//
// The index of a sample s is 0 at or below low, 255 at or above high, and in between
// ((s - low) * 255 + (high - low) / 2) / (high - low): rounded to nearest, halves up. That is
// SampleScale's rule for the range low..high, so the window 0..maximum shows a frame exactly as the
// scale by its maximum does and a stretch is the window of the frame's darkest and brightest.
//
// A window is sound for a file when low < high <= maximum (IsSoundWindow); the operations below
// assume a sound one, and those that make windows (WindowOfLevel, DragWindow, AutoWindow) only make
// sound ones. Level and width are the centre and the span: width = high - low (at least 1) and
// level = low + width / 2, rounded down, so that a window goes to level and width and back
// unchanged.
struct SampleWindow {
    uint32_t low = 0;
    uint32_t high = 0;
};

struct WindowLevel {
    uint32_t level = 0;
    uint32_t width = 0;
};

// Whether the window can be used with a file of this maximum (1..65535).
bool IsSoundWindow(SampleWindow window, uint32_t maximum);

WindowLevel LevelOfWindow(SampleWindow window);
// The window of a level and a width, moved and narrowed as little as needed to fit 0..maximum: a
// width of 0 is taken as 1, one above maximum as maximum, and a window that would pass either end
// is moved in keeping its width. maximum must be at least 1.
SampleWindow WindowOfLevel(WindowLevel levelWidth, uint32_t maximum);

// The rule, one sample at a time: what the table and the vectorised pass must give.
uint8_t WindowIndex(uint32_t sample, SampleWindow window);

// For frames of one byte a sample: the index of each of the 256 values, made once per window.
void MakeWindowTable(SampleWindow window, uint8_t* table);
// Each of count bytes through a table of 256 indices into indices.
void LookUpBytes(const uint8_t* bytes, uint32_t count, const uint8_t* table, uint8_t* indices);

// For frames of two bytes a sample (most significant first, as in the file): the index of each of
// count samples into indices. False when a sample lies above maximum, as a read of such a frame
// fails; the indices are then all written but mean nothing. The road is the machine's best unless
// a test asks for the plain one; both give the same indices.
bool WindowSamples(const uint8_t* samples, uint32_t count, SampleWindow window, uint32_t maximum,
                   uint8_t* indices, win32::PixelRoad road = win32::BestPixelRoad());

// A right-button drag from the window start: dx screen pixels to the right widen the window, dy
// pixels down raise its level (the picture darkens), as radiology viewers do. A drag of 512 pixels
// moves either by the whole range 0..maximum, so the same hand movement does the same on a 12-bit
// and a 16-bit frame, and a short drag on an 8-bit frame moves a value every other pixel. dx and dy
// count from where the drag began, not from its last step, so that no rounding adds up. The result
// is fitted to 0..maximum as WindowOfLevel fits it.
SampleWindow DragWindow(SampleWindow start, int32_t dx, int32_t dy, uint32_t maximum);

// The darkest to the brightest sample of a frame once 0.35 % of its samples are cut off at each
// end, read from its histogram; made sound for maximum (a frame of one value gets a window one
// value wide at it). The whole range 0..maximum when nothing was counted.
SampleWindow AutoWindow(const Histogram& histogram, uint32_t maximum);
