#pragma once

// The movie window's commands and its keys, in one table: the window binds its keys from it, and
// --help, the in-program key help, the manual page and the README list them from it (a test keeps
// the manual page and the README equal to it).

#include "ui/Commands.h"
#include "util/CUtilStr.h"

#include <cstdint>
#include <span>

namespace moviecmd {

// The fields and buttons, by the identifiers the window has always had.
constexpr int32_t idSeries = FourCC("name");
constexpr int32_t idDelay = FourCC("dely");
constexpr int32_t idFile = FourCC("inam");
constexpr int32_t cmdPlay = FourCC("Play");
constexpr int32_t cmdStop = FourCC("Stop");
constexpr int32_t cmdShow = FourCC("Show");
// The zoom: a step in, a step out, 1:1, fit.
constexpr int32_t cmdZoomIn = FourCC("ZmIn");
constexpr int32_t cmdZoomOut = FourCC("ZmOt");
constexpr int32_t cmdZoomOne = FourCC("Zm11");
constexpr int32_t cmdZoomFit = FourCC("ZmFt");
// The contrast of deep pictures: the next mode.
constexpr int32_t cmdContrast = FourCC("Cntr");
// The player: pause or continue, the next, previous, first and last frame, loop and follow on or
// off.
constexpr int32_t cmdPause = FourCC("Paus");
constexpr int32_t cmdNext = FourCC("Next");
constexpr int32_t cmdPrevious = FourCC("Prev");
constexpr int32_t cmdFirst = FourCC("Frst");
constexpr int32_t cmdLast = FourCC("Last");
constexpr int32_t cmdLoop = FourCC("Loop");
constexpr int32_t cmdFollow = FourCC("Folw");
// Ten frames on or back; the timeline's request (its value); go to a typed frame.
constexpr int32_t cmdTenForward = FourCC("Nx10");
constexpr int32_t cmdTenBack = FourCC("Pv10");
constexpr int32_t cmdSeek = FourCC("Seek");
constexpr int32_t cmdGoTo = FourCC("GoTo");
// Play in reverse, pause, play forward (again: twice as fast), as video editors have them.
constexpr int32_t cmdReverse = FourCC("Revr");
constexpr int32_t cmdHalt = FourCC("Halt");
constexpr int32_t cmdForward = FourCC("Forw");
// In and out at the frame on screen, both cleared; ping-pong; what a gap does; keep time.
constexpr int32_t cmdInPoint = FourCC("InPt");
constexpr int32_t cmdOutPoint = FourCC("OutP");
constexpr int32_t cmdClearInOut = FourCC("ClIO");
constexpr int32_t cmdPingPong = FourCC("Ping");
constexpr int32_t cmdGaps = FourCC("Gaps");
constexpr int32_t cmdKeepTime = FourCC("Keep");
// The speed: 10 % slower and faster, half and double, back to the typed delay.
constexpr int32_t cmdSlower = FourCC("Slow");
constexpr int32_t cmdFaster = FourCC("Fast");
constexpr int32_t cmdHalf = FourCC("Half");
constexpr int32_t cmdDouble = FourCC("Dubl");
constexpr int32_t cmdTypedDelay = FourCC("Typd");
// Opening and seeing: a file or a folder through the desktop's dialog, the keys' help, fullscreen
// on or off, Escape (leaves fullscreen, else stops), and panning a picture larger than its room.
constexpr int32_t cmdOpenFile = FourCC("OpnF");
constexpr int32_t cmdOpenFolder = FourCC("OpnD");
constexpr int32_t cmdKeysHelp = FourCC("Keys");
constexpr int32_t cmdFullScreen = FourCC("Full");
constexpr int32_t cmdEscape = FourCC("Esc ");
constexpr int32_t cmdPanLeft = FourCC("PanL");
constexpr int32_t cmdPanRight = FourCC("PanR");
constexpr int32_t cmdPanUp = FourCC("PanU");
constexpr int32_t cmdPanDown = FourCC("PanD");
// Seeing the samples: the window typed in a dialog, the auto window, the window back to the
// default, the next colour map, the frame saved, the in/out range (or the series) saved.
constexpr int32_t cmdTypeWindow = FourCC("WnTy");
constexpr int32_t cmdAutoWindow = FourCC("WnAu");
constexpr int32_t cmdResetWindow = FourCC("WnRs");
constexpr int32_t cmdNextMap = FourCC("MapN");
constexpr int32_t cmdHistogram = FourCC("Hist");
constexpr int32_t cmdSaveFrame = FourCC("Save");
constexpr int32_t cmdSaveSeries = FourCC("SvSr");
constexpr int32_t cmdCopyView = FourCC("CpyV");

} // namespace moviecmd

// One key of the window. A key that only works outside the text fields (outsideFields: a field
// keeps it for its text) is written in brackets by the help. Rows that share a help line (several
// ways to press one command) give the line's texts in the first of them and null in the others.
struct MovieKey {
    int32_t key;        // a character (upper case for a letter) or a ZafKey... code
    uint32_t modifiers; // ZafModCtrl, ZafModShift, ...
    int32_t command;
    bool outsideFields;
    const char* keys; // "Ctrl+Space", as the help writes it
    const char* what; // "pause and continue"
};

std::span<const MovieKey> MovieKeys();

// The keys as --help and the in-program help list them: one line a help line, the keys in a
// column of their own ("  Ctrl+Space          pause and continue").
CUtilStr KeysHelpText();
