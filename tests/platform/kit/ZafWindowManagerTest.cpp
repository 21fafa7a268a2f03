/*
 * Checks how the window manager routes events, closes and centers windows, and how buttons turn a
 * press into an event. Windows log the event types they receive and can raise a flag when
 * destroyed, so a test sees both where an event went and when a window died. Events passed to the
 * manager's Event act at once, while button presses and close boxes go through the queue and show
 * their effect only after Deliver. Tests that compare a log therefore deliver first, clear it,
 * act, and deliver again where the queue is involved.
 */
#include "KitFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafString.h"
#include "platform/kit/ZafWindow.h"
#include "support/Keyboard.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A window that records the events its handler receives.
class LogWindow : public ZafWindow {
public:
    // The flag is optional and is written by the destructor, so it must outlive the window; the
    // tests keep it in a local variable.
    explicit LogWindow(bool* destroyed = nullptr)
        : ZafWindow(0, 0, 200, 100), mDestroyed(destroyed) {}
    ~LogWindow() override {
        if (mDestroyed != nullptr) {
            *mDestroyed = true;
        }
    }
    // The type is logged before the base class handles the event, so the log does not depend on
    // what the base answers.
    ZafEventType Event(const ZafEventStruct& event) override {
        types.push_back(event.type);
        return ZafWindow::Event(event);
    }
    std::vector<ZafEventType> types;
    bool* mDestroyed;
};

class ZafWindowManagerTest : public KitTest {};

TEST_F(ZafWindowManagerTest, CloseEventDestroysTheWindowAndTheLastOneAnswersNoWindow) {
    ZafWindowManager* windows = ZafWindowManager::Instance();
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new LogWindow(&firstGone);
    auto* second = new LogWindow(&secondGone);
    windows->Add(first);
    windows->Add(second);
    EXPECT_EQ(windows->CurrentWindow(), second);
    EXPECT_TRUE(first->Peer()->isVisible());

    // The answer depends on what is left: ZafEvClose while another window remains, ZafEvNoWindow
    // once the last one has gone.
    EXPECT_EQ(windows->Event(ZafEventStruct(ZafEvClose, first)), ZafEvClose);
    EXPECT_TRUE(firstGone);
    // The window is already destroyed, so the answer has to come from the pointer's value alone.
    EXPECT_FALSE(windows->Contains(first));
    EXPECT_EQ(windows->Event(ZafEventStruct(ZafEvExit)), ZafEvExit);
    EXPECT_EQ(windows->Event(ZafEventStruct(ZafEvClose, second)), ZafEvNoWindow);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(windows->CurrentWindow(), nullptr);
}

TEST_F(ZafWindowManagerTest, EventsGoToTheTargetsTopWindowOrTheCurrentOne) {
    ZafWindowManager* windows = ZafWindowManager::Instance();
    auto* back = new LogWindow;
    auto* front = new LogWindow;
    auto* button = new ZafButton(0, 0, 40, 20, "B");
    back->Add(button);
    windows->Add(back);
    windows->Add(front);
    Deliver();
    // Adding and showing the windows can log events too; clearing here leaves just the two sent
    // below.
    back->types.clear();
    front->types.clear();
    // The button sits in the back window, so 20001 goes there although the front one is current;
    // 20002 names no target and goes to the current window.
    windows->Event(ZafEventStruct(20001, button));
    windows->Event(ZafEventStruct(20002));
    EXPECT_EQ(back->types, std::vector<ZafEventType>{20001});
    EXPECT_EQ(front->types, std::vector<ZafEventType>{20002});
    // A window the manager does not hold receives nothing.
    LogWindow stray;
    EXPECT_EQ(windows->Event(ZafEventStruct(20003, &stray)), 0);
    EXPECT_TRUE(stray.types.empty());
}

TEST_F(ZafWindowManagerTest, CenterCutsTheWindowToTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int width, height;
    };
    // Region edges are inclusive, hence the -1. On a screen 1024 wide, a width of 350 gives left
    // (1024 - 350) / 2 = 337 and right 337 + 350 - 1 = 686. The second case is 100 wider than the
    // screen and is cut to it: left 0, right 1023.
    for (const Case& c : {Case{350, 350}, Case{screen.width() + 100, 80}}) {
        ZafWindow window(5, 5, c.width, c.height);
        ZafWindowManager::Instance()->Center(&window);
        const int w = std::min(c.width, screen.width());
        const int h = std::min(c.height, screen.height());
        EXPECT_EQ(
            window.Region(),
            (ZafRegionStruct{(screen.width() - w) / 2, (screen.height() - h) / 2,
                             (screen.width() - w) / 2 + w - 1, (screen.height() - h) / 2 + h - 1}));
    }
}

TEST_F(ZafWindowManagerTest, CloseBoxAsksThroughTheQueue) {
    bool gone = false;
    auto* window = new LogWindow(&gone);
    ZafWindowManager::Instance()->Add(window);
    // The close box only queues a request; destroying the window inside this call would pull the
    // peer away from under Qt.
    window->Peer()->close();
    EXPECT_FALSE(gone); // Qt only asked
    Deliver();
    EXPECT_TRUE(gone);
}

TEST_F(ZafWindowManagerTest, CloseRequestForAWindowUnderAModalOneIsKeptForTheLoop) {
    bool gone = false;
    auto* window = new LogWindow(&gone);
    ZafWindowManager::Instance()->Add(window);
    ZafEventManager* events = ZafEventManager::Instance();
    // Not blocked: Qt delivers the request to the close box itself, so the kit adds nothing.
    EXPECT_FALSE(zafpeer::CloseRequested(window->Peer()));
    EXPECT_FALSE(zafpeer::CloseRequested(nullptr));
    EXPECT_EQ(events->Pending(), 0U);

    auto modal = std::make_unique<QDialog>();
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    // Qt would drop this one: the kit keeps it, and the window stays while the modal one is open.
    EXPECT_TRUE(zafpeer::CloseRequested(window->Peer()));
    EXPECT_FALSE(gone);
    modal.reset();
    // False again, as the modal dialog is gone, and this call queues nothing. The close that
    // Deliver brings is thus the request kept while the dialog was open.
    EXPECT_FALSE(zafpeer::CloseRequested(window->Peer()));
    Deliver();
    EXPECT_TRUE(gone);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
}

TEST_F(ZafWindowManagerTest, ButtonPressQueuesItsValueOnlyWhenSendingAndEnabled) {
    auto* window = new LogWindow;
    auto* button = new ZafButton(0, 0, 40, 20, "B");
    button->SetValue(30003);
    window->Add(button);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    window->types.clear();
    // Sending is not switched on yet, so this click queues nothing. Select() below is silent too,
    // because the button is disabled, which leaves one 30003 from the last click.
    QTest::mouseClick(button->Peer(), Qt::LeftButton);
    button->SetSendWhenSelected(true);
    button->SetDisabled(true);
    button->Select();
    button->SetDisabled(false);
    QTest::mouseClick(button->Peer(), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(window->types, std::vector<ZafEventType>{30003});
}

TEST_F(ZafWindowManagerTest, EnterSelectsTheDefaultButton) {
    auto* window = new LogWindow;
    auto* field = new ZafString(0, 0, 80);
    auto* button = new ZafButton(0, 30, 40, 20, "OK");
    button->SetValue(30004);
    button->SetSendWhenSelected(true);
    window->Add(field);
    window->Add(button);
    window->SetDefaultButton(button);
    EXPECT_TRUE(button->IsDefault());
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    // Enter must be pressed in the field: on the button itself it would not show that the window
    // passes the key to its default button.
    ASSERT_EQ(window->Current(), field);
    window->types.clear();
    keyboard::Press(Qt::Key_Return);
    Deliver();
    int values = 0;
    // Counts just the button's value, since the key press may log other events in the window.
    for (ZafEventType type : window->types) {
        values += type == 30004 ? 1 : 0;
    }
    EXPECT_EQ(values, 1);
}

} // namespace
