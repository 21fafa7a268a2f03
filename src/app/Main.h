#pragma once

// Start-up and the hooks of the main loop.
//
// Main runs once, from the program's entry: it records the display's pixels per inch, creates the
// movie window, runs the kit's loop until the last window is closed and returns 0.
//
// The loop pass hook (MainLoopPass) is the system's one addition inside the kit: at the top of
// every pass of the event manager's get operation it runs one scheduler pass over the timer
// threads and then the arrow-cursor restore. Main installs it; it stays installed afterwards.
//
// The wait hook (MainLoopWait) tells the event manager how long its wait may last: until the
// earliest timer thread that is not paused falls due, so that a frame due in 40 ms is shown 40 ms
// later. With nothing due the wait lasts until the next event: no timer wakes an idle viewer (the
// pass still runs once before each event).

#include <cstdint>

class ZafApplication;
struct StartOptions;

// Logical pixels per inch of the display; 72 when the display cannot be asked.
extern int32_t DisplayDpiX;
extern int32_t DisplayDpiY;
// When the first value is 0 or more, the next loop pass puts the arrow cursor back and sets both
// values to -1.
extern int32_t CursorResetMarker[2];

int32_t Main(ZafApplication& application);
// The same, with the movie window set up as the command line asks (CommandLine.h) before the loop
// starts.
int32_t Main(ZafApplication& application, const StartOptions& options);
void InitDisplayInfo();
void RestoreArrowCursor();
void MainLoopPass();
// Milliseconds until the earliest unpaused timer thread falls due (0: one is due now), or -1 when
// none is due at all: the wait then ends only with an event.
int32_t MainLoopWait();
