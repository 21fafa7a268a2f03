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
    Wake();
}

void PlayThread::Step() {
    if (mWindow == nullptr) {
        Pause();
        return;
    }
    CUtilStr name = FrameName(mSeriesName, ++mFrameNumber);
    if (!mWindow->ShowFile(name)) {
        Pause();
        mWindow->PlayEnded(mFrameNumber, name);
        return;
    }
    mWindow->FrameShown(mFrameNumber);
    // Added modulo 2^32 like any clock reading: a negative delay makes the next frame due at once.
    RunAfter(static_cast<uint32_t>(mDelay));
}

CUtilStr FrameName(const CUtilStr& seriesName, int32_t number) {
    CUtilStr name(seriesName);
    name.AppendNum(number);
    return name;
}
