#pragma once

#include "app/ImageCursor.h"
#include "app/PlayRules.h"
#include "app/SeriesNaming.h"
#include "threads/TvThread.h"
#include "util/CUtilStr.h"

#include <array>
#include <cstdint>

#include "app/PlayOrder.h"
#include "app/PlaySpeed.h"
#include "app/SeriesList.h"

// What the player is doing.
enum class PlayState : uint8_t {
    Idle,     // nothing played yet
    Playing,  // showing frames one after the other
    Paused,   // paused by the user, continues from the frame shown
    Stopped,  // stopped with Stop
    Waiting,  // following the series: the next frame is not there, or not whole, yet
    Ended,    // a frame could not be read
    Finished, // the play came to the end of its series (or stopped at a gap): an end, no failure
};

// What a play asks to be shown: a numbered file (its name as on disk, extension included), or
// image `image` (from 1) of the images of one file.
struct FrameRequest {
    CUtilStr path;
    ImageCursor* images = nullptr;
    int32_t image = 0;
};

// Where a player shows its frames: the window, seen through the calls a play makes of it.
class FrameTarget {
public:
    // Reads the frame asked for and puts it on screen. True when the read is over: *why is None
    // when the frame is on screen, else why not (the picture on screen then stays). False when the
    // read goes on (a slow file): the target then calls the player's FrameRead with the result.
    virtual bool ShowFrame(const FrameRequest& frame, PgmFailure* why) = 0;
    // A frame the player asked for is no longer wanted (Stop, another frame asked for).
    virtual void AbandonFrame() = 0;
    // A step of the player's own (a frame due, a folder change, a read that ended) changed what
    // the play is doing; Report() tells what. Calls made by the owner are not reported: it reads
    // Report() after them.
    virtual void PlayStepped() = 0;

protected:
    ~FrameTarget() = default;
};

// What a play is doing, in one record for the status line.
struct PlayReport {
    PlayState state = PlayState::Idle;
    int32_t shown = -1;                // the frame on screen (-1: none of this play)
    int32_t tried = 0;                 // the frame tried last, or waited for
    PgmFailure why = PgmFailure::None; // why it could not be shown (None when it was)
    CUtilStr triedFile;                // its file
    CUtilStr pattern;                  // the numbering when it is padded ("walk%04d"), else empty
    int32_t first = -1;                // the series as listed: first and last number, count
    int32_t last = -1;
    int32_t count = 0;
    int32_t missing = -1; // a missing number the play holds or stopped at (-1: none)
    int32_t delay = 0;    // the delay in use, ms
    int32_t skipped = 0;  // frames skipped to keep time
    PlayMode mode;
    bool loop = false;
    bool follow = false;
    bool keepTime = false;
    CUtilStr endText; // "end of walk: 24 frames" once a play has come to its end
};

// The frame player: a timer thread that shows the frames of a series one per step, each due the
// delay after the previous one was due (a frame's own cost does not add to the interval; one that
// takes longer than the delay is shown when ready, and the next a whole delay after it).
//
// Built paused with period 0, kept when done (the window owns it by value and finishes it before it
// goes). Start looks the series' numbering up once (SeriesNaming.h: unpadded or zero-padded, from
// frame 0 when there is one, else 1), lists the series once (SeriesList: every number present, in
// number order, with its gaps; follow mode lists it again when the folder changes), begins at the
// start of its range and makes that frame due at the next scheduler pass. The order of the frames
// is PlayOrder's: forward or in reverse, once, in a loop or ping-pong, within in/out, and at a gap
// stop (the default), skip it or hold the frame before it for the missing number's time. The end
// of the series is an end (Finished), not a failure; a frame that is listed and cannot be read
// ends the play (Ended, with why), and with follow one that is not there yet, or not whole, is
// waited for until the folder changes. Every frame is shown, the rate falling when frames cost
// more than the delay, unless keep time is on: then frames are skipped to hold the clock, and
// counted. The window is not owned.
//
// While not playing, Move and Seek show another frame of the play; PauseOrContinue pauses a play
// and continues it from the frame on screen; Speed takes the speed keys live (PlaySpeed). The
// player knows its window only as a FrameTarget: it asks it to show each frame and is told the
// result (at once, or later through FrameRead for a read that takes long), and it reports the
// changes of its own steps (PlayStepped); everything else the window asked for itself, and reads
// Report() afterwards.
//
// When the series has no frame at all, the series name + ".PGM" is tried as one file of several
// images (clip -> clip.PGM when clip1.PGM is not there): its images are the frames, in order,
// frame k the k-th image, until there is no next image.
// How a play moves from the frame on screen.
enum class FrameMove : uint8_t {
    Next,
    Previous,
    First,      // the series' first frame (the start of in/out)
    Last,       // the series' last frame as listed (the end of in/out)
    TenForward, // ten frames on
    TenBack,
};

class PlayThread : public TvThread {
public:
    PlayThread();
    ~PlayThread() override;

    void Start(FrameTarget* target, const CUtilStr& seriesName, int32_t delay);
    void Step() override;
    // The end of a read that ShowFrame left going on: why is None when the frame is on screen.
    void FrameRead(PgmFailure why);
    // The window gave up the read it left going on (it had to read something else): a play tries
    // that frame again at once, a move is forgotten.
    void ReadAbandoned();

    // Stop: pauses and ends a wait for the next frame.
    void Stop();
    // Pauses a play (or its wait); continues a paused, stopped or ended one from the frame shown,
    // the next frame due the delay later. False when nothing has been played.
    bool PauseOrContinue();
    // Pauses any play and shows the frame of the move; false when there is none or it cannot be
    // shown (the frame on screen stays).
    bool Move(FrameMove move);
    // Shows frame number (a present one: the nearest present when it is missing); a play goes on
    // from there, a paused one stays paused. False when nothing has been played.
    bool Seek(int32_t number);
    // A speed key: slower, faster, half, double, back to the typed delay, or J, K, L (reverse,
    // pause, forward; again doubles the speed). False when it changed nothing.
    bool Speed(SpeedKey key);
    void SetLoop(bool loop);
    // Following from now on; a play that ended at a frame not yet written waits for it.
    void SetFollow(bool follow);
    void SetPingPong(bool pingPong);
    void SetGapPolicy(GapPolicy gaps);
    void SetKeepTime(bool keepTime);
    // In and out at the frame on screen; -1 clears.
    void SetInOut(int32_t in, int32_t out);

    const CUtilStr& SeriesName() const { return mSeriesName; }
    int32_t FrameNumber() const { return mFrameNumber; }
    // The delay typed, and the one in use after the speed keys.
    int32_t Delay() const { return mDelay; }
    int32_t DelayInUse() const { return mSpeed.Delay(); }
    const SeriesNumbering& Numbering() const { return mNumbering; }
    const SeriesList& List() const { return mList; }
    PlayState State() const { return mState; }
    const PlayMode& Mode() const { return mMode; }
    bool Loop() const { return mLoop; }
    bool Follow() const { return mFollow; }
    bool PingPong() const { return mPingPong; }
    bool KeepTime() const { return mKeepTime; }
    // The frame on screen (-1: none of this play) and the highest one shown since Start.
    int32_t ShownFrame() const { return mShown; }
    int32_t LastSeen() const { return mLastSeen; }
    // A missing number the play holds or stopped at; -1 for none.
    int32_t MissingFrame() const { return mMissing; }
    // Why the frame tried last could not be shown (None when it was), and its file's name.
    PgmFailure Why() const { return mWhy; }
    CUtilStr TriedFile() const;
    // Whether the frames are the images of one file.
    bool PlaysImages() const { return mImages.IsOpen(); }
    // Whether a frame asked for is still being read.
    bool Reading() const { return mReading; }
    PlayReport Report() const;

private:
    // What the frame asked for is shown for: a step of the play, or a move of the user's.
    enum class Purpose : uint8_t { Play, Move };
    // Goes on to the next frame of the play, or decides what its lack means (wait, end): of the
    // images of one file, or of the series as listed.
    void Advance();
    void AdvanceImages();
    void AdvanceListed(bool following);
    // The frame a move goes to from the frame on screen, -1 for none.
    int32_t MovedImage(FrameMove move) const;
    int32_t MovedListed(FrameMove move) const;
    // Asks the window to show frame number; the result comes to Took, at once or later.
    void Request(int32_t number, Purpose purpose);
    void Took(PgmFailure why);
    // A play that stands (paused, stopped, at its end) goes on from the frame on screen, the delay
    // after now, its folder watched again when it follows.
    void GoOn();
    // The play after a frame it asked for could not be shown.
    void Missed(PgmFailure why);
    // The series' one file of several images, tried when it has no frame: true when it is open.
    bool StartImages();
    // The mode PlayOrder plays by: follow waits at the end rather than looping.
    PlayMode OrderMode() const;
    // The frames of the series as listed (for images: 1 to the last one read).
    int32_t FirstNumber() const;
    void Relist();
    void ScheduleNext();
    // Hints the files of the next frames of the play to the system.
    void ReadAhead();
    static constexpr int32_t readAheadFrames = 2;
    std::array<int32_t, readAheadFrames> mHinted{-1, -1}; // the frames hinted last
    void SetState(PlayState state) { mState = state; }
    bool Watch();
    void EndWatch();
    static void FolderChanged(void* context, unsigned char timedOut);

    CUtilStr mSeriesName;
    int32_t mFrameNumber = 0;
    int32_t mDelay = 0;
    FrameTarget* mTarget = nullptr;
    SeriesNumbering mNumbering;
    SeriesList mList;
    ImageCursor mImages;
    int32_t mImageCount = 0; // the images read so far
    bool mImagesEnd = false; // the file has no image after mImageCount
    PlayState mState = PlayState::Idle;
    PgmFailure mWhy = PgmFailure::None;
    int32_t mShown = -1;
    int32_t mPosition = -1; // where the play stands: the frame shown, or a missing number held
    int32_t mMissing = -1;
    int32_t mLastSeen = -1;
    bool mReading = false;
    Purpose mPurpose = Purpose::Play;
    PlayMode mMode;
    PlaySpeed mSpeed;
    int32_t mSkipped = 0;
    bool mLoop = false;
    bool mFollow = false;
    bool mPingPong = false;
    bool mKeepTime = false;
    void* mChange = nullptr; // the folder's change handle while following
    void* mWait = nullptr;
};
