#pragma once

// The program and the desktop around it: whether a display can be reached at all before the kit
// starts its GUI, and how the program names itself to the desktop once it has.
//
// Qt treats a display it cannot open as a fatal error and aborts the process (a core dump where
// cores are kept). A program asks ZafDisplayReachable first and ends with a message of its own;
// ZafApplication also guards its own start of Qt, for the cases the check cannot foresee.

#include <cstdint>
#include <cstdio>

// For a program's answer to its command line (--help, --version, a usage error): writes text to out
// (stdout or stderr) and returns status, or writes "PROGRAM: cannot write the answer" to standard
// error and returns 1 when the text did not get out whole (a full disk, a closed pipe), so that
// a lost answer is not taken for success.
int ZafAnswer(const char* program, FILE* out, const char* text, int status);

// A command line that is not understood, answered as command-line programs answer it: the one line
// "PROGRAM: WHAT" and then "Try 'PROGRAM --help' for more information." on standard error, never
// the whole help, which would push the line that matters off the screen. Returns 2, or 1 as
// ZafAnswer does when the lines did not get out.
int ZafAnswerUsageError(const char* program, const char* what);

// The options every program answers alike: "--help" and "-h" print usage on standard output,
// "--version" prints "PROGRAM VERSION"; either returns the exit code (0, or 1 from ZafAnswer).
// Returns -1 when arg is neither, for the program to look at.
int ZafAnswerCommonOption(const char* program, const char* version, const char* usage,
                          const char* arg);

// True when the platform Qt is going to use can be reached: an X server (DISPLAY), a Wayland
// compositor (WAYLAND_DISPLAY), or a platform that needs no display at all, such as Qt's offscreen
// one chosen with QT_QPA_PLATFORM. A connection made to ask stays open until ZafApplication has
// started Qt (see ZafDesktop.cpp for why). When none can, writes "PROGRAM: cannot open a display
// (WHY)" as one line to standard error and returns false.
bool ZafDisplayReachable(const char* program);

// For the kit's own start of Qt (ZafApplication): while one of these lives, a fatal error of Qt
// (its platform cannot be started) ends the process with the one line above and exit status 1
// instead of an abort. Qt's other messages pass as before.
class ZafStartGuard {
public:
    explicit ZafStartGuard(const char* argv0);
    ~ZafStartGuard();
    ZafStartGuard(const ZafStartGuard&) = delete;
    ZafStartGuard& operator=(const ZafStartGuard&) = delete;
};

// Names the running program to the desktop; call it once the ZafApplication exists. desktopId is
// the base name of the program's desktop entry (without ".desktop"): Wayland compositors and task
// bars match windows to the entry by it. iconFolder is a folder of the program's embedded
// resources (":/icons/NAME"); every PNG image below it, one per size, becomes part of the icon of
// all the program's windows. Returns the number of images taken into the icon.
int32_t ZafSetDesktopIdentity(const char* desktopId, const char* iconFolder);
