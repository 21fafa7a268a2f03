#include "KitFixture.h"
#include "platform/kit/ZafWindow.h"
#include "platform/win32/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

int hookCalls = 0;
int passesUntilEvent = 0;
int32_t waitLimit = -1;
QElapsedTimer passClock;
std::vector<qint64> passTimes;

// Counts the passes, notes when each ran and queues event 4242 in the pass that passesUntilEvent
// runs out in.
void CountdownPass() {
    ++hookCalls;
    passTimes.push_back(passClock.elapsed());
    if (--passesUntilEvent == 0) {
        ZafEventManager::Instance()->Put(ZafEventStruct(4242));
    }
}
int32_t FixedWait() {
    return waitLimit;
}

class ZafEventManagerTest : public KitTest {};

TEST_F(ZafEventManagerTest, HookRunsAtTheTopOfEveryPassBeforeTheQueueIsRead) {
    ZafEventManager* events = ZafEventManager::Instance();
    Deliver();
    hookCalls = 0;
    events->SetPassHook([] { ++hookCalls; });
    ZafEventStruct event;
    EXPECT_EQ(events->Get(event, ZafGetNoWait), -1); // one pass, nothing queued
    EXPECT_EQ(hookCalls, 1);

    // A hook that queues an event: the same pass delivers it.
    events->SetPassHook([] {
        ++hookCalls;
        ZafEventManager::Instance()->Put(ZafEventStruct(4242));
    });
    EXPECT_EQ(events->Get(event, ZafGetWait), 0);
    EXPECT_EQ(event.type, 4242);
    EXPECT_EQ(hookCalls, 2);
    events->SetPassHook(nullptr);
    EXPECT_EQ(events->Get(event, ZafGetNoWait), -1);
}

TEST_F(ZafEventManagerTest, QueueKeepsOrderAndForgetsDestroyedTargets) {
    ZafEventManager* events = ZafEventManager::Instance();
    Deliver();
    auto* kept = new ZafWindow(0, 0, 50, 50);
    auto* gone = new ZafWindow(0, 0, 50, 50);
    events->Put(ZafEventStruct(1, kept));
    events->Put(ZafEventStruct(2, gone));
    events->Put(ZafEventStruct(3, kept));
    delete gone;
    ZafEventStruct event;
    ASSERT_EQ(events->Get(event, ZafGetNoWait), 0);
    EXPECT_EQ(event.type, 1);
    ASSERT_EQ(events->Get(event, ZafGetNoWait), 0);
    EXPECT_EQ(event.type, 3);
    EXPECT_EQ(events->Pending(), 0u);
    delete kept;
}

// The wait hook bounds each wait: with no timer and no input at all, only its limit can end the
// waits here; 0 never sleeps; a negative limit waits for Qt's own events, without spinning.
TEST_F(ZafEventManagerTest, WaitLastsAtMostWhatTheWaitHookAllows) {
    ZafEventManager* events = ZafEventManager::Instance();
    Deliver();
    events->SetPassHook(&CountdownPass);
    events->SetWaitHook(&FixedWait);
    // Should a wait not end, this event ends the test instead of leaving it hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout,
                     [] { ZafEventManager::Instance()->Put(ZafEventStruct(99)); });
    // Each wait between two passes, in the middle of the five (one wait held up by the machine
    // does not count): it lasts the limit, not until some later wake-up ends it.
    struct Case {
        int32_t limit;
        int passes;
        qint64 middleAtLeastMs;
        qint64 middleBelowMs;
    };
    for (const Case c : {Case{20, 6, 15, 60}, Case{0, 6, 0, 10}}) {
        SCOPED_TRACE(c.limit);
        waitLimit = c.limit;
        passesUntilEvent = c.passes;
        hookCalls = 0;
        passTimes.clear();
        guard.start(3000);
        passClock.start();
        ZafEventStruct event;
        ASSERT_EQ(events->Get(event, ZafGetWait), 0);
        guard.stop();
        EXPECT_EQ(event.type, 4242);
        ASSERT_EQ(hookCalls, c.passes);
        std::vector<qint64> waits;
        for (std::size_t i = 1; i < passTimes.size(); ++i) {
            waits.push_back(passTimes[i] - passTimes[i - 1]);
        }
        std::nth_element(waits.begin(), waits.begin() + 2, waits.end());
        EXPECT_GE(waits[2], c.middleAtLeastMs);
        EXPECT_LT(waits[2], c.middleBelowMs);
    }

    waitLimit = -1;
    passesUntilEvent = 1 << 30;
    hookCalls = 0;
    QTimer::singleShot(150, [] { ZafEventManager::Instance()->Put(ZafEventStruct(77)); });
    ZafEventStruct event;
    ASSERT_EQ(events->Get(event, ZafGetWait), 0);
    EXPECT_EQ(event.type, 77);
    EXPECT_LE(hookCalls, 5) << "a wait with no limit spun";
    events->SetWaitHook(nullptr);
}

} // namespace

// A wait that its own timer ends is slept on to the due instant (the timer is set short of it);
// one that an event ends first is not. Read through the clock seam, which notes each sleep asked
// for instead of sleeping.
TEST_F(ZafEventManagerTest, WaitEndedByItsTimerSleepsTheRestToTheDueInstant) {
    struct RealClockAtEnd {
        ~RealClockAtEnd() { win32::testing::UseRealClock(); }
    } restore;
    ZafEventManager* events = ZafEventManager::Instance();
    Deliver();
    events->SetPassHook(&CountdownPass);
    events->SetWaitHook(&FixedWait);
    win32::testing::SetClock(5000);
    (void)win32::testing::TakeSleepRequests();
    ZafEventStruct event;

    // The first pass finds nothing and waits 20 ms; the second queues the event.
    waitLimit = 20;
    passesUntilEvent = 2;
    ASSERT_EQ(events->Get(event, ZafGetWait), 0);
    EXPECT_EQ(win32::testing::TakeSleepRequests(), std::vector<win32::DWORD>{5020});

    // A Qt event ends a long wait long before its timer would.
    waitLimit = 3000;
    passesUntilEvent = 2;
    QTimer::singleShot(10, [] {});
    ASSERT_EQ(events->Get(event, ZafGetWait), 0);
    EXPECT_EQ(win32::testing::TakeSleepRequests(), std::vector<win32::DWORD>{});
    events->SetPassHook(nullptr);
    events->SetWaitHook(nullptr);
    waitLimit = -1;
}
