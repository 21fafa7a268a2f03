/*
 * Drives a dialog holding one edit field and a default button with key presses and queued events,
 * and checks who gets each command and whether the dialog survives. Field and dialog both answer
 * through HandleMessage, where true means the command was taken and false lets the default
 * handling go on. Queued input acts only once Drain has run, so each check follows a Drain.
 */
#include "ui/TvDialogWindow.h"

#include "UiFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "support/Keyboard.h"
#include "ui/Commands.h"
#include "ui/EditField.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace {

constexpr int32_t cmdOk = FourCC("OKay");

// A field that takes Enter itself.
class EnterField : public EditField, public Messager {
public:
    EnterField() : EditField(10, 10, 150) {}
    bool HandleMessage(int32_t code, void*) override {
        // Every other code is refused, and so is Enter while takesEnter is off; a refused Enter is
        // not counted in enters.
        if (code != cmdEnter || !takesEnter)
            return false;
        ++enters;
        return true;
    }
    bool takesEnter = true;
    int enters = 0;
};

constexpr int32_t cmdQuit = FourCC("Quit");

class Dialog : public TvDialogWindow {
public:
    Dialog() : TvDialogWindow(300, 150, "Dialog", nullptr) {}
    bool HandleMessage(int32_t code, void*) override {
        // Recorded before anything else, because the cmdQuit branch destroys the dialog and seen
        // along with it.
        seen.push_back(code);
        if (code == cmdQuit) {
            // Closes (destroys) the dialog, and still says it did not take the command.
            CloseWindow();
            return false;
        }
        // Taking cmdClose while keepOpen is set is what holds the dialog open; refusing it lets
        // the default handling close the window.
        return code == cmdOk || (code == cmdClose && keepOpen);
    }
    std::vector<int32_t> seen;
    bool keepOpen = false;
};

class TvDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = new Dialog;
        field = new EnterField;
        dialog->AttachToEdges(field, 0);
        dialog->AddButton(100, 100, 80, 30, "OK", cmdOk, 0, true);
        dialog->OpenWindow();
        // Makes the field current so that the key presses in the tests go to it first, not to the
        // button.
        dialog->SetCurrent(field);
        Drain();
    }
    void TearDown() override { ZafWindowManager::Instance()->CloseAll(); }
    Dialog* dialog = nullptr;
    EnterField* field = nullptr;
};

TEST_F(TvDialogWindowTest, EnterTakenByTheFieldNeverReachesTheDefaultButton) {
    keyboard::Press(Qt::Key_Return);
    Drain();
    EXPECT_EQ(field->enters, 1);
    EXPECT_TRUE(dialog->seen.empty());
    // Not taken: the window's own handling selects the default button, whose command arrives.
    field->takesEnter = false;
    keyboard::Press(Qt::Key_Return);
    Drain();
    // The exact match also shows that the Enter refused by the field was not passed to the dialog
    // as a command of its own.
    EXPECT_EQ(dialog->seen, (std::vector<int32_t>{cmdOk}));
}

TEST_F(TvDialogWindowTest, CloseThatNobodyTakesClosesTheDialog) {
    dialog->keepOpen = true;
    ZafEventManager::Instance()->Put(ZafEventStruct(cmdClose, dialog));
    Drain();
    ASSERT_TRUE(ZafWindowManager::Instance()->Contains(dialog));
    dialog->keepOpen = false;
    ZafEventManager::Instance()->Put(ZafEventStruct(cmdClose, dialog));
    Drain();
    EXPECT_FALSE(ZafWindowManager::Instance()->Contains(dialog));
}

TEST_F(TvDialogWindowTest, AHandlerThatClosesTheDialogEndsTheHandling) {
    // The handler returns false after the dialog is gone, so the code that called it must not go
    // on to default handling on the destroyed object.
    ZafEventManager::Instance()->Put(ZafEventStruct(cmdQuit, dialog));
    Drain();
    EXPECT_FALSE(ZafWindowManager::Instance()->Contains(dialog));
}

// Event is called directly instead of through the queue because the test needs its return value.
TEST_F(TvDialogWindowTest, EndEventsGoToThePlainWindowHandling) {
    // The plain window handling knows nothing of them and hands back the code.
    EXPECT_EQ(dialog->Event(ZafEventStruct(-2995, dialog)), -2995);
    EXPECT_TRUE(ZafWindowManager::Instance()->Contains(dialog));
}

} // namespace
