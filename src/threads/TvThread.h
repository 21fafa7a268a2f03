#pragma once

#include "util/XPtrList.h"

#include <cstdint>

// A cooperative timer thread: an object whose Step the scheduler pass (RunDueThreads) calls, on
// the user-interface thread, each time its due time has come. A step does a bounded piece of work
// and returns; nothing is locked.
//
// A thread is in ThreadRegistry from construction on. Due times are timeGetTime readings: 0 means
// "at the next pass", PausedTime means never. Just before each step the pass sets mLastRun to the
// pass time and the due time to that time plus mPeriod, so a step that calls RunAfter, Pause or
// Wake overrides it. Times are compared by their difference, so the clock's wrap at 2^32 does not
// stall a thread; a delay must therefore stay below 2^31 ms.
//
// Finish marks the thread done for good: it is never stepped again, and the next pass drops it
// from the registry and, unless mKeepWhenDone is set, deletes it. A thread with mKeepWhenDone set
// is deleted by its owner, inside or outside the registry.
class TvThread {
public:
    static constexpr uint32_t PausedTime = 0xFFFFFFFF;

    TvThread(int32_t period, bool keepWhenDone);
    TvThread(const TvThread&) = delete;
    TvThread& operator=(const TvThread&) = delete;

    // Called once, from the first Finish.
    virtual void OnFinish() {}
    virtual ~TvThread();
    virtual void Pause() { mDueTime = PausedTime; }
    virtual void Wake() { mDueTime = 0; }
    virtual void Step() = 0;

    // Due delay ms after this moment (the clock is read afresh, not the pass time).
    void RunAfter(uint32_t delay);
    // Due delay ms after the time the latest step was due (the pass time when it was woken), so
    // that a step's own cost does not add to the interval: a thread that calls it at the end of
    // every step keeps a steady rate. When that moment has passed already (the step took longer
    // than the delay), due delay ms after this moment instead: the late step's result stands as
    // soon as it is ready, and the next one comes a whole delay after it, not at once to catch up.
    void RunAfterDue(uint32_t delay);
    void Finish();

    bool IsDone() const { return mDone; }
    bool IsPaused() const { return mDueTime == PausedTime; }
    bool KeepWhenDone() const { return mKeepWhenDone; }
    uint32_t DueTime() const { return mDueTime; }
    int32_t Period() const { return mPeriod; }
    uint32_t LastRun() const { return mLastRun; }
    // The time the latest step was due: its due time, or the pass time for a step woken by Wake.
    uint32_t StepDueTime() const { return mStepDueTime; }

protected:
    friend void RunDueThreads();

    // The due time `delay` after `from`, kept off the pause marker.
    static uint32_t DueAfter(uint32_t from, uint32_t delay);

    bool mKeepWhenDone;
    bool mDone = false;
    uint32_t mDueTime = 0;
    int32_t mPeriod;
    uint32_t mLastRun = 0;
    uint32_t mStepDueTime = 0;
};

// The live threads, in OrderFast order. It does not own them.
XPtrList& ThreadRegistry();

// One scheduler pass: every thread in the registry when the pass starts is looked at once; a due
// one is stepped, a finished one dropped. A step may create threads, finish or delete any thread
// (itself included) and run a nested pass; a nested pass leaves alone the threads that are in
// their step.
void RunDueThreads();

// How long, in milliseconds from now, until the earliest registered thread that is neither paused
// nor finished falls due: 0 when one is due already, `longest` when none falls due sooner. The
// event loop sleeps no longer than this, so a thread is stepped when it falls due rather than at
// the loop's next wake-up tick. A thread in its step is left out: a nested pass would not step it.
uint32_t TimeToNextDue(uint32_t longest);
