#include "ui/TvTextEdit.h"

#include "UiFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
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
        QTest::keyClicks(editor->Peer(), text);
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
