/*
 * Chooses which raw samples are spread over the display indices. WindowRange settles the Window
 * mode itself and leaves the others to ContrastRange, which may write the choice's held range: the
 * frame that fills it decides for those after it.
 */
#include "app/Contrast.h"

ContrastMode NextContrast(ContrastMode mode) {
    switch (mode) {
    case ContrastMode::ScaleByMaximum:
        return ContrastMode::StretchEachFrame;
    case ContrastMode::StretchEachFrame:
        return ContrastMode::StretchHeld;
    case ContrastMode::StretchHeld:
    case ContrastMode::Window:
        break;
    }
    return ContrastMode::ScaleByMaximum;
}

const char* ContrastText(ContrastMode mode) {
    switch (mode) {
    case ContrastMode::ScaleByMaximum:
        return "contrast: scaled by the maximum";
    case ContrastMode::StretchEachFrame:
        return "contrast: darkest to brightest of each frame";
    case ContrastMode::StretchHeld:
        return "contrast: darkest to brightest of the first frame";
    case ContrastMode::Window:
        return "contrast: window chosen";
    }
    return "";
}

SampleRange ContrastRange(ContrastMode mode, int32_t maximum, SampleRange frame,
                          SampleRange* held) {
    SampleRange range{0, static_cast<uint32_t>(maximum)};
    if (mode == ContrastMode::StretchEachFrame) {
        range = frame;
    } else if (mode == ContrastMode::StretchHeld) {
        // An all-black frame has the range 0..0, which still counts as empty, so the next frame
        // sets the held range instead.
        if (held->high == 0)
            *held = frame;
        range = *held;
    }
    // A flat frame of 700 with maximum 4095 gets 0..4095; *held keeps its flat range.
    if (range.low >= range.high)
        range = {0, static_cast<uint32_t>(maximum)};
    return range;
}

SampleRange WindowRange(ContrastChoice& choice, int32_t maximum, SampleRange frame) {
    if (choice.mode != ContrastMode::Window)
        return ContrastRange(choice.mode, maximum, frame, &choice.held);
    const auto top = static_cast<uint32_t>(maximum);
    SampleWindow window = choice.window;
    // Only the copy is fitted, so a later frame with a larger maximum starts again from the window
    // as chosen.
    if (!IsSoundWindow(window, top))
        window = WindowOfLevel(LevelOfWindow(window), top);
    return {window.low, window.high};
}
