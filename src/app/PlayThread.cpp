#include "app/PlayThread.h"

#include "io/FileSpec.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Files.h"
#include "platform/win32/Notify.h"

#include <algorithm>
#include <array>

namespace {

// Whether the file of a frame name is a regular file, in any case of its name; nothing is opened.
bool FrameThere(const CUtilStr& frameName) {
    return win32::GetFileAttributesA(PgmPath(frameName).GetCStr()) == win32::FILE_ATTRIBUTE_NORMAL;
}

} // namespace

PlayThread::PlayThread() : TvThread(0, true) {
    Pause();
}

PlayThread::~PlayThread() {
    EndWatch();
}

void PlayThread::Start(FrameTarget* target, const CUtilStr& seriesName, int32_t delay) {
    if (mReading && mTarget != nullptr)
        mTarget->AbandonFrame();
    mReading = false;
    mTarget = target;
    mDelay = delay;
    mSpeed.SetTypedDelay(delay);
    mSeriesName.Assign(seriesName);
    EndWatch();
    // Looked up once: the numbering found holds for the whole play; the list is read once too.
    mNumbering = FindNumbering(UserPath(seriesName.GetCStr()), &FrameThere);
    Relist();
    mFrameNumber = FirstNumber();
    mShown = -1;
    mPosition = -1;
    mMissing = -1;
    mLastSeen = -1;
    mSkipped = 0;
    mWhy = PgmFailure::None;
    mMode.direction = PlayDirection::Forward;
    mMode.in = mMode.out = -1;
    mImages.Close();
    mImageCount = 0;
    mImagesEnd = false;
    if (mFollow)
        Watch();
    SetState(PlayState::Playing);
    Wake();
}

void PlayThread::Relist() {
    if (!mList.List(mNumbering))
        mList = SeriesList();
}

int32_t PlayThread::FirstNumber() const {
    if (mImages.IsOpen())
        return 1;
    return mList.Count() > 0 ? mList.First() : mNumbering.first;
}

PlayMode PlayThread::OrderMode() const {
    PlayMode mode = mMode;
    // A series being written has no last frame yet: following waits at the end, never loops.
    const bool following = mFollow && mChange != nullptr;
    mode.loop = following   ? PlayLoop::Once
                : mPingPong ? PlayLoop::PingPong
                : mLoop     ? PlayLoop::Loop
                            : PlayLoop::Once;
    return mode;
}

void PlayThread::Step() {
    if (mTarget == nullptr || mReading) {
        Pause();
        return;
    }
    Advance();
    if (!mReading)
        mTarget->PlayStepped();
}

void PlayThread::Advance() {
    const bool following = mFollow && mChange != nullptr;
    if (following && !mNumbering.found && mShown < 0 && !mImages.IsOpen()) {
        // The series has not begun yet: its numbering is not known until its first frame is there.
        SeriesNumbering numbering = FindNumbering(UserPath(mSeriesName.GetCStr()), &FrameThere);
        if (numbering.found) {
            mNumbering = numbering;
            Relist();
        }
    }
    if (mImages.IsOpen()) {
        AdvanceImages();
        return;
    }
    if (mList.Count() == 0 && mShown < 0 && !following && !mNumbering.found && StartImages()) {
        Request(1, Purpose::Play);
        return;
    }
    AdvanceListed(following);
}

void PlayThread::AdvanceImages() {
    const bool reverse = mMode.direction == PlayDirection::Reverse;
    int32_t next = mPosition < 1 ? 1 : mPosition + (reverse ? -1 : 1);
    if (next < 1 || (mImagesEnd && next > mImageCount)) {
        if (!mLoop && !mPingPong) {
            mFrameNumber = next;
            mWhy = PgmFailure::None;
            SetState(PlayState::Finished);
            Pause();
            return;
        }
        if (mPingPong) {
            mMode.direction = reverse ? PlayDirection::Forward : PlayDirection::Reverse;
            next = reverse ? std::min(2, mImageCount) : std::max(1, mImageCount - 1);
        } else {
            next = reverse ? mImageCount : 1;
        }
    }
    Request(next, Purpose::Play);
}

void PlayThread::AdvanceListed(bool following) {
    NextShow next;
    const PlayMode mode = OrderMode();
    if (mKeepTime && mShown >= 0) {
        const int32_t skip =
            FramesToSkip(StepDueTime(), win32::timeGetTime(), mSpeed.Delay(), &mSkipped);
        next = NextAfterSkipping(mList, mPosition, mode, skip);
    } else {
        next = NextToShow(mList, mPosition, mode);
    }
    mMode.direction = next.direction;
    switch (next.kind) {
    case ShowKind::Frame:
        mMissing = -1;
        Request(next.number, Purpose::Play);
        return;
    case ShowKind::Held:
        // The frame on screen stays for the missing number's time.
        mPosition = next.number;
        mMissing = next.number;
        mFrameNumber = next.number;
        SetState(PlayState::Playing);
        ScheduleNext();
        return;
    case ShowKind::StopAtGap:
        mMissing = next.number;
        mFrameNumber = next.number;
        mWhy = PgmFailure::None;
        SetState(PlayState::Finished);
        Pause();
        return;
    case ShowKind::End:
        break;
    }
    // Past the end: the frame after the last is what a follow waits for, and what a series with
    // no frame at all could not start with.
    const bool reverse = mMode.direction == PlayDirection::Reverse;
    mFrameNumber = mPosition < 0 ? FirstNumber() : mPosition + (reverse ? -1 : 1);
    if (following) {
        mWhy = PgmFailure::NotFound;
        SetState(PlayState::Waiting);
    } else {
        mWhy = mShown < 0 ? PgmFailure::NotFound : PgmFailure::None;
        SetState(mShown < 0 ? PlayState::Ended : PlayState::Finished);
    }
    Pause();
}

void PlayThread::ScheduleNext() {
    // Added modulo 2^32 like any clock reading; a delay of 0 makes the next frame due at once.
    RunAfterDue(static_cast<uint32_t>(mSpeed.Delay()));
}

bool PlayThread::StartImages() {
    mImages.Open(UserPath(mSeriesName.GetCStr()));
    if (win32::GetFileAttributesA(mImages.Path().GetCStr()) == win32::FILE_ATTRIBUTE_NORMAL)
        return true;
    // Not that file either: the series' first frame is the one missing.
    mImages.Close();
    return false;
}

void PlayThread::Request(int32_t number, Purpose purpose) {
    if (mReading)
        mTarget->AbandonFrame();
    mFrameNumber = number;
    mPurpose = purpose;
    FrameRequest request;
    if (mImages.IsOpen()) {
        request.images = &mImages;
        request.image = number;
    } else {
        request.path = UserPath(PgmPath(FrameName(mNumbering, number)).GetCStr());
    }
    PgmFailure why = PgmFailure::None;
    mReading = true;
    if (mTarget->ShowFrame(request, &why)) {
        mReading = false;
        Took(why);
        return;
    }
    // Read on its own: nothing is due until it ends (FrameRead).
    Pause();
}

void PlayThread::FrameRead(PgmFailure why) {
    if (!mReading)
        return;
    mReading = false;
    Took(why);
    if (mTarget != nullptr && !mReading)
        mTarget->PlayStepped();
}

void PlayThread::ReadAbandoned() {
    if (!mReading)
        return;
    mReading = false;
    if (mPurpose == Purpose::Play && mState == PlayState::Playing) {
        // Advance goes on from mPosition, which the abandoned frame never became.
        Wake();
    }
}

void PlayThread::Took(PgmFailure why) {
    if (why != PgmFailure::None) {
        if (mPurpose == Purpose::Play)
            Missed(why);
        else
            mWhy = why;
        return;
    }
    const int32_t number = mFrameNumber;
    mShown = number;
    mPosition = number;
    mMissing = -1;
    mWhy = PgmFailure::None;
    mLastSeen = std::max(mLastSeen, number);
    if (mImages.IsOpen())
        mImageCount = std::max(mImageCount, number);
    if (mPurpose == Purpose::Play) {
        SetState(PlayState::Playing);
        ScheduleNext();
    }
    ReadAhead();
}

void PlayThread::ReadAhead() {
    if (mImages.IsOpen())
        return;
    // The page cache is the frame cache: the next frames in the direction of play are asked for
    // now, so that they are there, from a cold cache too, whichever way the play goes.
    PlayMode mode = OrderMode();
    int32_t at = mPosition;
    std::array<int32_t, readAheadFrames> hinted{};
    hinted.fill(-1);
    for (std::size_t k = 0; k < hinted.size(); ++k) {
        const NextShow next = NextToShow(mList, at, mode);
        if (next.kind != ShowKind::Frame && next.kind != ShowKind::Held)
            break;
        // Each file once: the frame after the next was hinted a step ago, as the next but one.
        const bool before = std::find(mHinted.begin(), mHinted.end(), next.number) != mHinted.end();
        if (next.kind == ShowKind::Frame && !before)
            win32::ReadAheadFileA(
                UserPath(PgmPath(FrameName(mNumbering, next.number)).GetCStr()).GetCStr());
        hinted[k] = next.number;
        at = next.number;
        mode.direction = next.direction;
    }
    mHinted = hinted;
}

void PlayThread::Missed(PgmFailure why) {
    const bool following = mFollow && mChange != nullptr;
    if (mImages.IsOpen()) {
        // The images of one file end where no next image begins: after the first, a file that
        // ends where an image's header should be is the end of the play, not a failure.
        if (why == PgmFailure::ShortHeader && mFrameNumber > 1 && !following) {
            mImagesEnd = true;
            mImageCount = mFrameNumber - 1;
            if (mLoop || mPingPong) {
                Advance();
                return;
            }
            mWhy = PgmFailure::None;
            SetState(PlayState::Finished);
            Pause();
            return;
        }
    }
    switch (AfterMissedFrame(mLoop && !mPingPong, following, why, mFrameNumber == FirstNumber())) {
    case MissedFrame::Wait:
        mWhy = why;
        SetState(PlayState::Waiting);
        Pause();
        return;
    case MissedFrame::Loop:
        Request(FirstNumber(), Purpose::Play);
        return;
    case MissedFrame::Stop:
        break;
    }
    mWhy = why;
    SetState(PlayState::Ended);
    Pause();
}

void PlayThread::Stop() {
    Pause();
    EndWatch();
    if (mReading && mTarget != nullptr)
        mTarget->AbandonFrame();
    mReading = false;
    if (mState == PlayState::Waiting)
        mWhy = PgmFailure::None; // not an end: the frame was not there yet
    if (mState == PlayState::Playing || mState == PlayState::Paused || mState == PlayState::Waiting)
        SetState(PlayState::Stopped);
}

bool PlayThread::PauseOrContinue() {
    switch (mState) {
    case PlayState::Idle:
        return false;
    case PlayState::Playing:
    case PlayState::Waiting:
        Pause();
        SetState(PlayState::Paused);
        return true;
    case PlayState::Paused:
    case PlayState::Stopped:
    case PlayState::Ended:
    case PlayState::Finished:
        GoOn();
        return true;
    }
    return false;
}

void PlayThread::GoOn() {
    if (mFollow && mChange == nullptr)
        Watch();
    SetState(PlayState::Playing);
    if (!mReading)
        RunAfter(static_cast<uint32_t>(mSpeed.Delay()));
}

int32_t PlayThread::MovedImage(FrameMove move) const {
    const int32_t from = mShown;
    const int32_t last = mImagesEnd ? mImageCount : INT32_MAX;
    switch (move) {
    case FrameMove::Next:
        return from < last ? from + 1 : -1;
    case FrameMove::Previous:
        return from > 1 ? from - 1 : -1;
    case FrameMove::First:
        return 1;
    case FrameMove::Last:
        return mImageCount;
    case FrameMove::TenForward:
        return from < last ? std::min(last, from + 10) : -1;
    case FrameMove::TenBack:
        return from > 1 ? std::max(1, from - 10) : -1;
    }
    return -1;
}

int32_t PlayThread::MovedListed(FrameMove move) const {
    const int32_t from = mShown;
    const int32_t index = mList.IndexOf(from);
    const auto moved = [from](int32_t to) { return to == from ? -1 : to; };
    switch (move) {
    case FrameMove::Next:
        return from >= 0 ? mList.Next(from) : -1;
    case FrameMove::Previous:
        return from >= 0 ? mList.Previous(from) : -1;
    case FrameMove::First:
        return mMode.in >= 0 && mList.Contains(mMode.in) ? mMode.in : mList.First();
    case FrameMove::Last:
        return mMode.out >= 0 && mList.Contains(mMode.out) ? mMode.out : mList.Last();
    case FrameMove::TenForward:
        return index >= 0 ? moved(mList.At(std::min(mList.Count() - 1, index + 10))) : -1;
    case FrameMove::TenBack:
        return index >= 0 ? moved(mList.At(std::max(0, index - 10))) : -1;
    }
    return -1;
}

bool PlayThread::Move(FrameMove move) {
    if (mState == PlayState::Idle || mTarget == nullptr)
        return false;
    if (mState == PlayState::Playing || mState == PlayState::Waiting) {
        Pause();
        mState = PlayState::Paused;
    }
    const int32_t target = mImages.IsOpen() ? MovedImage(move) : MovedListed(move);
    if (target < 0)
        return false;
    Request(target, Purpose::Move);
    return !mReading && mWhy == PgmFailure::None && mShown == target;
}

bool PlayThread::Seek(int32_t number) {
    if (mState == PlayState::Idle || mTarget == nullptr)
        return false;
    int32_t target = number;
    if (!mImages.IsOpen() && !mList.Contains(number)) {
        const int32_t after = mList.Next(number);
        const int32_t before = mList.Previous(number);
        target = after < 0                           ? before
                 : before < 0                        ? after
                 : number - before <= after - number ? before
                                                     : after;
    }
    if (target < 0)
        return false;
    const bool playing = mState == PlayState::Playing;
    Request(target, playing ? Purpose::Play : Purpose::Move);
    // A seek comes between the play's steps, which count each due time from the one before: the
    // frame after the one sought is due a whole delay after it is shown, not when the frame that
    // the seek replaced would have been followed.
    if (playing && !mReading && mState == PlayState::Playing)
        RunAfter(static_cast<uint32_t>(mSpeed.Delay()));
    if (!playing && mState == PlayState::Waiting)
        mState = PlayState::Paused;
    return true;
}

bool PlayThread::Speed(SpeedKey key) {
    if (mState == PlayState::Idle)
        return false;
    if (key == SpeedKey::PlayReverse || key == SpeedKey::PlayForward) {
        // J and L double a play that already goes their way, so the keys' motion is the play's
        // own: a play that stands (paused, stopped, at its end) starts without the doublings, as
        // after K, and one started with Play goes forward.
        if (mState != PlayState::Playing)
            mSpeed.Press(SpeedKey::Pause);
        else if (mSpeed.Motion() == PlayMotion::Paused)
            mSpeed.Press(mMode.direction == PlayDirection::Reverse ? SpeedKey::PlayReverse
                                                                   : SpeedKey::PlayForward);
    }
    const bool changed = mSpeed.Press(key);
    switch (key) {
    case SpeedKey::PlayReverse:
    case SpeedKey::PlayForward:
        mMode.direction =
            key == SpeedKey::PlayReverse ? PlayDirection::Reverse : PlayDirection::Forward;
        if (mState != PlayState::Playing)
            GoOn();
        return true;
    case SpeedKey::Pause:
        if (mState == PlayState::Playing || mState == PlayState::Waiting) {
            Pause();
            SetState(PlayState::Paused);
        }
        return true;
    default:
        return changed;
    }
}

void PlayThread::SetLoop(bool loop) {
    mLoop = loop;
}

void PlayThread::SetPingPong(bool pingPong) {
    mPingPong = pingPong;
}

void PlayThread::SetGapPolicy(GapPolicy gaps) {
    mMode.gaps = gaps;
}

void PlayThread::SetKeepTime(bool keepTime) {
    mKeepTime = keepTime;
    mSkipped = 0;
}

void PlayThread::SetInOut(int32_t in, int32_t out) {
    mMode.in = in;
    mMode.out = out;
}

void PlayThread::SetFollow(bool follow) {
    mFollow = follow;
    if (!follow) {
        EndWatch();
        if (mState == PlayState::Waiting)
            SetState(mShown >= 0 ? PlayState::Finished : PlayState::Ended);
    } else if (mState != PlayState::Idle && mState != PlayState::Stopped && mChange == nullptr &&
               Watch() &&
               (mState == PlayState::Finished ||
                (mState == PlayState::Ended && FrameMayGrow(mWhy)))) {
        // Ended at a frame that is not written yet: from now on it is waited for.
        SetState(PlayState::Waiting);
        Wake();
    }
}

CUtilStr PlayThread::TriedFile() const {
    if (mImages.IsOpen())
        return mImages.Path();
    return PgmPath(FrameName(mNumbering, mFrameNumber));
}

PlayReport PlayThread::Report() const {
    PlayReport report;
    report.state = mState;
    report.shown = mShown;
    report.tried = mFrameNumber;
    report.why = mWhy;
    report.triedFile = TriedFile();
    if (mNumbering.width >= 2)
        report.pattern = NumberingText(mNumbering);
    if (mImages.IsOpen()) {
        report.first = mImageCount > 0 ? 1 : -1;
        report.last = mImageCount > 0 ? mImageCount : -1;
        report.count = mImageCount;
    } else {
        report.first = mList.First();
        report.last = mList.Last();
        report.count = mList.Count();
    }
    report.missing = mMissing;
    report.delay = mSpeed.Delay();
    report.skipped = mSkipped;
    report.mode = mMode;
    report.loop = mLoop;
    report.follow = mFollow;
    report.keepTime = mKeepTime;
    if (mState == PlayState::Finished && mMissing < 0) {
        if (mImages.IsOpen()) {
            report.endText.Append("end of ");
            report.endText.Append(&mImages.Path());
            report.endText.Append(": ");
            report.endText.AppendNum(mImageCount);
            report.endText.Append(mImageCount == 1 ? " image" : " images");
        } else {
            report.endText = PlayEndText(mNumbering, mList.Count());
        }
    }
    return report;
}

bool PlayThread::Watch() {
    EndWatch();
    const CUtilStr folder = FolderOf(FrameName(mNumbering, mNumbering.first));
    win32::HANDLE change = win32::FindFirstChangeNotificationA(
        folder.GetCStr(), win32::FALSE,
        win32::FILE_NOTIFY_CHANGE_FILE_NAME | win32::FILE_NOTIFY_CHANGE_SIZE |
            win32::FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == win32::INVALID_HANDLE_VALUE)
        return false;
    win32::HANDLE wait = nullptr;
    if (!win32::RegisterWaitForSingleObject(&wait, change, &PlayThread::FolderChanged, this,
                                            win32::INFINITE, win32::WT_EXECUTEDEFAULT)) {
        win32::FindCloseChangeNotification(change);
        return false;
    }
    mChange = change;
    mWait = wait;
    return true;
}

void PlayThread::EndWatch() {
    if (mChange == nullptr)
        return;
    // Closing the change handle also ends the wait registered on it.
    win32::FindCloseChangeNotification(mChange);
    mChange = nullptr;
    mWait = nullptr;
}

void PlayThread::FolderChanged(void* context, unsigned char /*timedOut*/) {
    auto* player = static_cast<PlayThread*>(context);
    // Any change in the folder may be a frame come or the frame waited for: the list is read
    // again, and the step looks whether the frame is whole.
    if (!player->mImages.IsOpen())
        player->Relist();
    if (player->mState == PlayState::Waiting && player->IsPaused() && !player->mReading)
        player->Wake();
    if (player->mTarget != nullptr)
        player->mTarget->PlayStepped();
}
