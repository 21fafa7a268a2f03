#pragma once

// Shared by the window framework's tests: a fixture that leaves no window, event or hook behind,
// and a way to run the kit's loop until nothing is left to do.

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "ui/Messager.h"

#include "RunOnce.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs loop passes (each one lets Qt work) and delivers every kit event, for a few rounds so that
// what Qt posts in answer (repaints, resizes) is delivered too.
inline void Drain(int rounds = 6) {
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    for (int i = 0; i < rounds; ++i) {
        ZafEventStruct event;
        while (events->Get(event, ZafGetNoWait) == 0) {
            windows->Event(event);
        }
    }
}

inline QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class UiTest : public ::testing::Test {
protected:
    void TearDown() override {
        ZafWindowManager::Instance()->CloseAll();
        ZafEventManager::Instance()->SetPassHook(nullptr);
        Drain(2);
    }
};

// A listener that counts what it is told and, the first time, does what it was given to do (close
// the window, say).
class ActingListener : public Messager {
public:
    bool HandleMessage(int32_t, void*) override {
        ++told;
        RunOnce(act);
        return true;
    }
    std::function<void()> act;
    int told = 0;
};

// Closes window through the window manager, as its close box does.
inline void CloseThroughManager(ZafWindow* window) {
    ZafWindowManager::Instance()->Event(ZafEventStruct(ZafEvClose, window));
}
