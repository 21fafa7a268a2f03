#pragma once

// Shared by the kit's tests: a fixture that leaves no window, event or hook behind, and a way to
// deliver everything that is queued.

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"

#include <gtest/gtest.h>

inline void Deliver(int rounds = 6) {
    ZafEventManager* events = ZafEventManager::Instance();
    for (int i = 0; i < rounds; ++i) {
        ZafEventStruct event;
        while (events->Get(event, ZafGetNoWait) == 0) {
            ZafWindowManager::Instance()->Event(event);
        }
    }
}

class KitTest : public ::testing::Test {
protected:
    void TearDown() override {
        ZafWindowManager::Instance()->CloseAll();
        ZafEventManager::Instance()->SetPassHook(nullptr);
        ZafEventManager::Instance()->SetWaitHook(nullptr);
        Deliver(2);
    }
};
