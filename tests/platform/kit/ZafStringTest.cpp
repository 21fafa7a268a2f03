#include "platform/kit/ZafString.h"
#include "KitFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafText.h"
#include "platform/kit/ZafWindow.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <string>
#include <vector>

namespace {

// A window that swallows the keys of one letter before its fields see them.
class FilterWindow : public ZafWindow {
public:
    FilterWindow() : ZafWindow(0, 0, 200, 100) {}
    ZafEventType Event(const ZafEventStruct& event) override {
        if (event.IsKey() && event.key == 'x') {
            return event.type;
        }
        return ZafWindow::Event(event);
    }
};

// Notes, in order, each time it is given the focus and each object of it that gains or loses it.
class FocusLogWindow : public ZafWindow {
public:
    FocusLogWindow() : ZafWindow(0, 0, 200, 100) {}
    void SetFocus(bool focus) override {
        if (focus) {
            log.push_back("window");
        }
        ZafWindow::SetFocus(focus);
    }
    ZafEventType NotifyFocus(ZafWindowObject* object, bool gained) override {
        std::string entry = gained ? "+" : "-";
        entry += object->Text();
        log.push_back(entry);
        return ZafWindow::NotifyFocus(object, gained);
    }
    std::vector<std::string> log;
};

class ZafStringTest : public KitTest {};

TEST_F(ZafStringTest, KeysReachTheFieldThroughTheWindowsHandler) {
    auto* window = new FilterWindow;
    auto* field = new ZafString(0, 0, 100, "ab");
    window->Add(field);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    keyboard::Type("cxd");
    EXPECT_STREQ(field->Text(), "ab"); // queued, not yet delivered
    Deliver();
    EXPECT_STREQ(field->Text(), "abcd");
}

// What each focused object answers when a window asks whether it keeps a key: the window's
// bindings meant for idle keys give way only to these.
TEST_F(ZafStringTest, FocusedObjectsKeepTheKeysTheyUseAndNoOthers) {
    ZafString field(0, 0, 100);
    ZafText text(0, 0, 100, 60);
    ZafButton button(0, 0, 60, 20, "OK");
    ZafWindowObject pane(0, 0, 50, 50);
    enum Keeper : uint8_t { kField = 1, kText = 2, kButton = 4 };
    const struct {
        int32_t key;
        uint32_t modifiers;
        int keepers;
    } cases[] = {
        {' ', 0, kField | kText | kButton},
        {' ', ZafModCtrl, 0},
        {' ', ZafModShift, kField | kText},
        {'a', 0, kField | kText},
        {'C', ZafModCtrl, kField | kText}, // the line's own copy, not the window's
        {'A', ZafModCtrl, kField | kText},
        {'L', ZafModCtrl, 0},
        {'C', ZafModCtrl | ZafModAlt, 0},
        {'a', ZafModAlt, 0},
        {0xE9, 0, kField | kText}, // a Latin-1 letter types too
        {ZafKeyEnter, 0, kButton},
        {ZafKeyEnter, ZafModShift, 0},
        {ZafKeyLeft, 0, kField | kText},
        {ZafKeyRight, ZafModShift, kField | kText}, // Shift selects
        {ZafKeyHome, ZafModCtrl, kField | kText},
        {ZafKeyEnd, 0, kField | kText},
        {ZafKeyBackspace, 0, kField | kText},
        {ZafKeyDelete, 0, kField | kText},
        {ZafKeyUp, 0, kText},
        {ZafKeyPageDown, 0, kText},
        {ZafKeyEscape, 0, 0},
        {ZafKeyTab, 0, 0},
        {ZafKeyOther, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field.KeepsKey(c.key, c.modifiers), (c.keepers & kField) != 0) << c.key;
        EXPECT_EQ(text.KeepsKey(c.key, c.modifiers), (c.keepers & kText) != 0) << c.key;
        EXPECT_EQ(button.KeepsKey(c.key, c.modifiers), (c.keepers & kButton) != 0) << c.key;
        EXPECT_FALSE(pane.KeepsKey(c.key, c.modifiers)) << c.key;
    }
}

TEST_F(ZafStringTest, TextLivesInThePeerAndEditEventsWorkOnIt) {
    auto* window = new ZafWindow(0, 0, 200, 100);
    auto* field = new ZafString(0, 0, 100);
    window->Add(field);
    ZafWindowManager::Instance()->Add(window);
    auto* edit = static_cast<QLineEdit*>(field->Peer());
    EXPECT_STREQ(field->Text(), "");
    field->SetText("Grüße");
    EXPECT_EQ(edit->text(), QString::fromUtf8("Grüße"));
    edit->setText("copied");
    EXPECT_STREQ(field->Text(), "copied");

    edit->selectAll();
    field->Event(ZafEventStruct(ZafEvCopy, field));
    EXPECT_EQ(QApplication::clipboard()->text(), "copied");
    field->Event(ZafEventStruct(ZafEvCut, field));
    EXPECT_STREQ(field->Text(), "");
    field->Event(ZafEventStruct(ZafEvPaste, field));
    EXPECT_STREQ(field->Text(), "copied");
}

TEST_F(ZafStringTest, ClickMovesTheKitsCurrentObject) {
    auto* window = new ZafWindow(0, 0, 200, 100);
    auto* first = new ZafString(0, 0, 100);
    auto* second = new ZafString(0, 30, 100);
    window->Add(first);
    window->Add(second);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    EXPECT_EQ(window->Current(), first);
    QTest::mouseClick(second->Peer(), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(window->Current(), second);
    EXPECT_TRUE(second->Focus());
    EXPECT_FALSE(first->Focus());
}

// Qt can move the focus into a window before it reports the window's activation (a combo box's
// list takes the keys at once); the window must have the focus before its object does, as an
// activation gives it, and the late activation then changes nothing.
TEST_F(ZafStringTest, FocusMovedIntoAWindowWithoutItFocusesTheWindowFirst) {
    auto* window = new FocusLogWindow;
    auto* first = new ZafString(0, 0, 100, "a");
    auto* second = new ZafString(0, 30, 100, "b");
    window->Add(first);
    window->Add(second);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusLost, window));
    Deliver();
    ASSERT_FALSE(first->Focus());
    window->log.clear();

    QTest::mouseClick(second->Peer(), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(window->log, (std::vector<std::string>{"window", "+a", "-a", "+b"}));
    EXPECT_TRUE(window->Focus());
    EXPECT_TRUE(second->Focus());
    EXPECT_FALSE(first->Focus());

    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusGained, window));
    Deliver();
    EXPECT_EQ(window->log.size(), 4u);
    EXPECT_EQ(window->Current(), second);
}

} // namespace

// The focus the program gives is the keyboard's: what a person types next reaches that field, in
// its own window or in a window behind another one (which comes to the front, as it would for a
// click), and the field that had the keys before gets none.
TEST_F(ZafStringTest, KeysTypedAfterTheProgramFocusesAFieldReachIt) {
    auto* back = new ZafWindow(0, 0, 200, 100);
    auto* backField = new ZafString(0, 0, 100);
    back->Add(backField);
    ZafWindowManager::Instance()->Add(back);
    auto* front = new ZafWindow(220, 0, 200, 100);
    auto* first = new ZafString(0, 0, 100);
    auto* second = new ZafString(0, 30, 100);
    front->Add(first);
    front->Add(second);
    ZafWindowManager::Instance()->Add(front);
    Deliver();
    ASSERT_TRUE(first->Focus());

    struct Step {
        const char* what;
        ZafString* focused;
        const char* typed;
    };
    const Step steps[] = {
        {"the field below in the same window", second, "b"},
        {"the field above again", first, "a"},
        {"a field of the window behind", backField, "c"},
        {"back to the front window's second field", second, "d"},
    };
    std::string expected[3];
    ZafString* fields[] = {backField, first, second};
    for (const Step& step : steps) {
        step.focused->SetFocus(true);
        Deliver();
        keyboard::Type(step.typed);
        Deliver();
        for (int i = 0; i < 3; ++i) {
            if (fields[i] == step.focused) {
                expected[i] += step.typed;
            }
            EXPECT_EQ(fields[i]->Text(), expected[i]) << step.what << ", field " << i;
            EXPECT_EQ(fields[i]->Focus(), fields[i] == step.focused)
                << step.what << ", field " << i;
        }
    }
}

// The text cursor blinks for a while after the last key, button or focus change, then stays on
// (flash time 0, which stops the field's blink timer) until the next one, which gives Qt's own
// flash time back.
TEST_F(ZafStringTest, CursorStopsBlinkingAfterAWhileWithoutInputAndBlinksAgainAtTheNext) {
    auto* window = new ZafWindow(0, 0, 200, 100);
    auto* field = new ZafString(0, 0, 100, "ab");
    window->Add(field);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    ASSERT_GT(flash, 0);
    zafpeer::SetCursorBlinkTimeout(50);
    auto waitForSteadyCursor = [&] {
        for (int i = 0; i < 200 && hints->cursorFlashTime() != 0; ++i)
            QTest::qWait(10);
        return hints->cursorFlashTime() == 0;
    };
    EXPECT_TRUE(waitForSteadyCursor());
    QTest::keyClick(field->Peer(), Qt::Key_C);
    EXPECT_EQ(hints->cursorFlashTime(), flash) << "a key makes it blink again at once";
    EXPECT_TRUE(waitForSteadyCursor());
    QTest::mouseClick(field->Peer(), Qt::LeftButton);
    EXPECT_EQ(hints->cursorFlashTime(), flash) << "a button press too";
    zafpeer::SetCursorBlinkTimeout(zafpeer::kCursorBlinkTimeout);
    EXPECT_EQ(hints->cursorFlashTime(), flash);
}
