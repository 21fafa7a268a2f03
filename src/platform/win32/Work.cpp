/*
 * Runs queued work items in order on one background thread and posts calls to the Qt application's
 * thread. Items pass from QueueUserWorkItem into the static Worker, whose queue and ending flag
 * are guarded by mMutex and signalled through mWake. QueueUserAPC bypasses the worker and uses
 * Qt's event queue.
 */
#include "platform/win32/Work.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace win32 {

namespace {

// The pseudo handle of the calling thread, as Win32 gives it.
HANDLE const currentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

class Worker {
public:
    ~Worker() {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mEnding = true;
        }
        mWake.notify_one();
        // Not joinable when nothing was ever queued, since the first Queue starts the thread.
        if (mThread.joinable())
            mThread.join();
    }

    bool Queue(LPTHREAD_START_ROUTINE work, LPVOID context) {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Started before the item is stored, so a failed start throws with the queue unchanged.
        // The new thread waits for mMutex until Queue returns.
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
        mItems.emplace_back(work, context);
        mWake.notify_one();
        return true;
    }

private:
    void Run() {
        for (;;) {
            std::pair<LPTHREAD_START_ROUTINE, LPVOID> item;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [this] { return mEnding || !mItems.empty(); });
                // Ending alone does not stop the loop: with three items left, all three run before
                // the destructor's join returns.
                if (mItems.empty())
                    return;
                item = mItems.front();
                mItems.pop_front();
            }
            // Called with the mutex released, so an item may itself queue more work.
            item.first(item.second);
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::pair<LPTHREAD_START_ROUTINE, LPVOID>> mItems;
    bool mEnding = false;
    std::thread mThread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

} // namespace

BOOL QueueUserWorkItem(LPTHREAD_START_ROUTINE work, LPVOID context, ULONG /*flags*/) {
    if (work == nullptr)
        return FALSE;
    try {
        return TheWorker().Queue(work, context) ? TRUE : FALSE;
    } catch (const std::system_error&) {
        return FALSE; // no thread could be made
    }
}

HANDLE GetCurrentThread() {
    return currentThread;
}

DWORD QueueUserAPC(PAPCFUNC apc, HANDLE thread, ULONG_PTR data) {
    QCoreApplication* application = QCoreApplication::instance();
    // The handle is the same constant on every thread, so this comparison only turns away other
    // values.
    if (apc == nullptr || thread != currentThread || application == nullptr)
        return 0;
    // Posted to the application object, which lives on the user-interface thread: the call runs
    // there from its event loop, whichever thread posted it.
    QMetaObject::invokeMethod(
        application, [apc, data] { apc(data); }, Qt::QueuedConnection);
    return 1;
}

} // namespace win32
