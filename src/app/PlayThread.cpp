#include "app/PlayThread.h"

#include "io/FileSpec.h"
#include "platform/win32/Files.h"
#include "platform/win32/Notify.h"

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
    mTarget = target;
    mDelay = delay;
    mSeriesName.Assign(seriesName);
    EndWatch();
    // Looked up once: the numbering found holds for the whole play.
    mNumbering = FindNumbering(UserPath(seriesName.GetCStr()), &FrameThere);
    mFrameNumber = mNumbering.first - 1;
    mShown = -1;
    mLastSeen = -1;
    mWhy = PgmFailure::None;
    mImages.Close();
    if (mFollow)
        Watch();
    SetState(PlayState::Playing);
    Wake();
}

void PlayThread::Step() {
    if (mTarget == nullptr) {
        Pause();
        return;
    }
    if (ShowNext())
        // Added modulo 2^32 like any clock reading: a negative delay makes the next frame due at
        // once.
        RunAfterDue(static_cast<uint32_t>(mDelay));
    else
        Pause();
    mTarget->PlayStepped();
}

bool PlayThread::ShowNext() {
    const bool following = mFollow && mChange != nullptr;
    if (following && !mNumbering.found && mShown < 0) {
        // The series has not begun yet: its numbering is not known until its first frame is there.
        SeriesNumbering numbering = FindNumbering(UserPath(mSeriesName.GetCStr()), &FrameThere);
        if (numbering.found) {
            mNumbering = numbering;
            mFrameNumber = mNumbering.first - 1;
        }
    }
    const int32_t next = NextFrame(mShown, mNumbering.first);
    PgmFailure why = next >= 0 ? ShowNumber(next) : PgmFailure::NotFound;
    if (why == PgmFailure::None) {
        SetState(PlayState::Playing);
        return true;
    }
    if (why == PgmFailure::NotFound && mShown < 0 && !following && !mNumbering.found &&
        !mImages.IsOpen() && StartImages()) {
        SetState(PlayState::Playing);
        return true;
    }
    switch (AfterMissedFrame(mLoop, following, why, next == mNumbering.first)) {
    case MissedFrame::Wait:
        mWhy = why;
        SetState(PlayState::Waiting);
        return false;
    case MissedFrame::Loop:
        why = ShowNumber(mNumbering.first);
        if (why == PgmFailure::None) {
            SetState(PlayState::Playing);
            return true;
        }
        break;
    case MissedFrame::Stop:
        break;
    }
    mWhy = why;
    SetState(PlayState::Ended);
    return false;
}

bool PlayThread::StartImages() {
    mImages.Open(UserPath(mSeriesName.GetCStr()));
    const PgmFailure why = ShowNumber(1);
    if (why == PgmFailure::None)
        return true;
    // Not that file either: the series' first frame is the one missing.
    if (why == PgmFailure::NotFound)
        mImages.Close();
    mFrameNumber = mNumbering.first;
    return false;
}

PgmFailure PlayThread::ShowNumber(int32_t number) {
    mFrameNumber = number;
    FrameRequest request;
    if (mImages.IsOpen()) {
        if (number < 1)
            return PgmFailure::NotFound;
        request.images = &mImages;
        request.image = number;
    } else {
        request.path = UserPath(PgmPath(FrameName(mNumbering, number)).GetCStr());
    }
    const PgmFailure why = mTarget->ShowFrame(request);
    if (why != PgmFailure::None)
        return why;
    mShown = number;
    if (number > mLastSeen)
        mLastSeen = number;
    mWhy = PgmFailure::None;
    return why;
}

void PlayThread::Stop() {
    Pause();
    EndWatch();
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
        if (mFollow && mChange == nullptr)
            Watch();
        SetState(PlayState::Playing);
        RunAfter(static_cast<uint32_t>(mDelay));
        return true;
    }
    return false;
}

bool PlayThread::Move(FrameMove move) {
    if (mState == PlayState::Idle || mTarget == nullptr)
        return false;
    if (mState == PlayState::Playing || mState == PlayState::Waiting) {
        Pause();
        mState = PlayState::Paused;
    }
    const int32_t target = MovedFrame(move, mShown, mNumbering.first, mLastSeen);
    bool shown = false;
    if (target >= 0) {
        const PgmFailure why = ShowNumber(target);
        shown = why == PgmFailure::None;
        mWhy = why;
    }
    return shown;
}

void PlayThread::SetLoop(bool loop) {
    mLoop = loop;
}

void PlayThread::SetFollow(bool follow) {
    mFollow = follow;
    if (!follow) {
        EndWatch();
        if (mState == PlayState::Waiting)
            SetState(PlayState::Ended);
    } else if (mState != PlayState::Idle && mState != PlayState::Stopped && mChange == nullptr &&
               Watch() && mState == PlayState::Ended && FrameMayGrow(mWhy)) {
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
    report.loop = mLoop;
    report.follow = mFollow;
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
    // Any change in the folder may be the frame waited for; the step looks whether it is whole.
    if (player->mState == PlayState::Waiting && player->IsPaused())
        player->Wake();
}
