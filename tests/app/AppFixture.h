#pragma once

// The movie window's tests: the kit's loop run until nothing is left to do, with the scheduler pass
// as its hook, a test clock, a message box that records instead of waiting, and no window, hook
// or seam left behind.

#include "app/MovieWin.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/kit/ZafWindowObject.h"
#include "platform/win32/Clock.h"
#include "platform/win32/User.h"
#include "threads/TvThread.h"
#include "ui/BitmapPane.h"

#include "PgmFixture.h"

#include <QApplication>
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

// The movie window over a fresh folder of frames, driven as a person does: real clicks, keys sent
// where the keyboard sends them, and the test clock moved between them.
class MovieWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = new MovieWin;
        Drain();
    }

    ZafWindowObject* Control(int32_t id) const {
        return window->GetControl(static_cast<uint32_t>(id));
    }
    void SetField(int32_t id, const std::string& text) {
        window->SetFieldText(static_cast<uint32_t>(id), text.c_str());
    }
    std::string Field(int32_t id) const {
        CUtilStr text;
        window->GetFieldText(static_cast<uint32_t>(id), text);
        return text.GetCStr();
    }
    // Where the pane's point (x, y) is in the window, scrolled as the view stands.
    QPoint InWindow(int x, int y) const {
        return window->Pane()->Peer()->mapTo(window->Peer(), QPoint(x, y));
    }
    // The pixel shown at (x, y) of the pane, read from the window on screen; -1 outside the pane.
    int Shown(int x = 0, int y = 0) {
        Drain();
        const ZafRegionStruct r = window->Pane()->Region();
        if (x >= r.Width() || y >= r.Height())
            return -1;
        return qRed(Grab(window->Peer()).pixel(InWindow(x, y)));
    }
    // name1.PGM .. nameN.PGM of width x height, frame i's first pixel i * step.
    void WriteSeries(const std::string& name, int frames, int step = 10, int width = 4,
                     int height = 3) {
        for (int i = 1; i <= frames; ++i)
            folder.WriteFrame(name + std::to_string(i) + ".PGM", width, height, step * i);
    }
    void Advance(unsigned ms) {
        win32::testing::AdvanceClock(ms);
        Drain();
    }
    // A key where a real keyboard sends it: to the widget with Qt's keyboard focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        Drain();
    }
    ZafWindowObject* Focused() const {
        return ZafWindowObject::ObjectOfWidget(QApplication::focusWidget());
    }
    // The whole status line (the label shows as much of it as fits).
    std::string Status() const { return window->StatusText().GetCStr(); }
    // What the status line says the play does: its text before the file on screen.
    std::string Doing() const {
        const std::string status = Status();
        return status.substr(0, status.find(" - "));
    }
    // The series and the delay typed, then a click on Play.
    void Play(const std::string& series, const char* delay = "100") {
        SetField(MovieWin::idSeries, folder.Path(series));
        SetField(MovieWin::idDelay, delay);
        Click(Control(MovieWin::cmdPlay));
    }

    PgmFolder folder;
    MovieWin* window = nullptr;
};
