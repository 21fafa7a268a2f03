#pragma once

// What the movie window's status line says, built from the window's state in one place: the file
// on screen and its size; while playing, the frame number and the rate measured over the last
// second; and, once a play has ended or could not start, or a file could not be shown, why; then
// the contrast of a deep picture and the sample under the pointer.
//
// The window fills a MovieStatus as things happen and shows StatusLineText of it; nothing here
// reads the window. Texts: "walk3.PGM, 320 x 240"; "frame 12, 24.9 frames/s - walk12.PGM, 320 x
// 240"; "stopped: walk25.PGM not found - walk24.PGM, 320 x 240"; "cannot play: walk1.PGM not
// found".

#include "app/CBitmap.h"
#include "app/Contrast.h"
#include "app/StatusFit.h"
#include "util/CUtilStr.h"

#include <cstdint>

enum class StatusState : uint8_t {
    Idle,        // no play since the window opened, or a file was shown since
    Playing,     // frame is on screen (below 0: none yet), the next one is due
    Paused,      // paused at frame; a step that failed says failedFile (failure)
    Waiting,     // following a series being written: frame is on screen, waitingFor is not whole
    Stopped,     // the user stopped the play at frame
    Ended,       // the play stopped by itself: failedFile could not be read (failure)
    Finished,    // the play came to its end (endText), or to the missing frame it stops at
    CannotStart, // the first frame, failedFile, could not be read (failure)
    BadDelay,    // nothing plays: delayText is no delay that fits
    ShowFailed,  // Show could not read failedFile (failure); the picture before stays
};

struct MovieStatus {
    CUtilStr shownFile; // the file on screen, empty for none
    int32_t width = 0;
    int32_t height = 0;
    // The zoom it is shown at, num / den (one of them 1).
    int32_t zoomNum = 1;
    int32_t zoomDen = 1;
    StatusState play = StatusState::Idle;
    int32_t frame = 0;
    // Frames shown over the last second, in tenths of a frame a second; below 0 while not known.
    int32_t rateTenths = -1;
    CUtilStr failedFile;
    PgmFailure failure = PgmFailure::None;
    CUtilStr delayText;
    // The numbering of the play when it is not the plain one ("walk%04d"), else empty.
    CUtilStr pattern;
    int32_t waitingFor = 0;
    // The series as listed (first -1: not known), and a missing number the play holds or stopped
    // at (-1: none).
    int32_t first = -1;
    int32_t last = -1;
    int32_t missing = -1;
    // The delay in use while playing (-1: not said), frames skipped to keep time.
    int32_t delay = -1;
    int32_t skipped = 0;
    bool keepTime = false;
    bool reverse = false;
    bool pingPong = false;
    int32_t in = -1;
    int32_t out = -1;
    CUtilStr endText; // "end of walk: 24 frames"
    bool loop = false;
    bool follow = false;
    // The picture on screen has more than 8 bits a sample, so the contrast it is shown with
    // matters and is said.
    bool deep = false;
    ContrastMode contrast = ContrastMode::ScaleByMaximum;
    // A file being read while the window goes on (a slow read), empty for none.
    CUtilStr reading;
    // The raw samples spread over the display indices (low..high of the file's maximum), said
    // after the contrast whenever it is said: of a deep picture always, of one byte a sample once
    // a contrast other than its bytes as they stand is chosen. autoWindow: the auto window made
    // it (0.35 % clipped at each end).
    uint32_t shownLow = 0;
    uint32_t shownHigh = 0;
    int32_t maximum = 0;
    bool autoWindow = false;
    // The colour map's name, said unless it is null (the gray ramp).
    const char* mapName = nullptr;
    // What the last save did ("saved out.pgm", "cannot save out.pgm: ..."), said last; empty
    // when nothing was saved since the picture changed.
    CUtilStr saved;
    // The pointer's sample ("x 12, y 40: 1234 of 65535"), empty when it is not over the picture.
    // It has a place of its own beside the status line, and ends StatusLineText.
    CUtilStr readout;
    // What the window adds about what it opened ("playing frame####: 300 frames (2 other series
    // in the folder)") or what to do first; said after the play's state, empty for nothing.
    CUtilStr note;
};

// "walk3.PGM, 320 x 240", and at another zoom than 1:1 ", at 2x" or, below 1:1, the percentage
// to the nearest whole (", at 50%", ", at 21%" for 167/800; at least 1%); empty with nothing on
// screen. Also the picture's accessible name.
CUtilStr ShownText(const MovieStatus& status);
// "walk25.PGM not found", "walk3.PGM: the file ends before its last row".
CUtilStr FailureText(const CUtilStr& file, PgmFailure failure);
// The whole line: the parts of StatusLineParts joined by " - ", then the readout.
CUtilStr StatusLineText(const MovieStatus& status);

// The status line's parts in the order they are shown and kept when the line is too narrow
// (StatusFit.h): what plays or why it stopped (with loop and follow), the note, the contrast of a
// deep picture, then the file on screen.
constexpr int32_t statusPartCount = 4;
void StatusLineParts(const MovieStatus& status, StatusPart (&parts)[statusPartCount]);
