#pragma once

#include "app/CBitmap.h"
#include "app/CommandLine.h"
#include "app/FrameRate.h"
#include "app/Histogram.h"
#include "app/MovieKeys.h"
#include "app/MovieStatus.h"
#include "app/PlayThread.h"
#include "app/SampleUnits.h"
#include "app/SampleWindow.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"
#include "util/CUtilStr.h"

#include <cstdint>

class BitmapPane;
class ColourMap;
class ZafColourBar;
class ZafHistogram;
class ImageCursor;
class TvScroller;
class ZafPrompt;

// The viewer's one window, 350 by 350, titled "PGM Movie" (the title bar reads PGM Movie -
// Tolvane): a series name, a delay in milliseconds and a file name, the buttons "Play", "Stop" and
// "Show", and below them a pane with the picture last read.
//
// "Show" reads the file field's text + ".PGM" and shows it, or warns "Error opening PGM". "Play"
// plays the series from its first frame with the delay field's value (letters give 0, a fraction is
// rounded); "Stop" stops it, ending any wait for a frame being written. Ctrl+T changes the
// contrast of deep pictures (ContrastMode), and says it in the status line; the picture on screen
// is shown again with it. The pointer over the picture puts its column, row and raw sample in the
// status line. The constructor opens the window; the window manager owns it from then on and
// destroys it when it is closed, which finishes the player first.
//
// Below the controls the picture sits in a scrolling view whose visible area starts where the
// pane always stood, (0, 80): at 1:1 a byte of the file is the gray level of the pixel there. The
// view and the status line under it grow with the window; the window is never made smaller than
// its controls need (minWidth x minHeight). The zoom (Ctrl+Plus, Ctrl+Minus, Ctrl+0, Ctrl+9 to
// fit) stays from frame to frame.
//
// Keys: Tab and Shift+Tab go through the fields and buttons; Enter in Series Name or Delay plays,
// in PGM Name shows (the framework's Enter command); Escape stops; Ctrl+W and Ctrl+Q close.
//
// The status line (MovieStatus) says what is on screen, the frame and the rate while playing, and
// why a play ended or could not start. A failed Show also warns, the file and the reason as the
// box's further text. A delay that does not fit in 32 bits plays nothing and says so.
//
// Keys (no menu bar): Space (outside the fields) and Ctrl+Space pause and continue; Page Down and
// Page Up (Right and Left outside the fields) step to the next and the previous frame; Ctrl+Home
// and Ctrl+End (Home and End outside the fields) go to the first frame and the last one seen;
// Ctrl+L and Ctrl+F switch loop and follow (PlayThread.h).
//
// The window keeps two frames (CBitmap), the front on screen and the back that the next file is
// read into; a good read swaps them, so a file that cannot be read or shown (the end of every
// "Play", a failed "Show", a picture too large to hold) leaves the picture on screen, and the pane
// never holds a bitmap that is being read into or that was deleted. The player asks the window to
// show its frames (FrameTarget) and never reaches further into it.
class MovieWin : public TvWindow, public FrameTarget {
public:
    static constexpr int32_t idSeries = moviecmd::idSeries;
    static constexpr int32_t idDelay = moviecmd::idDelay;
    static constexpr int32_t idFile = moviecmd::idFile;
    static constexpr int32_t cmdPlay = moviecmd::cmdPlay;
    static constexpr int32_t cmdStop = moviecmd::cmdStop;
    static constexpr int32_t cmdShow = moviecmd::cmdShow;
    static constexpr int32_t cmdZoomIn = moviecmd::cmdZoomIn;
    static constexpr int32_t cmdZoomOut = moviecmd::cmdZoomOut;
    static constexpr int32_t cmdZoomOne = moviecmd::cmdZoomOne;
    static constexpr int32_t cmdZoomFit = moviecmd::cmdZoomFit;
    static constexpr int32_t cmdContrast = moviecmd::cmdContrast;
    static constexpr int32_t cmdPause = moviecmd::cmdPause;
    static constexpr int32_t cmdNext = moviecmd::cmdNext;
    static constexpr int32_t cmdPrevious = moviecmd::cmdPrevious;
    static constexpr int32_t cmdFirst = moviecmd::cmdFirst;
    static constexpr int32_t cmdLastSeen = moviecmd::cmdLastSeen;
    static constexpr int32_t cmdLoop = moviecmd::cmdLoop;
    static constexpr int32_t cmdFollow = moviecmd::cmdFollow;
    static constexpr int32_t minWidth = 330;
    static constexpr int32_t minHeight = 160;

    MovieWin();
    ~MovieWin() override;

    // Makes name the file it stands for (PgmPath: ".PGM" appended unless it ends in ".pgm"; the
    // caller's string changes), reads that file (a leading "~/" is the home folder) and shows it;
    // true on success.
    bool ShowFile(CUtilStr& name);
    PgmFailure ShowFrame(const FrameRequest& frame) override;
    void PlayStepped() override;
    // What the command line asks for: the fields filled, loop and follow set, the file shown (with
    // the warning when it cannot be), the series played.
    void ApplyStartOptions(const StartOptions& options);
    bool HandleMessage(int32_t code, void* data) override;
    // The pointer over the picture puts the sample under it in the status line.
    ZafEventType Event(const ZafEventStruct& event) override;

    // The status line: what is on screen, what plays, why a play ended or could not start, always
    // StatusLineText of Status().
    const CUtilStr& StatusText() const { return mStatus; }
    const MovieStatus& Status() const { return mState; }

    BitmapPane* Pane() const { return mPane; }
    TvScroller* View() const { return mView; }
    ZafPrompt* StatusLine() const { return mStatusLine; }
    // The picture on screen (empty before the first), and why the last read failed (None when it
    // was read).
    const CBitmap& Front() const { return *mFront; }
    PgmFailure LastFailure() const { return mLastFailure; }
    ContrastMode Contrast() const { return mContrast.mode; }
    const PlayThread& Player() const { return mPlayer; }

    // --- Seeing the samples (MovieWin_samples.cpp): window and level in raw units (typed by
    // the keys, dragged with the right button on the picture: across the width, up and down the
    // level; auto; held), the colour map as the picture's colour table, the units of the readout,
    // the frame saved. The window, the map and the units stay from frame to frame and from play
    // to play until they are changed.
    static constexpr int32_t cmdAutoWindow = moviecmd::cmdAutoWindow;
    static constexpr int32_t cmdResetWindow = moviecmd::cmdResetWindow;
    static constexpr int32_t cmdNextMap = moviecmd::cmdNextMap;
    static constexpr int32_t cmdSaveFrame = moviecmd::cmdSaveFrame;
    static constexpr int32_t cmdTypeWindow = moviecmd::cmdTypeWindow;
    static constexpr int32_t cmdHistogram = moviecmd::cmdHistogram;
    // Ctrl+C outside the text fields puts the picture as shown (zoom, window and map applied) on
    // the clipboard as an image.
    static constexpr int32_t cmdCopyView = moviecmd::cmdCopyView;
    // The histogram of the raw samples on screen (Ctrl+H) and the colour bar of a colour map
    // stand in a column to the right of the picture, whose scrolling view gives up the room; the
    // histogram is counted again only while it is shown, and while playing at most every
    // histogramPeriod ms, so that it never costs a play its pace.
    static constexpr uint32_t histogramPeriod = 250;
    ZafHistogram* HistogramPane() const { return mHistogram; }
    ZafColourBar* ColourBar() const { return mColourBar; }
    const ContrastChoice& Choice() const { return mContrast; }
    // The window shown now, in raw units of the picture on screen.
    SampleWindow ShownWindow() const;
    // The range the window of the picture on screen spans: its maximum when deep, 255 otherwise.
    uint32_t WindowMaximum() const;
    // Sets the window by hand (typed): fitted to the picture's range, shown at once.
    void SetWindow(SampleWindow window);
    // Chooses a colour map (null: the gray ramp), shown at once.
    void SetColourMap(const ColourMap* map);
    // Ctrl+S asks where to save (ZafFileDialog) and writes the frame's own samples there, bit
    // for bit (PgmWriter); a cancelled dialog writes nothing. The status line says what was saved
    // or why it could not be.

private:
    void BuildSampleControls();
    void ApplySampleOptions(const StartOptions& options);
    bool HandleSampleCommand(int32_t code);
    // A right-button drag over the picture sets the window; true while one is under way.
    bool DragSampleWindow(const ZafEventStruct& event);
    // The picture on screen again under the contrast chosen now, and the status line.
    void ShowContrast();
    void FillSampleStatus();
    void NextColourMap();
    // The column of the histogram and the colour bar, and the view beside it.
    void LayoutSampleColumn();
    // The histogram counted again (when shown and due) and the colour bar's labels.
    void UpdateSamplePanes();
    void SaveFrame();
    SampleUnits mUnits;
    bool mHasUnits = false;
    bool mWindowDrag = false;
    int32_t mDragX = 0;
    int32_t mDragY = 0;
    SampleWindow mDragStart;
    ZafHistogram* mHistogram = nullptr;
    ZafColourBar* mColourBar = nullptr;
    bool mHistogramShown = false;
    uint32_t mCountedAt = 0;
    win32::HBITMAP mCountedOf = nullptr;
    // The counts of the picture on screen, and the values its bars span.
    Histogram mCounts;
    SampleRange mCountedRange;
    // The bitmap on screen when the last save was said: another picture ends the saying.
    win32::HBITMAP mSavedOf = nullptr;
    // --- end of seeing the samples.

private:
    // Reads the frame into the back frame and, when it was read, swaps it to the front and shows
    // it; None when it is on screen.
    PgmFailure ReadAndShow(const FrameRequest& frame);
    void ChangeContrast();
    // The player's report in the status line; a frame shown while playing counts for the rate.
    void TakeReport();
    // The status line from mState; while playing at most every statusPeriod ms, so that a fast
    // play costs a label repaint a few times a second, not at every frame.
    static constexpr uint32_t statusPeriod = 50;
    void UpdateStatus();
    void PlayFromFields();
    void Zoom(int32_t command);
    // The view's virtual area follows the pane's size (a new picture size, a new zoom).
    void FitViewToPane();
    bool HandlePlayerCommand(int32_t code);

    ContrastChoice mContrast;
    CBitmap mFrames[2];
    CBitmap* mFront = &mFrames[0];
    CBitmap* mBack = &mFrames[1];
    PgmFailure mLastFailure = PgmFailure::None;
    BitmapPane* mPane = nullptr;
    PlayThread mPlayer;
    CUtilStr mStatus;
    MovieStatus mState;
    FrameRate mRate;
    TvScroller* mView = nullptr;
    ZafPrompt* mStatusLine = nullptr;
    uint32_t mStatusAt = 0;
};
