#include "platform/kit/ZafEventManager.h"

#include <QCoreApplication>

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
            QCoreApplication::processEvents(flags == ZafGetNoWait ? QEventLoop::AllEvents
                                                                  : QEventLoop::WaitForMoreEvents);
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

void ZafEventManager::Put(ZafEventStruct event) {
    mQueue.push_back(std::move(event));
}

void ZafEventManager::Purge(const ZafWindowObject* target) {
    std::erase_if(mQueue, [target](const ZafEventStruct& e) { return e.target == target; });
}
