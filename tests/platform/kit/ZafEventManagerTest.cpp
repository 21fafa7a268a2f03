#include "KitFixture.h"
#include "platform/kit/ZafWindow.h"

namespace {

int hookCalls = 0;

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

} // namespace
