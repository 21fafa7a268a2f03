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
// "Show" reads the file field's text + ".PGM" and shows it, or warns "Error opening PGM". Ctrl+T
// changes the contrast of deep pictures (ContrastMode), and says it in the status line; the picture
// on screen is shown again with it. The pointer over the picture puts its column, row and raw
// sample in the status line. "Play"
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
    // The contrast of deep pictures, bound to Ctrl+T (which no field takes): the next mode.
    static constexpr int32_t cmdContrast = FourCC("Cntr");

    MovieWin();
    ~MovieWin() override;

    // Appends ".PGM" to name (the caller's string changes), reads that file and shows it; true on
    // success.
    bool ShowFile(CUtilStr& name);
    // Reads the next image of images and shows it; true on success.
    bool ShowNextImage(ImageCursor& images);
    bool HandleMessage(int32_t code, void* data) override;
    // The pointer over the picture puts the sample under it in the status line.
    ZafEventType Event(const ZafEventStruct& event) override;

    // The status line: what is on screen, what plays, why a play ended or could not start.
    void SetStatus(const CUtilStr& text);
    const CUtilStr& StatusText() const { return mStatus; }

    BitmapPane* Pane() const { return mPane; }
    // The image of the last read, which failed or is the picture on screen.
    const CBitmap& Image() const { return *mLastRead; }
    // The image of the picture on screen (empty before the first).
    const CBitmap& ShownImage() const { return *mOnScreen; }
    ContrastMode Contrast() const { return mContrast.mode; }
    const PlayThread& Player() const { return mPlayer; }

private:
    // Shows image, just read; false (the picture on screen kept) when no bitmap can be made.
    bool ShowImage(CBitmap& image);
    // The image a read goes into: never the one on screen, whose samples the readout still needs
    // when the read fails (as the last of every play does).
    CBitmap& Reader() { return mOnScreen == &mImages[0] ? mImages[1] : mImages[0]; }
    void ChangeContrast();

    ContrastChoice mContrast;
    CBitmap mImages[2];
    CBitmap* mOnScreen = &mImages[1];
    CBitmap* mLastRead = &mImages[0];
    BitmapPane* mPane = nullptr;
    PlayThread mPlayer;
    win32::HBITMAP mShown = nullptr;
    CUtilStr mStatus;
};
