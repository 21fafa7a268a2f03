#pragma once

#include "app/ImageCursor.h"
#include "app/PlayRules.h"
#include "app/SeriesNaming.h"
#include "threads/TvThread.h"
#include "util/CUtilStr.h"

#include <cstdint>

// What the player is doing.
enum class PlayState : uint8_t {
    Idle,    // nothing played yet
    Playing, // showing frames one after the other
    Paused,  // paused by the user, continues from the frame shown
    Stopped, // stopped with Stop
    Waiting, // following the series: the next frame is not there, or not whole, yet
    Ended,   // a frame could not be read
};

// What a play asks to be shown: a numbered file (its name as on disk, extension included), or
// image `image` (from 1) of the images of one file.
struct FrameRequest {
    CUtilStr path;
    ImageCursor* images = nullptr;
    int32_t image = 0;
};

// Where a player shows its frames: the window, seen through the two calls a play makes of it.
class FrameTarget {
public:
    // Reads the frame asked for and puts it on screen; None when it is there, else why not (the
    // picture on screen then stays).
    virtual PgmFailure ShowFrame(const FrameRequest& frame) = 0;
    // A step of the player's own (a frame due, a folder change) changed what the play is doing;
    // Report() tells what. Calls made by the owner are not reported: it reads Report() after them.
    virtual void PlayStepped() = 0;

protected:
    ~FrameTarget() = default;
};

// What a play is doing, in one record for the status line.
struct PlayReport {
    PlayState state = PlayState::Idle;
    int32_t shown = -1;                // the frame on screen (-1: none of this play)
    int32_t tried = 0;                 // the frame tried last
    PgmFailure why = PgmFailure::None; // why it could not be shown (None when it was)
    CUtilStr triedFile;                // its file
    CUtilStr pattern;                  // the numbering when it is padded ("walk%04d"), else empty
    bool loop = false;
    bool follow = false;
};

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
// last seen); PauseOrContinue pauses a play and continues it from the frame on screen. The player
// knows its window only as a FrameTarget: it asks it to show each frame and is told the result,
// and it reports the changes of its own steps (PlayStepped); everything else the window asked for
// itself, and reads Report() afterwards.
//
// When the series has no first frame at all, the series name + ".PGM" is tried as one file of
// several images (clip -> clip.PGM when clip1.PGM is not there): its images are the frames, in
// order, frame k the k-th image, until an image cannot be read.
class PlayThread : public TvThread {
public:
    PlayThread();
    ~PlayThread() override;

    void Start(FrameTarget* target, const CUtilStr& seriesName, int32_t delay);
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
    PlayReport Report() const;

private:
    // Shows the next frame of the play, or decides what its failure means (loop, wait, end);
    // true when a frame was shown.
    bool ShowNext();
    // Reads and shows frame number; None on success, else why not.
    PgmFailure ShowNumber(int32_t number);
    // The series' one file of several images, tried when it has no first frame: true when its
    // first image is on screen.
    bool StartImages();
    void SetState(PlayState state) { mState = state; }
    bool Watch();
    void EndWatch();
    static void FolderChanged(void* context, unsigned char timedOut);

    CUtilStr mSeriesName;
    int32_t mFrameNumber = 0;
    int32_t mDelay = 0;
    FrameTarget* mTarget = nullptr;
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
