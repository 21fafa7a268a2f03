#pragma once

// The viewer window's size for a picture just opened (from the command line, a drop or the Open
// dialog): the picture whole at its size on screen, with the controls above it, the status line
// below and, when it is shown, the timeline row, all within the screen's available area (the
// screen less its panels). A picture larger than that room gets the largest window the area
// holds, and the picture scrolls; a scroll bar that it then needs takes its thickness from the
// other side too, so a wide picture's window is a bar higher than its rows would ask for. The
// window is never smaller than its minimum size, not even on a screen smaller than that.
//
// Sizes are pixels of the window's inside, without the frame the window manager puts around it;
// the frame's width and height are taken from the area before anything is fitted.

#include <cstdint>

struct WindowArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowArea&) const = default;
};

struct WindowLayout {
    int32_t controlsHeight = 80; // above the picture
    int32_t statusHeight = 0;    // the status line, below it
    int32_t timelineHeight = 0;  // the timeline row, 0 when it is hidden
    int32_t scrollBar = 0;       // a scroll bar's thickness, with its margin
    int32_t frameWidth = 0;      // the window manager's frame, both sides together
    int32_t frameHeight = 0;     // its title bar and bottom edge together
    int32_t minWidth = 330;
    int32_t minHeight = 160;
};

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The window's inside for a picture of width x height on screen (at its zoom; 0 x 0 for none).
WindowSize FitWindowToPicture(int32_t width, int32_t height, const WindowLayout& layout,
                              const WindowArea& available);

// Where a window of size (inside, framed by layout's frame) at (left, top) goes so that it lies in
// the area: moved left and up as far as it must, never past the area's left and top edges.
WindowArea PlaceWindow(WindowSize size, int32_t left, int32_t top, const WindowLayout& layout,
                       const WindowArea& available);
