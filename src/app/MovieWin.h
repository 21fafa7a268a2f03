#pragma once

#include "app/CBitmap.h"
#include "app/CommandLine.h"
#include "app/FrameRate.h"
#include "app/FrameReader.h"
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
#include <memory>
#include <vector>

class BitmapPane;
class GoToDialog;
class ZafTimeline;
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
// in PGM Name shows (the framework's Enter command); Escape stops; Ctrl+W and Ctrl+Q close. A
// play started with a click on Play gives the timeline the focus, so that the keys outside the
// fields (Space, the arrows, J/K/L) reach the play at once; Enter in a field leaves it there.
//
// The status line (MovieStatus) says what is on screen, the frame and the rate while playing, and
// why a play ended or could not start. A failed Show also warns, the file and the reason as the
// box's further text. A delay that does not fit in 32 bits plays nothing and says so.
//
// Keys (no menu bar): Space (outside the fields) and Ctrl+Space pause and continue; Page Down and
// Page Up (Right and Left outside the fields) step to the next and the previous frame; Ctrl+Home
// and Ctrl+End (Home and End outside the fields) go to the first frame and the last one listed;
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
    static constexpr int32_t cmdLast = moviecmd::cmdLast;
    static constexpr int32_t cmdLoop = moviecmd::cmdLoop;
    static constexpr int32_t cmdFollow = moviecmd::cmdFollow;
    static constexpr int32_t minWidth = 330;
    static constexpr int32_t minHeight = 160;
    // The timeline's row between the picture and the status line.
    static constexpr int32_t timelineHeight = 40;

    MovieWin();
    ~MovieWin() override;

    // Makes name the file it stands for (PgmPath: ".PGM" appended unless it ends in ".pgm"; the
    // caller's string changes), reads that file (a leading "~/" is the home folder) and shows it;
    // true on success.
    bool ShowFile(CUtilStr& name);
    bool ShowFrame(const FrameRequest& frame, PgmFailure* why) override;
    void AbandonFrame() override;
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
    ZafTimeline* Timeline() const { return mTimeline; }
    TvScroller* View() const { return mView; }
    ZafPrompt* StatusLine() const { return mStatusLine; }
    // The picture on screen (empty before the first), and why the last read failed (None when it
    // was read).
    const CBitmap& Front() const { return *mFront; }
    // How long a read on the worker may take before the window goes back to its loop and the
    // read goes on alone (FrameReader); 0: every read goes to the worker and on alone (tests).
    void SetReadWait(uint32_t ms) { mReadWait = ms; }
    static constexpr uint32_t defaultReadWait = 20;
    // Files up to this size are read on this thread while reads are quick (below slowRead ms).
    static constexpr uint64_t hereLimit = uint64_t{16} << 20;
    static constexpr uint32_t slowRead = 10;
    // The file being read while the window goes on, empty for none.
    const CUtilStr& Reading() const { return mReader.Path(); }
    PgmFailure LastFailure() const { return mLastFailure; }
    ContrastMode Contrast() const { return mContrast.mode; }
    const PlayThread& Player() const { return mPlayer; }

    // --- Opening what a person has and seeing it whole (MovieWin_open.cpp, MovieWin_view.cpp).
    // A folder plays the longest numbered series it holds (FindFolderSeries), saying which and how
    // many others; a file is shown, a numbered one filling Series Name with its series; either way
    // the window takes the picture's size within the screen's available area. The same for the
    // command line's name, a drop of files or folders onto the window, and Ctrl+O (a file) or
    // Ctrl+Shift+O (a folder) through the desktop's dialog. The folders opened last (at most
    // recentCount, newest first, no repeats), the window's size and the delay are kept in the
    // user's configuration folder (profileFile) when the window closes; the delay comes back at
    // start, the size when nothing is opened at start. F11 (f outside the fields) puts the picture
    // alone on black on the whole screen; Escape leaves that before it stops a play. Fit (Ctrl+9)
    // holds while the window changes size. F1 shows the keys.
    static constexpr const char* profileFile = "pgmmovie/pgmmovie.conf";
    static constexpr int32_t recentCount = 5;
    // How far a pan key moves a picture larger than its room, in screen pixels.
    static constexpr int32_t panStep = 48;
    // True when something was shown or played, false (with the status line saying why) when not.
    bool OpenPath(const CUtilStr& path);
    bool ShowingFullScreen() const { return mFullScreen; }
    // The sample under the pointer, in its own place at the right of the status row.
    ZafPrompt* ReadoutLine() const { return mReadoutLine; }
    // The recent folders, newest first.
    const std::vector<CUtilStr>& RecentFolders() const { return mRecent; }
    // --- Seeing the samples (MovieWin_samples.cpp): window and level in raw units (typed by
    // the keys, dragged with the right button on the picture: across the width, up and down the
    // level; auto; held), the colour map as the picture's colour table, the units of the readout,
    // the frame saved. The window, the map and the units stay from frame to frame and from play
    // to play until they are changed.
    static constexpr int32_t cmdAutoWindow = moviecmd::cmdAutoWindow;
    static constexpr int32_t cmdResetWindow = moviecmd::cmdResetWindow;
    static constexpr int32_t cmdNextMap = moviecmd::cmdNextMap;
    static constexpr int32_t cmdSaveFrame = moviecmd::cmdSaveFrame;
    static constexpr int32_t cmdSaveSeries = moviecmd::cmdSaveSeries;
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
    // A recount due while playing waits countAfterPaint ms, so that the frame it counts is on
    // screen first: the count then falls in the wait for the next frame, not between a frame and
    // its paint, where it would make that frame late by the count's time.
    static constexpr uint32_t countAfterPaint = 2;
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
    // Ctrl+Shift+S (MovieWin_save.cpp) asks once for a target ("/out/shot0001.pgm" or
    // "/out/shot": the name without ".pgm" and its trailing digits is the prefix) and writes each
    // frame of the in/out range (the whole series without them) read from its own file, bit for
    // bit, under the source's numbers and padding: a gap stays a gap. A failure stops at its
    // frame and the status line says which; a cancel writes nothing. The picture on screen and
    // the play are left as they are; a file of several images is not saved this way.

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
    // The histogram counted again (when shown and due) and the colour bar's labels. While playing
    // a due count is left to mCountLater, which comes back with countNow.
    void UpdateSamplePanes(bool countNow = false);
    void LabelColourBar(SampleRange shown);
    // The histogram counted again if due (a count while playing waits for mCountLater); true when
    // it was.
    bool CountIfDue(bool countNow);
    void SaveFrame();
    void SaveSeries();
    SampleUnits mUnits;
    bool mHasUnits = false;
    bool mWindowDrag = false;
    int32_t mDragX = 0;
    int32_t mDragY = 0;
    SampleWindow mDragStart;
    ZafHistogram* mHistogram = nullptr;
    ZafColourBar* mColourBar = nullptr;
    bool mHistogramShown = false;
    int32_t mColumnWidth = 0; // the column's width the window was last laid out for
    uint32_t mCountedAt = 0;
    win32::HBITMAP mCountedOf = nullptr;
    // The counts of the picture on screen, and the values its bars span.
    Histogram mCounts;
    SampleRange mCountedRange;
    // Paused but for a count left for after a paint.
    class CountLater : public TvThread {
    public:
        explicit CountLater(MovieWin& window);
        void Step() override;

    private:
        MovieWin& mWindow;
    };
    CountLater mCountLater{*this};
    // The bitmap on screen when the last save was said: another picture ends the saying.
    win32::HBITMAP mSavedOf = nullptr;
    // --- end of seeing the samples.

private:
    // A read that goes on alone, and who asked for it: the player, or Show.
    enum class ReadFor : uint8_t { Nobody, Player, Show };
    void BuildOpenSupport();
    // The command line's FILE or SERIES (a folder plays), and --play.
    void OpenStartName(const StartOptions& options);
    // Drops, size changes and the pointer leaving the picture; true when the event was taken, with
    // *result the answer.
    bool OpenEvent(const ZafEventStruct& event, ZafEventType* result);
    // The commands of opening and viewing, and the names given to Play and Show that are files or
    // folders; true when the command needs nothing more.
    bool HandleOpenCommand(int32_t code);
    bool OpenFolder(const CUtilStr& folder);
    bool OpenFile(const CUtilStr& file);
    void AskAndOpen(bool folder);
    void RememberFolder(const CUtilStr& folder);
    // The user's settings, read for the program's own start (StartOptions::settings) and kept
    // when the window closes; nothing is read or written otherwise.
    void LoadSettings();
    void SaveSettings();
    void RestoreWindowSize();
    void SizeWindowToPicture();
    // The window's region set, and its children placed for it.
    void Resize(const ZafRegionStruct& region);
    void SetFullScreenView(bool on);
    // The view's region in fullscreen (the whole window) after the attachments placed it.
    void PlaceFullScreenView();
    void PlaceStatusRow();
    // The status line from mState: fitted to its width, the readout beside it, the screen reader
    // told of a change at most every announcePeriod ms while playing.
    static constexpr uint32_t announcePeriod = 400;
    void ShowStatus();
    void PanBy(int32_t dx, int32_t dy);
    void ShowKeysHelp();
    // The name path opened (its last component as on disk), looked up once for each new path.
    const CUtilStr& OpenedName(const CUtilStr& path);
    // The picture in the view: centred when fitted or fullscreen; a new size starts at its
    // top-left (refitted when fitted).
    void PlaceView();
    // Series Name or PGM Name holds a file ending in .pgm or a folder: opened as such.
    bool OpenFieldName(int32_t field);

    ZafPrompt* mReadoutLine = nullptr;
    bool mFitted = false;
    bool mFullScreen = false;
    // The view's place before fullscreen, and the window's size then: its left and top come back
    // as they were, its right and bottom as far from the window's edges as they were.
    ZafRegionStruct mWindowedView{};
    int32_t mWindowedWidth = 0;
    int32_t mWindowedHeight = 0;
    std::vector<ZafWindowObject*> mHiddenForFullScreen; // the children fullscreen hid
    bool mSizeToNextPicture = false; // a folder's play: the window takes its first frame's size
    int32_t mPlacedWidth = -1;       // the picture's size when last placed
    int32_t mPlacedHeight = -1;
    CUtilStr mNamedPath; // OpenedName's last question and answer
    CUtilStr mNamed;
    CUtilStr mAnnounced;
    uint32_t mAnnouncedAt = 0;
    std::vector<CUtilStr> mRecent;
    bool mUseSettings = false;
    // --- End of opening and seeing.

    // Reads the frame into the back frame and, when it was read, swaps it to the front and shows
    // it; None when it is on screen.
    PgmFailure ReadAndShow(const FrameRequest& frame);
    // The same for a numbered file through the reader: true when it is over (*why says how),
    // false when it goes on alone, for whom.
    bool StartRead(const CUtilStr& path, ReadFor who, PgmFailure* why);
    bool ReadsHere(const CUtilStr& path, ReadFor who) const;
    // The back frame just read (or not): shown when it was; the failure, else None.
    PgmFailure ShowBack(bool read, const CUtilStr& path);
    // A read that went on alone has ended (the reader's call, on this thread).
    static void ReadEnded(void* context);
    // A read in flight is no longer wanted; the player is told when it was its own.
    void AbandonRead();
    void ShowCommand();
    void ShowFailed(const CUtilStr& file, PgmFailure failure);
    void ChangeContrast();
    // The player's report in the status line and the timeline.
    void TakeReport();
    void ReportToTimeline(const PlayReport& report);
    // Opens "Go to frame" (or brings the one open to the front).
    void AskForFrame();
    // The status line from mState; while playing at most every statusPeriod ms, so that a fast
    // play costs a label repaint a few times a second, not at every frame.
    static constexpr uint32_t statusPeriod = 50;
    void UpdateStatus();
    // Where the focus goes once a play has started: a click on Play gives it to the timeline,
    // so that Space pauses and the arrows step; Enter in a field, or Space on the focused button,
    // leaves it where it is.
    enum class PlayFocus : uint8_t { Stay, Timeline };
    void PlayFromFields(PlayFocus focus);
    void Zoom(int32_t command);
    // The view's virtual area follows the pane's size (a new picture size, a new zoom).
    void FitViewToPane();
    bool HandlePlayerCommand(int32_t code);

    ContrastChoice mContrast;
    std::unique_ptr<CBitmap> mFront;
    std::unique_ptr<CBitmap> mBack;
    FrameReader mReader{&MovieWin::ReadEnded, this};
    ReadFor mReadFor = ReadFor::Nobody;
    uint32_t mReadWait = defaultReadWait;
    uint32_t mLastReadMs = 0;    // the last read made on this thread
    bool mLastReadQuick = false; // it read a frame, quickly
    PgmFailure mLastFailure = PgmFailure::None;
    BitmapPane* mPane = nullptr;
    PlayThread mPlayer;
    CUtilStr mStatus;
    MovieStatus mState;
    FrameRate mRate;
    TvScroller* mView = nullptr;
    ZafPrompt* mStatusLine = nullptr;
    ZafTimeline* mTimeline = nullptr;
    GoToDialog* mGoTo = nullptr;
    int32_t mTimelineCount = -1; // the frames listed when the timeline was last told
    uint32_t mStatusAt = 0;
};
