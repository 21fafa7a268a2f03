#include "app/Main.h"
#include "app/ShowWarning.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "threads/TvThread.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A timer thread that runs a function at each step.
class FunctionThread : public TvThread {
public:
    FunctionThread(int32_t period, std::function<void()> step)
        : TvThread(period, true), mStep(std::move(step)) {}
    void Step() override { mStep(); }

private:
    std::function<void()> mStep;
};

void CloseAllWindowsThroughTheQueue() {
    ZafWindowManager* windows = ZafWindowManager::Instance();
    for (int32_t i = 0; i < windows->Count(); ++i) {
        ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvClose, windows->Window(i)));
    }
}

class WarningWindow : public TvWindow {
public:
    WarningWindow() : TvWindow(200, 100, "Warn", nullptr) {
        mButton = AddButton(10, 10, 60, 20, "Show", FourCC("Show"), 0, false);
    }
    bool HandleMessage(int32_t code, void* data) override {
        if (code != FourCC("Show")) {
            return TvWindow::HandleMessage(code, data);
        }
        if (onShow) {
            onShow();
        }
        return true;
    }
    std::function<void()> onShow;
    ZafButton* mButton;
};

class MainTest : public ::testing::Test {
protected:
    void TearDown() override {
        ZafWindowManager::Instance()->CloseAll();
        ZafEventManager::Instance()->SetPassHook(nullptr);
        ZafEventManager::Instance()->SetWaitHook(nullptr);
        win32::testing::UseRealClock();
    }
    int argc = 1;
    char name[8] = "pgm";
    char* argv[2] = {name, nullptr};
};

TEST_F(MainTest, PassHookRunsBeforeEachEvent) {
    ZafApplication application(argc, argv);
    static std::string log;
    log.clear();
    ZafEventManager::Instance()->SetPassHook([] { log += 'H'; });
    struct LogWindow : TvWindow {
        LogWindow() : TvWindow(100, 100, "Log", nullptr) {}
        bool HandleMessage(int32_t code, void*) override {
            log += 'E';
            return code > 0;
        }
    };
    auto* window = new LogWindow;
    window->OpenWindow();
    ZafEventManager* events = ZafEventManager::Instance();
    ZafEventStruct drop;
    while (events->Pending() > 0) {
        events->Get(drop, ZafGetNoWait); // Qt's own news of the new window
    }
    log.clear();
    for (int i = 0; i < 3; ++i) {
        events->Put(ZafEventStruct(FourCC("Play"), window));
    }
    EXPECT_EQ(application.RunLoop(ZafGetNoWait), 0);
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log.substr(0, 6), "HEHEHE");
    EXPECT_EQ(log.find("EE"), std::string::npos);
}

// The loop sleeps only until a thread falls due: with the user idle a 10 ms timer thread is
// stepped about every 10 ms, never twice in one pass, and Main ends with the last window. Main
// starts no timer of its own.
TEST_F(MainTest, IdleLoopStepsATenMsThreadOnTimeAndEndsWithTheLastWindow) {
    ZafApplication application(argc, argv);
    auto* window = new TvWindow(100, 100, "Idle", nullptr);
    window->OpenWindow();
    const int timersBefore = win32::testing::LiveTimerCount();
    int timersDuring = -1;
    std::vector<uint64_t> passesAtStep;
    QElapsedTimer clock;
    clock.start();
    bool closing = false;
    FunctionThread counter(10, [&] {
        passesAtStep.push_back(ZafEventManager::Instance()->PassCount());
        timersDuring = win32::testing::LiveTimerCount();
        if (!closing && clock.elapsed() >= 1500) {
            closing = true;
            CloseAllWindowsThroughTheQueue();
        }
    });
    EXPECT_EQ(Main(application), 0);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
    EXPECT_EQ(timersDuring, timersBefore);
    EXPECT_EQ(win32::testing::LiveTimerCount(), timersBefore);

    // About 150 steps in 1.5 s. The bounds tell a loop that wakes for the thread from one that
    // waits for some other wake-up (about 15 for a 100 ms timer) or spins (thousands).
    EXPECT_GE(passesAtStep.size(), 60u);
    EXPECT_LE(passesAtStep.size(), 400u);
    int onePassApart = 0;
    for (std::size_t i = 1; i < passesAtStep.size(); ++i) {
        EXPECT_GT(passesAtStep[i], passesAtStep[i - 1]); // never twice in one pass
        onePassApart += passesAtStep[i] == passesAtStep[i - 1] + 1 ? 1 : 0;
    }
    // Nearly every wake-up is the thread's own: no busy passes in between.
    EXPECT_GE(onePassApart * 4, static_cast<int>(passesAtStep.size() - 1) * 3);
}

// With nothing due the loop sleeps until the next event: neither a paused thread nor one due far
// ahead wakes it, and once the text cursor has stopped blinking (here after 100 ms without input)
// it wakes for nothing else. The two timers of the test itself are its only events once the
// window is up; a loop with a 100 ms wake-up would pass about 30 times, a blinking cursor 6.
TEST_F(MainTest, IdleLoopWithNothingDueSleepsUntilTheNextEvent) {
    ZafApplication application(argc, argv);
    zafpeer::SetCursorBlinkTimeout(100);
    auto* window = new TvWindow(100, 100, "Idle", nullptr);
    window->OpenWindow();
    int steps = 0;
    FunctionThread paused(0, [&] { ++steps; });
    paused.Pause();
    FunctionThread distant(0, [&] { ++steps; });
    distant.RunAfter(60000);
    uint64_t passesAtStart = 0;
    QTimer::singleShot(500, [&] { passesAtStart = ZafEventManager::Instance()->PassCount(); });
    QTimer::singleShot(3500, [] { CloseAllWindowsThroughTheQueue(); });
    EXPECT_EQ(Main(application), 0);
    const uint64_t passes = ZafEventManager::Instance()->PassCount() - passesAtStart;
    zafpeer::SetCursorBlinkTimeout(zafpeer::kCursorBlinkTimeout);
    EXPECT_EQ(steps, 0);
    EXPECT_LE(passes, 4u);
}

// A thread due in 30 ms is stepped about 30 ms later. The loop runs here with Main's hooks and no
// wake-up timer, so nothing but the thread's own due time can end the wait. A busy machine may hold
// up some steps, but not the two earliest of five by 15 ms: a wait that ends 20 ms late fails.
TEST_F(MainTest, ThreadDueIn30MsIsSteppedAbout30MsLater) {
    ZafApplication application(argc, argv);
    auto* window = new TvWindow(100, 100, "Due", nullptr);
    window->OpenWindow();
    ZafEventManager::Instance()->SetPassHook(&MainLoopPass);
    ZafEventManager::Instance()->SetWaitHook(&MainLoopWait);
    struct DueIn30 : TvThread {
        DueIn30() : TvThread(0, true) {}
        void Step() override {
            const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (askedAt >= 0) {
                late.push_back(now - askedAt);
            }
            if (late.size() == 5) {
                Pause();
                CloseAllWindowsThroughTheQueue();
                return;
            }
            askedAt = now;
            RunAfter(30);
        }
        QElapsedTimer clock;
        double askedAt = -1;
        std::vector<double> late;
    } thread;
    thread.clock.start();
    // Should the loop not wake for the thread, this ends the test instead of leaving it hanging.
    QTimer::singleShot(5000, [] { CloseAllWindowsThroughTheQueue(); });
    EXPECT_EQ(application.RunLoop(ZafGetWait), ZafEvNoWindow);

    ASSERT_EQ(thread.late.size(), 5u) << "the loop did not wake when the thread fell due";
    std::vector<double> sorted = thread.late;
    std::sort(sorted.begin(), sorted.end());
    for (double ms : sorted) {
        EXPECT_GE(ms, 29.0) << "never before it is due (the clock counts whole milliseconds)";
        EXPECT_LT(ms, 500.0);
    }
    EXPECT_LT(sorted[1], 45.0) << "four of five steps came well after the thread fell due";
}

// The wait asked for, read through the clock seam: the time to the earliest thread that is not
// paused, however far ahead; -1 (no limit) when none is due at all.
TEST_F(MainTest, WaitAskedForIsTheTimeToTheEarliestUnpausedThread) {
    win32::testing::SetClock(5000);
    FunctionThread paused(0, [] {});
    paused.Pause();
    EXPECT_EQ(MainLoopWait(), -1) << "nothing due at all";
    FunctionThread distant(0, [] {});
    distant.RunAfter(250);
    EXPECT_EQ(MainLoopWait(), 250);
    FunctionThread soon(0, [] {});
    soon.RunAfter(30);
    EXPECT_EQ(MainLoopWait(), 30);
    paused.RunAfter(99);
    EXPECT_EQ(MainLoopWait(), 30);
    soon.Pause();
    EXPECT_EQ(MainLoopWait(), 99);
    win32::testing::AdvanceClock(98);
    EXPECT_EQ(MainLoopWait(), 1);
    win32::testing::AdvanceClock(1);
    EXPECT_EQ(MainLoopWait(), 0) << "due now: no sleep at all";
    paused.Pause();
    EXPECT_EQ(MainLoopWait(), 151) << "the distant thread";
    distant.RunAfter(3600000);
    EXPECT_EQ(MainLoopWait(), 3600000) << "an hour ahead: one sleep";
    distant.Pause();
    EXPECT_EQ(MainLoopWait(), -1);
    win32::testing::UseRealClock();
}

TEST_F(MainTest, NoThreadStepsWhileAWarningBoxIsOpen) {
    ZafApplication application(argc, argv);
    auto* window = new WarningWindow;
    window->OpenWindow();
    int steps = 0;
    int stepsAtOpen = -1;
    int stepsAtClose = -1;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QElapsedTimer clock;
    clock.start();
    qint64 closedAt = -1;
    FunctionThread counter(10, [&] {
        ++steps;
        if (closedAt >= 0 && clock.elapsed() > closedAt + 400) {
            closedAt = 1 << 30;
            CloseAllWindowsThroughTheQueue();
        }
    });
    window->onShow = [&] {
        stepsAtOpen = steps;
        QTimer::singleShot(500, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        ShowWarning("Error opening PGM");
        stepsAtClose = steps;
        closedAt = clock.elapsed();
    };
    QTimer::singleShot(200, [&] { QTest::mouseClick(window->mButton->Peer(), Qt::LeftButton); });
    EXPECT_EQ(Main(application), 0);

    EXPECT_EQ(caption, "Tolvane Message");
    EXPECT_EQ(text, "Error opening PGM");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_GT(stepsAtOpen, 0);
    EXPECT_EQ(stepsAtClose, stepsAtOpen); // half a second with the box open, and no step
    EXPECT_GE(steps, stepsAtClose + 2);   // steps resumed after it closed
}

TEST_F(MainTest, RestoreArrowCursorActsOnlyOnAMarkedPass) {
    win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_WAIT));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    CursorResetMarker[0] = -1;
    CursorResetMarker[1] = -1;
    MainLoopPass();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr); // left alone

    CursorResetMarker[0] = 0;
    CursorResetMarker[1] = 7;
    MainLoopPass();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CursorResetMarker[0], -1);
    EXPECT_EQ(CursorResetMarker[1], -1);

    win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_WAIT));
    MainLoopPass(); // the marker was spent
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_ARROW));
}

TEST_F(MainTest, InitDisplayInfoRecordsTheDisplaysPixelsPerInch) {
    DisplayDpiX = 0;
    DisplayDpiY = 0;
    InitDisplayInfo();
    win32::HDC display = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(DisplayDpiX, win32::GetDeviceCaps(display, win32::LOGPIXELSX));
    EXPECT_EQ(DisplayDpiY, win32::GetDeviceCaps(display, win32::LOGPIXELSY));
    EXPECT_GT(DisplayDpiX, 0);
    win32::DeleteDC(display);
}

} // namespace
