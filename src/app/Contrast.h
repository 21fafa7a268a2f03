#pragma once

#include "app/SampleScale.h"

#include <cstdint>

// How the samples of a deep picture (a maximum above 255) become the grays on screen. A picture of
// one byte a sample is shown as its bytes stand whatever is chosen here.
//
// ScaleByMaximum maps 0..maximum to black..white. The stretches map the darkest sample to black
// and the brightest to white, so that a 12-bit camera frame saved with maximum 65535 can be seen:
// StretchEachFrame takes each frame's own darkest and brightest, StretchHeld takes those of the
// first deep frame after the range was last forgotten (a play's start, a Show) and keeps them for
// the frames after it, so that a play does not flicker with each frame's own range.
enum class ContrastMode : uint8_t { ScaleByMaximum, StretchEachFrame, StretchHeld };

// What a viewer has chosen, and the range StretchHeld keeps; images that show the frames of one
// play share one.
struct ContrastChoice {
    ContrastMode mode = ContrastMode::ScaleByMaximum;
    SampleRange held;
};

// The mode the contrast key chooses next: scale, each frame, held, and round again.
ContrastMode NextContrast(ContrastMode mode);
// The words of the status line: "contrast: scaled by the maximum", ...
const char* ContrastText(ContrastMode mode);

// The range a frame is shown with, given its maximum and its own darkest and brightest samples.
// held is the range StretchHeld keeps: when it is empty (high 0) the frame's range becomes it.
// A range of one value (a flat frame, or a held one) has no stretch: the frame is scaled by its
// maximum instead, so that a flat frame keeps its own gray.
SampleRange ContrastRange(ContrastMode mode, int32_t maximum, SampleRange frame, SampleRange* held);
