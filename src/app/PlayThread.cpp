#include "app/PlayThread.h"

#include "app/MovieWin.h"

PlayThread::PlayThread() : TvThread(0, true) {
    Pause();
}

PlayThread::~PlayThread() = default;

void PlayThread::Start(MovieWin* window, const CUtilStr& seriesName, int32_t delay) {
    mWindow = window;
    mDelay = delay;
    mFrameNumber = 0;
    mSeriesName.Assign(seriesName);
    mImages.Close();
    Wake();
}

void PlayThread::Step() {
    if (mWindow == nullptr) {
        Pause();
        return;
    }
    ++mFrameNumber;
    CUtilStr name;
    if (!ShowFrame(name)) {
        Pause();
        mWindow->PlayEnded(mFrameNumber, name);
        return;
    }
    mWindow->FrameShown(mFrameNumber);
    // Added modulo 2^32 like any clock reading: a negative delay makes the next frame due at once.
    RunAfterDue(static_cast<uint32_t>(mDelay));
}

bool PlayThread::ShowFrame(CUtilStr& name) {
    if (!mImages.IsOpen()) {
        name = FrameName(mSeriesName, mFrameNumber);
        if (mWindow->ShowFile(name))
            return true;
        if (mFrameNumber != 1 || mWindow->Image().Failure() != PgmFailure::NotFound)
            return false;
        mImages.Open(mSeriesName);
    }
    if (mWindow->ShowNextImage(mImages)) {
        // One file of several images: the frame is its next image, and the file names it.
        name.Assign(mImages.Path());
        return true;
    }
    // Where that file is not there either, the series' first frame is the one missing.
    if (mFrameNumber != 1 || mWindow->Image().Failure() != PgmFailure::NotFound)
        name.Assign(mImages.Path());
    return false;
}

CUtilStr FrameName(const CUtilStr& seriesName, int32_t number) {
    CUtilStr name(seriesName);
    name.AppendNum(number);
    return name;
}
