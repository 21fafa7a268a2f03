#pragma once

#include "app/ImageCursor.h"
#include "app/PlayRules.h"
#include "app/SeriesNaming.h"
#include "threads/TvThread.h"
#include "util/CUtilStr.h"

#include <cstdint>

class MovieWin;

// The frame player: a timer thread that shows the frames of a series one per step, each due mDelay
// milliseconds after the previous one was due (a frame's own cost does not add to the interval;
// one that takes longer than the delay is shown when ready, and the next a whole delay after it),
// until a frame cannot be read.
//
// Built paused with period 0, kept when done (the window owns it by value and finishes it before it
// goes). Start looks the series' numbering up once (SeriesNaming.h: unpadded or zero-padded, from
// frame 0 when there is one, else 1), begins again at its first frame and makes it due at the next
// scheduler pass. A frame that cannot be read ends the play silently (the status says why), or,
// with loop, goes on at the first frame, or, with follow, waits until the folder changes and the
// frame is there whole. The frame number stays on the frame tried last. The window is not owned.
//
// While not playing, Move shows another frame of the play (the next, the previous, the first, the
// last seen); PauseOrContinue pauses a play and continues it from the frame on screen. The window
// hears of each frame a play shows (FrameShown) and of every change of state (PlayerChanged).
//
// When the series has no first frame at all, the series name + ".PGM" is tried as one file of
// several images (clip -> clip.PGM when clip1.PGM is not there): its images are the frames, in
// order, frame k the k-th image, until an image cannot be read.
class PlayThread : public TvThread {
public:
    PlayThread();
    ~PlayThread() override;

    void Start(MovieWin* window, const CUtilStr& seriesName, int32_t delay);
    void Step() override;

    // Stop: pauses and ends a wait for the next frame.
    void Stop();
    // Pauses a play (or its wait); continues a paused or stopped one, the next frame due the delay
    // later. False when nothing has been played.
    bool PauseOrContinue();
    // Pauses any play and shows the frame of the move; false when there is none or it cannot be
    // shown (the frame on screen stays).
    bool Move(FrameMove move);
    void SetLoop(bool loop);
    // Following from now on; a play that ended at a frame not yet written waits for it.
    void SetFollow(bool follow);

    const CUtilStr& SeriesName() const { return mSeriesName; }
    int32_t FrameNumber() const { return mFrameNumber; }
    int32_t Delay() const { return mDelay; }
    const SeriesNumbering& Numbering() const { return mNumbering; }
    PlayState State() const { return mState; }
    bool Loop() const { return mLoop; }
    bool Follow() const { return mFollow; }
    // The frame on screen (-1: none of this play) and the highest one shown since Start.
    int32_t ShownFrame() const { return mShown; }
    int32_t LastSeen() const { return mLastSeen; }
    // Why the frame tried last could not be shown (None when it was), and its file's name.
    PgmFailure Why() const { return mWhy; }
    CUtilStr TriedFile() const;
    // Whether the frames are the images of one file.
    bool PlaysImages() const { return mImages.IsOpen(); }

private:
    // Shows the next frame of the play, or decides what its failure means (loop, wait, end);
    // true when a frame was shown.
    bool ShowNext();
    // Reads and shows frame number; true on success.
    bool ShowNumber(int32_t number);
    // The series' one file of several images, tried when it has no first frame: true when its
    // first image is on screen.
    bool StartImages();
    void SetState(PlayState state);
    void Report();
    bool Watch();
    void EndWatch();
    static void FolderChanged(void* context, unsigned char timedOut);

    CUtilStr mSeriesName;
    int32_t mFrameNumber = 0;
    int32_t mDelay = 0;
    MovieWin* mWindow = nullptr;
    SeriesNumbering mNumbering;
    ImageCursor mImages;
    PlayState mState = PlayState::Idle;
    PgmFailure mWhy = PgmFailure::None;
    int32_t mShown = -1;
    int32_t mLastSeen = -1;
    bool mLoop = false;
    bool mFollow = false;
    void* mChange = nullptr; // the folder's change handle while following
    void* mWait = nullptr;
};

// The name of a frame without its extension: the series name followed by the number in decimal,
// with no leading zeros ("walk", 10 gives "walk10").
CUtilStr FrameName(const CUtilStr& seriesName, int32_t number);
