#include "ui/TvTextEdit.h"

#include "UiFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "support/Keyboard.h"
#include "ui/Commands.h"
#include "ui/EditField.h"
#include "ui/TvWindow.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

constexpr int32_t cmdEdited = FourCC("Edit");

class Listener : public Messager {
public:
    bool HandleMessage(int32_t code, void*) override {
        if (code == cmdEdited)
            ++reports;
        return true;
    }
    int reports = 0;
};

class TvTextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new TvWindow(400, 300, "Editor", nullptr);
        editor = new TvTextEdit(10, 10, 300, 200, cmdEdited);
        window->AttachToEdges(editor, 0);
        field = window->AddEditField(10, 230, 200, 0, 0);
        Messager::Link(&listener, editor);
        window->OpenWindow();
        Drain();
    }
    void TearDown() override { ZafWindowManager::Instance()->CloseAll(); }
    void Type(const char* text) {
        keyboard::Type(text);
        Drain();
    }
    void Enter() {
        window->SetCurrent(editor);
        Drain();
    }
    void Leave() {
        window->SetCurrent(field);
        Drain();
    }

    Listener listener;
    TvWindow* window = nullptr;
    TvTextEdit* editor = nullptr;
    EditField* field = nullptr;
};

TEST_F(TvTextEditTest, ReportsAChangeWhenLeftOncePerVisit) {
    Enter();
    Type("hello");
    EXPECT_EQ(listener.reports, 0); // typing alone sends nothing
    Leave();
    EXPECT_EQ(listener.reports, 1);
    Enter();
    Leave();
    EXPECT_EQ(listener.reports, 1); // a visit without an edit
    Enter();
    Type("!");
    Leave();
    EXPECT_EQ(listener.reports, 2);
    EXPECT_STREQ(editor->Text(), "hello!");
}

// The change report comes while the focus moves on (the window is making another object
// current); a listener that closes the window then destroys the editor and the window in the
// middle of it. Nothing touches them afterwards: not Send, not the editor's flag, not the window's
// focus change (ASan saw all three).
TEST_F(TvTextEditTest, AListenerThatClosesTheWindowWhenTheTextChangedEndsTheReport) {
    ActingListener closer;
    ActingListener after;
    Messager::Link(editor, &closer);
    Messager::Link(editor, &after);
    closer.act = [this] { EXPECT_TRUE(window->CloseWindow()); };
    Enter();
    Type("bye");
    QTest::mouseClick(field->Peer(), Qt::LeftButton); // the user goes to the field
    Drain();
    EXPECT_EQ(listener.reports, 1);
    EXPECT_EQ(closer.told, 1);
    EXPECT_EQ(after.told, 0);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
}

// Another editor that begins editing takes the focus from a changed one, whose listener closes the
// window: the one beginning goes with the window and touches nothing of itself afterwards.
TEST_F(TvTextEditTest, BeginEditingSurvivesAListenerThatClosesTheWindow) {
    auto* other = new TvTextEdit(320, 10, 70, 200, cmdEdited);
    window->AttachToEdges(other, 0);
    ActingListener closer;
    Messager::Link(editor, &closer);
    closer.act = [this] { EXPECT_TRUE(window->CloseWindow()); };
    Enter();
    Type("changed");
    other->BeginEditing();
    EXPECT_EQ(closer.told, 1);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
}

// Taking a changed editor out of its window takes its focus first, and its listener closes the
// window: the window goes, and the editor, which had not left it yet, with it; Subtract touches
// neither afterwards.
TEST_F(TvTextEditTest, SubtractingAChangedEditorSurvivesAListenerThatClosesTheWindow) {
    ActingListener closer;
    Messager::Link(editor, &closer);
    closer.act = [this] { EXPECT_TRUE(window->CloseWindow()); };
    Enter();
    Type("changed");
    window->Subtract(editor);
    EXPECT_EQ(closer.told, 1);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
    EXPECT_EQ(closer.mListeners.Count(), 0); // the editor has gone
}

TEST_F(TvTextEditTest, BeginEditingTakesTheFocusAndClearsTheFlagSilently) {
    Enter();
    Type("x");
    Leave();
    ASSERT_TRUE(editor->Changed());
    const int before = listener.reports;
    editor->BeginEditing();
    Drain();
    EXPECT_FALSE(editor->Changed());
    EXPECT_EQ(listener.reports, before);
    EXPECT_EQ(window->Current(), editor);
}

} // namespace
