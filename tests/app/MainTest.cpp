#include "app/Main.h"
#include "app/ShowWarning.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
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

// The wake-up timer keeps the loop turning about ten times a second with no input, a 10 ms timer
// thread is stepped once in each of those passes, and Main ends with the last window, having
// killed its timer.
TEST_F(MainTest, IdleLoopTurnsTenTimesASecondAndEndsWithTheLastWindow) {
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
    EXPECT_EQ(timersDuring, timersBefore + 1);
    EXPECT_EQ(win32::testing::LiveTimerCount(), timersBefore);

    // About 15 steps in 1.5 s; the bounds only tell a turning loop from a stuck or spinning one.
    EXPECT_GE(passesAtStep.size(), 8u);
    EXPECT_LE(passesAtStep.size(), 60u);
    int onePassApart = 0;
    for (std::size_t i = 1; i < passesAtStep.size(); ++i) {
        EXPECT_GT(passesAtStep[i], passesAtStep[i - 1]); // never twice in one pass
        onePassApart += passesAtStep[i] == passesAtStep[i - 1] + 1 ? 1 : 0;
    }
    EXPECT_GE(onePassApart * 4, static_cast<int>(passesAtStep.size() - 1) * 3);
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
