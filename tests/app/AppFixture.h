#pragma once

// The movie window's tests: the kit's loop run until nothing is left to do, with the scheduler pass
// as its hook, a test clock, a message box that records instead of waiting, and no window, hook
// or seam left behind.

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/kit/ZafWindowObject.h"
#include "platform/win32/Clock.h"
#include "platform/win32/User.h"
#include "threads/TvThread.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs loop passes (each one lets Qt work and runs the due timer threads) and delivers every kit
// event, for a few rounds so that what Qt posts in answer (repaints, resizes) is delivered too.
inline void Drain(int rounds = 4) {
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    for (int i = 0; i < rounds; ++i) {
        ZafEventStruct event;
        while (events->Get(event, ZafGetNoWait) == 0)
            windows->Event(event);
    }
}

inline QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A real click on a control's peer, then the loop until it has been handled.
inline void Click(ZafWindowObject* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control->Peer(), Qt::LeftButton);
    Drain();
}

struct Warning {
    std::string text;
    std::string caption;
    unsigned type;
    std::string detail; // the box's further text
    win32::HWND owner;  // the window it opens over
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZafEventManager::Instance()->SetPassHook(&RunDueThreads);
        win32::testing::SetClock(1000);
        win32::testing::SetMessageBoxHook(
            [this](const char* text, const char* caption, unsigned type) {
                warnings.push_back({text, caption, type, win32::testing::MessageBoxDetailText(),
                                    win32::testing::MessageBoxOwner()});
                return win32::IDOK;
            });
    }
    void TearDown() override {
        ZafWindowManager::Instance()->CloseAll();
        Drain(2);
        ZafEventManager::Instance()->SetPassHook(nullptr);
        win32::testing::SetMessageBoxHook({});
        win32::testing::UseRealClock();
    }
    std::vector<Warning> warnings;
};
