#include "threads/TvThread.h"

#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using win32::testing::AdvanceClock;
using win32::testing::SetClock;

// A thread that records its steps into a shared log and runs an optional action in its step.
struct Probe : TvThread {
    static int sLive;
    std::string mName;
    std::vector<std::string>* mLog;
    std::function<void(Probe&)> mAction;
    int mSteps = 0;
    int mFinishes = 0;
    std::vector<uint32_t> mStepTimes;

    Probe(std::string name, std::vector<std::string>* log, int32_t period = 0,
          bool keepWhenDone = false)
        : TvThread(period, keepWhenDone), mName(std::move(name)), mLog(log) {
        ++sLive;
    }
    ~Probe() override {
        --sLive;
        if (mLog != nullptr)
            mLog->push_back("~" + mName);
    }
    void OnFinish() override { ++mFinishes; }
    void Step() override {
        ++mSteps;
        mStepTimes.push_back(LastRun());
        if (mLog != nullptr)
            mLog->push_back(mName);
        if (mAction) {
            // A copy: the action may delete this thread, and with it mAction.
            auto action = mAction;
            action(*this);
        }
    }
};
int Probe::sLive = 0;

class TvThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ThreadRegistry().Count(), 0) << "a test left threads behind";
        SetClock(1000);
    }
    void TearDown() override {
        win32::testing::UseRealClock();
        EXPECT_EQ(ThreadRegistry().Count(), 0);
    }
    std::vector<std::string> mLog;
};

TEST_F(TvThreadTest, NewThreadIsRegisteredAndDue) {
    Probe t("t", &mLog, 0, true);
    EXPECT_EQ(ThreadRegistry().Count(), 1);
    EXPECT_EQ(ThreadRegistry().Fetch(1), &t);
    EXPECT_EQ(t.DueTime(), 0u);
    EXPECT_FALSE(t.IsDone());
    for (int pass = 0; pass < 3; ++pass) {
        RunDueThreads();
        AdvanceClock(1);
    }
    EXPECT_EQ(t.mSteps, 3) << "period 0 steps in every pass, even without time passing";
    EXPECT_EQ(t.mStepTimes, (std::vector<uint32_t>{1000, 1001, 1002}));
}

TEST_F(TvThreadTest, PeriodCountsFromThePassTime) {
    Probe t("t", &mLog, 100, true);
    // Passes at irregular times: the next due time is pass time + period, missed periods are not
    // caught up, and a thread is never stepped twice in one pass.
    const uint32_t passes[] = {1000, 1050, 1099, 1100, 1150, 1205, 1304, 1305, 2000, 2001};
    for (uint32_t at : passes) {
        SetClock(at);
        RunDueThreads();
    }
    EXPECT_EQ(t.mStepTimes, (std::vector<uint32_t>{1000, 1100, 1205, 1305, 2000}));
    EXPECT_EQ(t.DueTime(), 2100u);
}

TEST_F(TvThreadTest, PausedThreadWaitsForWakeOrRunAfter) {
    Probe t("t", &mLog, 0, true);
    t.Pause();
    EXPECT_TRUE(t.IsPaused());
    for (uint32_t at : {1000u, 5000u, 0xFFFFFFF0u, 3u}) {
        SetClock(at);
        RunDueThreads();
    }
    EXPECT_EQ(t.mSteps, 0);
    t.Wake();
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 1);
    t.Pause();
    t.RunAfter(10);
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 1);
    AdvanceClock(10);
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 2);
}

TEST_F(TvThreadTest, RunAfterInStepCountsFromTheEndOfTheStep) {
    Probe t("t", &mLog, 0, true);
    t.mAction = [](Probe& self) {
        AdvanceClock(40); // a long step
        self.RunAfter(250);
    };
    RunDueThreads(); // pass at 1000, step ends at 1040, due at 1290
    EXPECT_EQ(t.DueTime(), 1290u);
    for (uint32_t at : {1040u, 1100u, 1289u}) {
        SetClock(at);
        RunDueThreads();
    }
    EXPECT_EQ(t.mSteps, 1);
    SetClock(1290);
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 2);
}

// RunAfterDue at the end of each step, as a player does after each frame, with the loop waiting
// until the thread falls due (the clock moved to the due time when it lies ahead). Each step costs
// its entry of costs; what it produced stands at the end of the step. The steps start on a grid of
// the delay while they cost less than it; one that costs more stands as soon as it is done, and
// the next one starts a whole delay later, neither at once (a burst) nor on the old grid.
TEST_F(TvThreadTest, RunAfterDueKeepsTheRateWhateverAStepCostsBelowTheDelay) {
    struct Case {
        const char* what;
        uint32_t delay;
        std::vector<uint32_t> costs;
        std::vector<uint32_t> starts; // from the first step at 1000
    };
    const Case cases[] = {
        {"30 ms at 40", 40, {30, 30, 30, 30}, {1000, 1040, 1080, 1120}},
        {"costs that vary below the delay", 40, {1, 39, 20, 0, 39}, {1000, 1040, 1080, 1120, 1160}},
        {"one of 50 at 40: stands at 1090, the next 40 ms later",
         40,
         {30, 50, 10, 10},
         {1000, 1040, 1130, 1170}},
        {"exactly the delay: the next is due as it ends", 40, {40, 40, 10}, {1000, 1040, 1080}},
        {"every step over the delay: the delay after each", 16, {20, 20, 20}, {1000, 1036, 1072}},
        {"delay 0: each step as soon as the last ends", 0, {5, 0, 7, 3}, {1000, 1005, 1005, 1012}},
        {"a negative delay: at once", static_cast<uint32_t>(-5), {5, 5}, {1000, 1005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetClock(1000);
        Probe t("t", nullptr, 0, true);
        std::size_t next = 0;
        t.mAction = [&](Probe& self) {
            AdvanceClock(c.costs[next++]);
            self.RunAfterDue(c.delay);
        };
        while (next < c.costs.size()) {
            RunDueThreads();
            const uint32_t now = win32::timeGetTime();
            if (static_cast<int32_t>(t.DueTime() - now) > 0)
                SetClock(t.DueTime());
        }
        EXPECT_EQ(t.mStepTimes, c.starts);
    }
}

// The grid starts where the thread was woken, and a thread whose pass came late (the loop was held
// up) makes up the lateness on the next interval, but a whole delay late or more it starts again.
TEST_F(TvThreadTest, RunAfterDueCountsFromTheDueTimeNotThePass) {
    Probe t("t", &mLog, 0, true);
    t.mAction = [](Probe& self) { self.RunAfterDue(100); };
    SetClock(1003);
    RunDueThreads(); // woken: due at the pass, 1003
    EXPECT_EQ(t.StepDueTime(), 1003u);
    EXPECT_EQ(t.DueTime(), 1103u);
    SetClock(1130); // the pass 27 ms late
    RunDueThreads();
    EXPECT_EQ(t.StepDueTime(), 1103u);
    EXPECT_EQ(t.DueTime(), 1203u) << "still on the grid";
    SetClock(1400); // more than a whole delay late
    RunDueThreads();
    EXPECT_EQ(t.DueTime(), 1500u) << "a delay after now, not 1303 (due at once, a burst)";

    // Across the clock's wrap the grid runs on.
    SetClock(0xFFFFFFC0u);
    t.Wake();
    RunDueThreads();
    EXPECT_EQ(t.DueTime(), 0x24u);
    SetClock(0x30);
    RunDueThreads();
    EXPECT_EQ(t.StepDueTime(), 0x24u);
    EXPECT_EQ(t.DueTime(), 0x88u);
}

TEST_F(TvThreadTest, DueTimesSurviveTheClockWrap) {
    Probe t("t", &mLog, 100, true);
    SetClock(0xFFFFFFC0u);
    RunDueThreads(); // next due 0x24, past the wrap
    EXPECT_EQ(t.DueTime(), 0x24u);
    SetClock(0xFFFFFFF0u);
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 1) << "a due time past the wrap is still in the future";
    SetClock(0x30);
    RunDueThreads();
    EXPECT_EQ(t.mSteps, 2) << "after the wrap the thread runs on";

    // A due time that would land on the pause marker is not taken for a pause.
    Probe u("u", &mLog, 0, true);
    u.Pause();
    SetClock(0xFFFFFFFBu);
    u.RunAfter(4);
    EXPECT_FALSE(u.IsPaused());
    RunDueThreads();
    EXPECT_EQ(u.mSteps, 1);
}

// The loop sleeps for TimeToNextDue: the time to the earliest thread that can run, capped, and
// never shortened by a thread that will not run (paused, finished, or in its own step).
TEST_F(TvThreadTest, TimeToNextDueIsTheEarliestRunnableThreadCapped) {
    EXPECT_EQ(TimeToNextDue(100), 100u) << "no thread at all";
    Probe paused("paused", &mLog, 0, true);
    paused.Pause();
    Probe later("later", &mLog, 0, true);
    later.RunAfter(250);
    EXPECT_EQ(TimeToNextDue(100), 100u) << "paused, and due only after the cap";
    EXPECT_EQ(TimeToNextDue(1000), 250u);

    Probe soon("soon", &mLog, 0, true);
    soon.RunAfter(30);
    Probe sooner("sooner", &mLog, 0, true);
    sooner.RunAfter(40);
    EXPECT_EQ(TimeToNextDue(100), 30u);
    AdvanceClock(12);
    EXPECT_EQ(TimeToNextDue(100), 18u) << "counted from the clock's reading now";
    AdvanceClock(18);
    EXPECT_EQ(TimeToNextDue(100), 0u) << "due at this very millisecond";
    AdvanceClock(5);
    EXPECT_EQ(TimeToNextDue(100), 0u) << "overdue";
    soon.Finish();
    EXPECT_EQ(TimeToNextDue(100), 5u) << "a finished thread is never stepped again";

    sooner.Wake();
    EXPECT_EQ(TimeToNextDue(100), 0u) << "woken: due at the next pass";
    sooner.Pause();
    paused.Pause();
    later.Pause();
    EXPECT_EQ(TimeToNextDue(100), 100u);

    // Across the clock's wrap: due 0x10 at 0xFFFFFFF0 is 32 ms away, not four billion.
    SetClock(0xFFFFFFF0u);
    later.RunAfter(32);
    EXPECT_EQ(later.DueTime(), 0x10u);
    EXPECT_EQ(TimeToNextDue(100), 32u);
    SetClock(0x08);
    EXPECT_EQ(TimeToNextDue(100), 8u);
    SetClock(0x20);
    EXPECT_EQ(TimeToNextDue(100), 0u);

    // A thread in its step, due at once, does not make a nested loop spin.
    later.Pause();
    Probe stepping("stepping", &mLog, 0, true);
    uint32_t insideStep = 12345;
    stepping.mAction = [&](Probe&) { insideStep = TimeToNextDue(100); };
    RunDueThreads();
    EXPECT_EQ(insideStep, 100u);
    EXPECT_EQ(TimeToNextDue(100), 0u) << "period 0: due again at the next pass";
}

TEST_F(TvThreadTest, FinishedThreadIsDroppedAndDeleted) {
    auto* a = new Probe("A", &mLog, 0);
    auto* b = new Probe("B", &mLog, 0);
    auto* c = new Probe("C", &mLog, 0);
    b->Finish();
    RunDueThreads();
    EXPECT_EQ(mLog, (std::vector<std::string>{"A", "~B", "C"}));
    EXPECT_EQ(ThreadRegistry().Count(), 2);
    EXPECT_EQ(ThreadRegistry().FindIndex(a), 1);
    EXPECT_EQ(ThreadRegistry().FindIndex(c), 2);
    EXPECT_EQ(a->mSteps, 1);
    EXPECT_EQ(c->mSteps, 1);
    delete a;
    delete c;
    EXPECT_EQ(Probe::sLive, 0);
}

TEST_F(TvThreadTest, FinishedKeptThreadIsDroppedOnly) {
    Probe kept("K", &mLog, 0, true);
    Probe other("O", &mLog, 0, true);
    kept.Finish();
    kept.Finish();
    EXPECT_EQ(kept.mFinishes, 1) << "OnFinish runs once";
    RunDueThreads();
    EXPECT_EQ(ThreadRegistry().Count(), 1);
    EXPECT_EQ(ThreadRegistry().Fetch(1), &other);
    EXPECT_EQ(kept.mSteps, 0) << "a finished thread is never stepped";
    kept.Wake();
    RunDueThreads();
    EXPECT_EQ(kept.mSteps, 0);
    EXPECT_EQ(other.mSteps, 2);
    // Its later destruction does not disturb the registry.
    {
        Probe extra("E", &mLog, 0, true);
        extra.Finish();
        RunDueThreads();
    }
    EXPECT_EQ(ThreadRegistry().Count(), 1);
    EXPECT_EQ(ThreadRegistry().Fetch(1), &other);
}

TEST_F(TvThreadTest, ThreadFinishedInItsStepIsDroppedAtTheNextPass) {
    auto* t = new Probe("T", &mLog, 0);
    t->mAction = [](Probe& self) { self.Finish(); };
    RunDueThreads();
    EXPECT_EQ(ThreadRegistry().Count(), 1);
    EXPECT_EQ(Probe::sLive, 1);
    RunDueThreads();
    EXPECT_EQ(mLog, (std::vector<std::string>{"T", "~T"}));
    EXPECT_EQ(ThreadRegistry().Count(), 0);
}

TEST_F(TvThreadTest, ThreadMadeInAStepWaitsForTheNextPass) {
    Probe* child = nullptr;
    Probe parent("P", &mLog, 0, true);
    parent.mAction = [&](Probe& self) {
        if (child == nullptr)
            child = new Probe("C", &mLog, 0, true);
        self.Pause();
    };
    RunDueThreads();
    EXPECT_EQ(mLog, (std::vector<std::string>{"P"}));
    RunDueThreads();
    EXPECT_EQ(mLog, (std::vector<std::string>{"P", "C"}));
    delete child;
}

// Deleting threads from inside a step is not something the system does, but the pass must stay
// within the registry and step only live threads whatever a step deletes.
TEST_F(TvThreadTest, StepThatDeletesThreadsKeepsThePassInBounds) {
    struct Case {
        const char* name;
        int deleter;              // index of the thread whose step deletes
        std::vector<int> victims; // indices it deletes (itself included, possibly)
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"later ones", 0, {2, 3}, {"0", "~2", "~3", "1"}},
        {"the last", 1, {3}, {"0", "1", "~3", "2"}},
        {"an earlier one", 2, {0}, {"0", "1", "2", "~0"}},
        {"itself", 1, {1}, {"0", "1", "~1", "2"}},
        {"everyone", 0, {0, 1, 2, 3}, {"0", "~0", "~1", "~2", "~3"}},
    };
    for (const Case& c : cases) {
        mLog.clear();
        Probe* threads[4];
        for (int i = 0; i < 4; ++i)
            threads[i] = new Probe(std::to_string(i), &mLog, 0);
        threads[c.deleter]->mAction = [&](Probe&) {
            for (int v : c.victims) {
                delete threads[v];
                threads[v] = nullptr;
            }
        };
        RunDueThreads();
        EXPECT_EQ(mLog, c.log) << c.name;
        for (Probe* t : threads)
            delete t;
        EXPECT_EQ(ThreadRegistry().Count(), 0);
    }
}

TEST_F(TvThreadTest, NestedPassLeavesSteppingThreadsAlone) {
    auto* outer = new Probe("outer", &mLog, 0);
    Probe other("other", &mLog, 0, true);
    auto* finished = new Probe("finished", &mLog, 0);
    int nested = 0;
    outer->mAction = [&](Probe& self) {
        // Finished and in its step: a nested pass must not delete it under us.
        self.Finish();
        ++nested;
        AdvanceClock(5);
        RunDueThreads();
        EXPECT_EQ(self.mSteps, 1) << "not stepped again by the nested pass";
        EXPECT_EQ(Probe::sLive, 2);
    };
    finished->Finish();
    RunDueThreads();
    EXPECT_EQ(nested, 1);
    // The nested pass stepped `other` and dropped `finished`; to the outer pass, whose time is
    // earlier, `other` is then not yet due again.
    EXPECT_EQ(mLog, (std::vector<std::string>{"outer", "other", "~finished"}));
    EXPECT_EQ(other.mStepTimes, (std::vector<uint32_t>{1005}));
    RunDueThreads();
    EXPECT_EQ(Probe::sLive, 1) << "the outer thread is dropped at the next pass";
}

TEST_F(TvThreadTest, NestedPassFromAStepThatDeletesItself) {
    auto* self = new Probe("self", &mLog, 0);
    Probe other("other", &mLog, 0, true);
    self->mAction = [&](Probe& me) {
        delete &me;
        RunDueThreads();
    };
    RunDueThreads();
    EXPECT_EQ(ThreadRegistry().Count(), 1);
    EXPECT_GE(other.mSteps, 1);
}

} // namespace
