#include "threads/TvThread.h"

#include "platform/win32/Clock.h"

#include <algorithm>

namespace {

// The threads whose Step is running, innermost first. A nested pass must neither step nor drop
// them, and a thread deleted during its own step is marked here so that nobody touches it again.
struct StepFrame {
    TvThread* thread;
    StepFrame* outer;
};
StepFrame* gStepping = nullptr;

bool IsStepping(const TvThread* t) {
    for (StepFrame* f = gStepping; f != nullptr; f = f->outer) {
        if (f->thread == t)
            return true;
    }
    return false;
}

// Time t has come at now. 0 is always due; the pause marker never is. Otherwise by difference,
// so that a due time just past the clock's wrap is reached after the wrap.
bool IsDue(uint32_t now, uint32_t t) {
    if (t == 0)
        return true;
    if (t == TvThread::PausedTime)
        return false;
    return static_cast<int32_t>(now - t) >= 0;
}

struct StepScope {
    StepFrame frame;
    explicit StepScope(TvThread* t) : frame{t, gStepping} { gStepping = &frame; }
    ~StepScope() { gStepping = frame.outer; }
};

} // namespace

XPtrList& ThreadRegistry() {
    static XPtrList registry(XPtrList::OrderFast);
    return registry;
}

namespace {
// Made during static initialisation, before Main, as the threads expect.
[[maybe_unused]] XPtrList& gRegistryAtStartUp = ThreadRegistry();
} // namespace

TvThread::TvThread(int32_t period, bool keepWhenDone)
    : mKeepWhenDone(keepWhenDone), mPeriod(period) {
    ThreadRegistry().Add(this);
}

TvThread::~TvThread() {
    ThreadRegistry().Remove(this);
    for (StepFrame* f = gStepping; f != nullptr; f = f->outer) {
        if (f->thread == this)
            f->thread = nullptr;
    }
}

uint32_t TvThread::DueAfter(uint32_t from, uint32_t delay) {
    uint32_t due = from + delay;
    // One millisecond late rather than paused for good.
    return due == PausedTime ? 0 : due;
}

void TvThread::RunAfter(uint32_t delay) {
    mDueTime = DueAfter(win32::timeGetTime(), delay);
}

void TvThread::RunAfterDue(uint32_t delay) {
    const uint32_t now = win32::timeGetTime();
    const uint32_t due = mStepDueTime + delay;
    // Compared by difference, as the pass compares. A due time of this very millisecond still
    // holds; a negative delay has passed already, and so is due at once as RunAfter makes it.
    mDueTime =
        static_cast<int32_t>(now - due) > 0 ? DueAfter(now, delay) : DueAfter(mStepDueTime, delay);
}

void TvThread::Finish() {
    if (mDone)
        return;
    mDone = true;
    OnFinish();
}

void RunDueThreads() {
    XPtrList& registry = ThreadRegistry();
    uint32_t now = win32::timeGetTime();
    int32_t n = registry.Count();
    for (int32_t i = 1; i <= n;) {
        // A step may have deleted other threads; the registry is then shorter than n.
        if (n > registry.Count())
            n = registry.Count();
        if (i > n)
            break;
        auto* t = static_cast<TvThread*>(registry.Fetch(i));
        if (IsStepping(t)) {
            ++i;
            continue;
        }
        if (t->mDone) {
            registry.RemoveElement(i);
            --n;
            if (!t->mKeepWhenDone)
                delete t;
            continue;
        }
        if (!IsDue(now, t->mDueTime)) {
            ++i;
            continue;
        }
        t->mLastRun = now;
        t->mStepDueTime = t->mDueTime == 0 ? now : t->mDueTime;
        t->mDueTime = TvThread::DueAfter(now, static_cast<uint32_t>(t->mPeriod));
        {
            StepScope scope(t);
            t->Step();
        }
        // t may be gone now; it is not touched again.
        ++i;
    }
}

uint32_t TimeToNextDue(uint32_t longest) {
    XPtrList& registry = ThreadRegistry();
    const uint32_t now = win32::timeGetTime();
    uint32_t wait = longest;
    const int32_t n = registry.Count();
    for (int32_t i = 1; i <= n && wait > 0; ++i) {
        const auto* t = static_cast<const TvThread*>(registry.Fetch(i));
        if (t->IsDone() || t->IsPaused() || IsStepping(t))
            continue;
        if (IsDue(now, t->DueTime())) {
            wait = 0;
        } else {
            // Not due, so the difference is positive and below 2^31.
            wait = std::min(wait, t->DueTime() - now);
        }
    }
    return wait;
}
