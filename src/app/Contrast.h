#pragma once

#include "app/SampleScale.h"
#include "app/SampleWindow.h"

#include <cstdint>

class ColourMap;

// How the raw samples of a picture become the display indices on screen (the grays, or the
// colours of a colour map). A picture of one byte a sample is shown as its bytes stand under
// ScaleByMaximum, the default (its maximum is never applied); every other mode applies to it as to
// a deep one, over 0..255.
//
// ScaleByMaximum maps 0..maximum to black..white. The stretches map the darkest sample to black
// and the brightest to white, so that a 12-bit camera frame saved with maximum 65535 can be seen:
// StretchEachFrame takes each frame's own darkest and brightest, StretchHeld takes those of the
// first deep frame after the range was last forgotten (a play's start, a Show) and keeps them for
// the frames after it, so that a play does not flicker with each frame's own range. Window shows
// the window chosen by hand (typed, dragged, or found by the auto window) for every frame until it
// is changed; the contrast key never reaches it, it goes from it back to the scale.
enum class ContrastMode : uint8_t { ScaleByMaximum, StretchEachFrame, StretchHeld, Window };

// What a viewer has chosen, and the range StretchHeld keeps; images that show the frames of one
// play share one.
struct ContrastChoice {
    ContrastMode mode = ContrastMode::ScaleByMaximum;
    SampleRange held;
    // The window of the Window mode, in raw units; fitted to each frame's maximum as it is shown.
    SampleWindow window;
    // The window was found by the auto window (0.35 % clipped at each end), so the status says so.
    bool autoWindow = false;
    // The colour table of the display indices; null is the gray ramp.
    const ColourMap* map = nullptr;
};

// The mode the contrast key chooses next: scale, each frame, held, and round again (from a window
// chosen by hand, the scale).
ContrastMode NextContrast(ContrastMode mode);
// The words of the status line: "contrast: scaled by the maximum", ...
const char* ContrastText(ContrastMode mode);

// The range a frame is shown with, given its maximum and its own darkest and brightest samples.
// held is the range StretchHeld keeps: when it is empty (high 0) the frame's range becomes it.
// A range of one value (a flat frame, or a held one) has no stretch: the frame is scaled by its
// maximum instead, so that a flat frame keeps its own gray.
// Window mode takes the choice's window instead (WindowRange).
SampleRange ContrastRange(ContrastMode mode, int32_t maximum, SampleRange frame, SampleRange* held);
// The range a frame of this maximum is shown with under choice: ContrastRange, or the window
// chosen by hand, moved and narrowed as little as needed to fit 0..maximum.
SampleRange WindowRange(ContrastChoice& choice, int32_t maximum, SampleRange frame);
