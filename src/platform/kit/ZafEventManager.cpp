#include "platform/kit/ZafEventManager.h"

#include "platform/win32/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

ZafEventManager* ZafEventManager::Instance() {
    static ZafEventManager* manager = new ZafEventManager;
    return manager;
}

int32_t ZafEventManager::Get(ZafEventStruct& event, int32_t flags) {
    for (;;) {
        ++mPasses;
        if (mHook != nullptr) {
            mHook();
        }
        if (mQueue.empty()) {
            ProcessNative(flags != ZafGetNoWait);
            // processEvents leaves objects that Qt deletes later alone; a loop of our own must
            // let them go now and then.
            if ((mPasses & 63) == 0) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        if (!mQueue.empty()) {
            event = std::move(mQueue.front());
            mQueue.pop_front();
            return 0;
        }
        if (flags == ZafGetNoWait) {
            return -1;
        }
    }
}

void ZafEventManager::ProcessNative(bool wait) {
    const int32_t limit = wait && mWaitHook != nullptr ? mWaitHook() : -1;
    QCoreApplication* app = QCoreApplication::instance();
    if (!wait || limit == 0 || app == nullptr) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Objects that Qt deletes later go before a sleep: an idle loop may not come back for a long
    // time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (limit < 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    if (mWaitTimer == nullptr || mWaitTimerApp != app) {
        delete mWaitTimer;
        mWaitTimer = new QTimer;
        mWaitTimer->setSingleShot(true);
        // A coarse timer may end the wait up to 5 % early or late; a frame due in 40 ms must not
        // be 2 ms late.
        mWaitTimer->setTimerType(Qt::PreciseTimer);
        mWaitTimerApp = app;
    }
    // The timer counts whole milliseconds from now, which lies some way into the current one, and
    // the loop may wake up to a millisecond past the timer's time: on its own it would end the
    // wait up to two milliseconds after the instant asked for, by a varying amount. It is set two
    // short, and the rest is slept to the start of the millisecond asked for, unless an event
    // ended the wait before.
    const win32::DWORD until = win32::timeGetTime() + static_cast<win32::DWORD>(limit);
    // Its timeout needs no receiver: the timer event alone ends the wait.
    mWaitTimer->start(limit > 2 ? limit - 2 : 0);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A single-shot timer that has fired is no longer active.
    const bool fired = !mWaitTimer->isActive();
    mWaitTimer->stop();
    if (fired)
        win32::SleepUntil(until);
}

void ZafEventManager::Put(ZafEventStruct event) {
    mQueue.push_back(std::move(event));
}

void ZafEventManager::Purge(const ZafWindowObject* target) {
    std::erase_if(mQueue, [target](const ZafEventStruct& e) { return e.target == target; });
}

bool ZafEventManager::Holds(ZafEventType type, const ZafWindowObject* target) const {
    return std::any_of(mQueue.begin(), mQueue.end(), [type, target](const ZafEventStruct& e) {
        return e.type == type && e.target == target;
    });
}
