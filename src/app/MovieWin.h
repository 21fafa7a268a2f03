#pragma once

#include "app/CBitmap.h"
#include "app/CommandLine.h"
#include "app/PlayThread.h"
#include "platform/win32/Gdi.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"
#include "util/CUtilStr.h"

#include <cstdint>

class BitmapPane;

// The viewer's one window, 350 by 350, titled "PGM Movie" (the title bar reads PGM Movie -
// Tolvane): a series name, a delay in milliseconds and a file name, the buttons "Play", "Stop" and
// "Show", and below them a pane with the picture last read.
//
// "Show" reads the file field's text + ".PGM" and shows it, or warns "Error opening PGM". "Play"
// plays the series from its first frame with the delay field's value (letters give 0, a fraction is
// rounded); "Stop" stops it, ending any wait for a frame being written. The constructor opens the
// window; the window manager owns it from then on and destroys it when it is closed, which finishes
// the player first.
//
// Keys (no menu bar): Space (outside the fields) and Ctrl+Space pause and continue; Page Down and
// Page Up (Right and Left outside the fields) step to the next and the previous frame; Ctrl+Home
// and Ctrl+End (Home and End outside the fields) go to the first frame and the last one seen;
// Ctrl+L and Ctrl+F switch loop and follow (PlayThread.h).
//
// The pane keeps the last good picture: a file that cannot be read or shown (the end of every
// "Play", a failed "Show", a picture too large to hold or to make a bitmap for) leaves it on
// screen. The window owns the bitmap on screen. A picture of the same size is written into it; any
// other gets a new bitmap, and the old one is deleted only once the pane shows its successor, so at
// most two bitmaps are alive and the pane never holds a deleted one.
class MovieWin : public TvWindow {
public:
    static constexpr int32_t idSeries = FourCC("name");
    static constexpr int32_t idDelay = FourCC("dely");
    static constexpr int32_t idFile = FourCC("inam");
    static constexpr int32_t cmdPlay = FourCC("Play");
    static constexpr int32_t cmdStop = FourCC("Stop");
    static constexpr int32_t cmdShow = FourCC("Show");
    // The player's keys (BindPlayerKeys): pause or continue, the next, previous, first and last
    // seen frame, loop and follow on or off.
    static constexpr int32_t cmdPause = FourCC("Paus");
    static constexpr int32_t cmdNext = FourCC("Next");
    static constexpr int32_t cmdPrevious = FourCC("Prev");
    static constexpr int32_t cmdFirst = FourCC("Frst");
    static constexpr int32_t cmdLastSeen = FourCC("Last");
    static constexpr int32_t cmdLoop = FourCC("Loop");
    static constexpr int32_t cmdFollow = FourCC("Folw");

    MovieWin();
    ~MovieWin() override;

    // Appends ".PGM" to name (the caller's string changes), reads that file (a leading "~/" is the
    // home folder) and shows it; true on success.
    bool ShowFile(CUtilStr& name);
    // What the command line asks for: the fields filled, loop and follow set, the file shown (with
    // the warning when it cannot be), the series played.
    void ApplyStartOptions(const StartOptions& options);
    bool HandleMessage(int32_t code, void* data) override;

    // The status line: what is on screen, what plays, why a play ended or could not start.
    void SetStatus(const CUtilStr& text);
    const CUtilStr& StatusText() const { return mStatus; }

    BitmapPane* Pane() const { return mPane; }
    const CBitmap& Image() const { return mImage; }
    const PlayThread& Player() const { return mPlayer; }

private:
    void BindPlayerKeys();
    bool HandlePlayerCommand(int32_t code);

    CBitmap mImage;
    BitmapPane* mPane = nullptr;
    PlayThread mPlayer;
    win32::HBITMAP mShown = nullptr;
    CUtilStr mStatus;
};
