#include "app/PlayThread.h"

#include "app/MovieWin.h"
#include "io/FileSpec.h"
#include "platform/win32/Files.h"
#include "platform/win32/Notify.h"

namespace {

// Whether frameName + ".PGM" is a regular file, in any case of its name; nothing is opened.
bool FrameThere(const CUtilStr& frameName) {
    CUtilStr path(frameName);
    path.Append(".PGM");
    return win32::GetFileAttributesA(path.GetCStr()) == win32::FILE_ATTRIBUTE_NORMAL;
}

// The folder a frame name lies in, as the system takes it: "." for a bare name.
CUtilStr FolderOf(const CUtilStr& name) {
    const char* text = name.GetCStr();
    uint32_t slash = 0;
    for (uint32_t i = 1; i <= name.Length(); ++i)
        if (text[i - 1] == '/')
            slash = i;
    if (slash == 0)
        return CUtilStr(".");
    return slash == 1 ? CUtilStr("/") : name.Mid(1, slash - 1);
}

} // namespace

PlayThread::PlayThread() : TvThread(0, true) {
    Pause();
}

PlayThread::~PlayThread() {
    EndWatch();
}

void PlayThread::Start(MovieWin* window, const CUtilStr& seriesName, int32_t delay) {
    mWindow = window;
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
    if (mWindow == nullptr) {
        Pause();
        return;
    }
    if (!ShowNext()) {
        Pause();
        return;
    }
    mWindow->FrameShown(mShown);
    // Added modulo 2^32 like any clock reading: a negative delay makes the next frame due at once.
    RunAfterDue(static_cast<uint32_t>(mDelay));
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
    if (next >= 0 && ShowNumber(next)) {
        SetState(PlayState::Playing);
        return true;
    }
    PgmFailure why = next >= 0 ? mWindow->Image().Failure() : PgmFailure::NotFound;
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
        if (ShowNumber(mNumbering.first)) {
            SetState(PlayState::Playing);
            return true;
        }
        why = mWindow->Image().Failure();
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
    if (ShowNumber(1))
        return true;
    // Not that file either: the series' first frame is the one missing.
    const bool absent = mWindow->Image().Failure() == PgmFailure::NotFound;
    if (absent)
        mImages.Close();
    mFrameNumber = mNumbering.first;
    return false;
}

bool PlayThread::ShowNumber(int32_t number) {
    mFrameNumber = number;
    if (mImages.IsOpen()) {
        if (number < 1 || !mWindow->ShowImageOf(mImages, number))
            return false;
    } else {
        CUtilStr name = FrameName(mNumbering, number);
        if (!mWindow->ShowFile(name))
            return false;
    }
    mShown = number;
    if (number > mLastSeen)
        mLastSeen = number;
    mWhy = PgmFailure::None;
    return true;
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
    if (mState == PlayState::Idle || mWindow == nullptr)
        return false;
    if (mState == PlayState::Playing || mState == PlayState::Waiting) {
        Pause();
        mState = PlayState::Paused;
    }
    const int32_t target = MovedFrame(move, mShown, mNumbering.first, mLastSeen);
    bool shown = false;
    if (target >= 0) {
        shown = ShowNumber(target);
        if (!shown)
            mWhy = mWindow->Image().Failure();
    }
    Report();
    return shown;
}

void PlayThread::SetLoop(bool loop) {
    mLoop = loop;
    Report();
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
    Report();
}

void PlayThread::SetState(PlayState state) {
    mState = state;
    Report();
}

void PlayThread::Report() {
    if (mWindow != nullptr)
        mWindow->PlayerChanged();
}

CUtilStr PlayThread::TriedFile() const {
    if (mImages.IsOpen())
        return mImages.Path();
    CUtilStr name = FrameName(mNumbering, mFrameNumber);
    name.Append(".PGM");
    return name;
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

CUtilStr FrameName(const CUtilStr& seriesName, int32_t number) {
    CUtilStr name(seriesName);
    name.AppendNum(number);
    return name;
}
