#pragma once

// The kit's event manager: the queue of kit events and the get operation that every event loop
// of the kit (the application's and any modal one) takes its events from.
//
// Get runs passes. At the very top of each pass, before it looks at the queue or waits, it calls
// the pass hook that the system installs. Then, when the queue is empty, it lets Qt process its
// pending input (which the peers turn into kit events), waiting for Qt events when the caller
// asked to wait; then it takes the first queued event, if any. So the hook runs once before each
// event, and while nothing happens the wait lasts until some Qt event arrives: with nothing due,
// the loop sleeps until the next input, however long.
//
// Before it waits, Get asks the wait hook, when one is installed, how long the wait may last at
// most: the system answers with the time until its next timer thread falls due, so that the
// thread is stepped then and not at the next tick of some timer. 0 means "do not sleep at all";
// a negative answer sets no limit of its own. The limit is a precise one-shot Qt timer, armed only
// for that wait, so a loop with nothing due still wakes only for the events and timers it has.
// Qt's own nested loops (a modal message box) do not pass through Get, so the hook does not run
// while they are open.
//
// Process-wide, made on first use; single-threaded.

#include "platform/kit/ZafEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class QTimer;

using ZafPassHook = void (*)();
// The longest the next wait may last, in milliseconds; negative for no limit.
using ZafWaitHook = int32_t (*)();

constexpr int32_t ZafGetWait = 0;
constexpr int32_t ZafGetNoWait = 1;

class ZafEventManager {
public:
    static ZafEventManager* Instance();

    void SetPassHook(ZafPassHook hook) { mHook = hook; }
    ZafPassHook PassHook() const { return mHook; }
    void SetWaitHook(ZafWaitHook hook) { mWaitHook = hook; }
    ZafWaitHook WaitHook() const { return mWaitHook; }

    // 0 with the next event in event; -1 with flags ZafGetNoWait when none is pending after one
    // pass. With ZafGetWait it returns only with an event.
    int32_t Get(ZafEventStruct& event, int32_t flags);
    // Appends to the queue.
    void Put(ZafEventStruct event);
    std::size_t Pending() const { return mQueue.size(); }
    // Drops the queued events aimed at target.
    void Purge(const ZafWindowObject* target);
    // Whether an event of type aimed at target waits in the queue (a control that reports only
    // its newest request asks before it queues another).
    bool Holds(ZafEventType type, const ZafWindowObject* target) const;
    // How many passes Get has run (for looking at the loop from outside).
    uint64_t PassCount() const { return mPasses; }

private:
    // Lets Qt process its events; with wait, sleeps until one comes or the wait hook's limit.
    void ProcessNative(bool wait);

    std::deque<ZafEventStruct> mQueue;
    ZafPassHook mHook = nullptr;
    ZafWaitHook mWaitHook = nullptr;
    // The one-shot timer that ends a limited wait, and the Qt application it was made under (a
    // test may make a new one).
    QTimer* mWaitTimer = nullptr;
    const void* mWaitTimerApp = nullptr;
    uint64_t mPasses = 0;
};
