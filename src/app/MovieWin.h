#pragma once

#include "app/CBitmap.h"
#include "app/PlayThread.h"
#include "platform/win32/Gdi.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"
#include "util/CUtilStr.h"

#include <cstdint>

class BitmapPane;
class ImageCursor;

// The viewer's one window, 350 by 350, titled "PGM Movie" (the title bar reads PGM Movie -
// Tolvane): a series name, a delay in milliseconds and a file name, the buttons "Play", "Stop" and
// "Show", and below them a pane with the picture last read.
//
// "Show" reads the file field's text + ".PGM" and shows it, or warns "Error opening PGM". "Play"
// plays the series from frame 1 with the delay field's value (letters give 0, a fraction is
// rounded); "Stop" pauses it. The constructor opens the window; the window manager owns it from
// then on and destroys it when it is closed, which finishes the player first.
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

    MovieWin();
    ~MovieWin() override;

    // Appends ".PGM" to name (the caller's string changes), reads that file and shows it; true on
    // success.
    bool ShowFile(CUtilStr& name);
    // Reads the next image of images and shows it; true on success.
    bool ShowNextImage(ImageCursor& images);
    bool HandleMessage(int32_t code, void* data) override;

    // The status line: what is on screen, what plays, why a play ended or could not start.
    void SetStatus(const CUtilStr& text);
    const CUtilStr& StatusText() const { return mStatus; }

    BitmapPane* Pane() const { return mPane; }
    const CBitmap& Image() const { return mImage; }
    const PlayThread& Player() const { return mPlayer; }

private:
    // Shows the image just read; false (the picture on screen kept) when no bitmap can be made.
    bool ShowImage();

    CBitmap mImage;
    BitmapPane* mPane = nullptr;
    PlayThread mPlayer;
    win32::HBITMAP mShown = nullptr;
    CUtilStr mStatus;
};
