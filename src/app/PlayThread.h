#pragma once

#include "app/ImageCursor.h"
#include "threads/TvThread.h"
#include "util/CUtilStr.h"

#include <cstdint>

class MovieWin;

// The frame player: a timer thread that shows the frames series + 1, 2, 3, ... one per step, each
// due mDelay milliseconds after the previous one was due (a frame's own cost does not add to the
// interval; one that takes longer than the delay is shown when ready, and the next a whole delay
// after it), until a frame cannot be read.
//
// Built paused with period 0, kept when done (the window owns it by value and finishes it before it
// goes). Start always begins again at frame 1 and makes the first frame due at the next scheduler
// pass. A frame that cannot be read pauses the player; the frame number stays on it. The window
// hears of each frame shown and of the frame that ended the play (FrameShown, PlayEnded), for its
// status line. The window is not owned.
//
// When the first frame's file does not exist, the series name + ".PGM" is tried as one file of
// several images (clip -> clip.PGM when clip1.PGM is not there): its images are the frames, in
// order, frame k the k-th image, until an image cannot be read.
class PlayThread : public TvThread {
public:
    PlayThread();
    ~PlayThread() override;

    void Start(MovieWin* window, const CUtilStr& seriesName, int32_t delay);
    void Step() override;

    const CUtilStr& SeriesName() const { return mSeriesName; }
    int32_t FrameNumber() const { return mFrameNumber; }
    int32_t Delay() const { return mDelay; }

private:
    // Shows frame mFrameNumber: the numbered file, or the next image of the series' one file;
    // name is left naming the file tried.
    bool ShowFrame(CUtilStr& name);

    CUtilStr mSeriesName;
    int32_t mFrameNumber = 0;
    int32_t mDelay = 0;
    MovieWin* mWindow = nullptr;
    ImageCursor mImages;
};

// The name of a frame without its extension: the series name followed by the number in decimal,
// with no leading zeros ("walk", 10 gives "walk10").
CUtilStr FrameName(const CUtilStr& seriesName, int32_t number);
