#include "ui/ActiveEditField.h"
#include "UiFixture.h"
#include "platform/win32/Clock.h"
#include "support/Keyboard.h"
#include "threads/TvThread.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"

#include <QLineEdit>
#include <QTest>

namespace {

class Listener : public Messager {
public:
    bool HandleMessage(int32_t code, void*) override {
        reports += code == FourCC("chng") ? 1 : 0;
        return true;
    }
    int reports = 0;
};

class ActiveEditFieldTest : public UiTest {
protected:
    void SetUp() override {
        win32::testing::SetClock(0);
        window = new TvWindow(300, 100, "W", nullptr);
        field = new ActiveEditField(10, 10, 100, 100, 500, FourCC("chng"), false);
        window->AttachToEdges(field, 0);
        window->OpenWindow();
        Messager::Link(field, &listener);
        Drain();
    }
    void TearDown() override {
        UiTest::TearDown();
        win32::testing::UseRealClock();
    }
    // One scheduler pass at time t.
    void PassAt(uint32_t t) {
        win32::testing::SetClock(t);
        RunDueThreads();
    }
    // What the user types reaches the field through the kit's queue.
    void Type(const char* text) {
        keyboard::Type(text);
        Drain();
    }

    TvWindow* window = nullptr;
    ActiveEditField* field = nullptr;
    Listener listener;
};

// The typing example: delay 500, period 100, 'a' at 0 and 'b' at 300.
TEST_F(ActiveEditFieldTest, ReportsOnceAfterTheTextStayedTheSameForTheDelay) {
    PassAt(0);
    Type("a");
    struct Step {
        uint32_t time;
        const char* typeBefore;
        int reports;
    };
    const Step steps[] = {{100, nullptr, 0}, {200, nullptr, 0}, {300, "b", 0},
                          {400, nullptr, 0}, {700, nullptr, 0}, {799, nullptr, 0},
                          {800, nullptr, 1}, {900, nullptr, 1}, {1500, nullptr, 1}};
    for (const Step& s : steps) {
        if (s.typeBefore != nullptr) {
            Type(s.typeBefore);
        }
        PassAt(s.time);
        EXPECT_EQ(listener.reports, s.reports) << "at " << s.time;
    }
    EXPECT_STREQ(field->Text(), "ab");
}

TEST_F(ActiveEditFieldTest, TextSetByTheProgramReportsNothingAndCancelsAPendingReport) {
    PassAt(0);
    window->SetFieldText(0, "ignored"); // no such control
    field->SetText("initial");
    PassAt(100);
    PassAt(1000);
    EXPECT_EQ(listener.reports, 0);

    Type("x");
    PassAt(1100);
    EXPECT_TRUE(field->ReportPending());
    CUtilStr text("program");
    field->SetText(&text);
    EXPECT_FALSE(field->ReportPending());
    PassAt(2000);
    EXPECT_EQ(listener.reports, 0);
}

TEST_F(ActiveEditFieldTest, ReportsAcrossTheClockWraps) {
    int expected = 0;
    for (uint32_t start : {0x7FFFFF00u, 0x80010000u, 0xFFFFFF00u}) {
        PassAt(start);
        Type("z");
        PassAt(start + 100); // sees the change; due 500 later
        PassAt(start + 300);
        EXPECT_EQ(listener.reports, expected) << std::hex << start;
        PassAt(start + 600);
        EXPECT_EQ(listener.reports, ++expected) << std::hex << start;
        PassAt(start + 5000); // idle: nothing more
        EXPECT_EQ(listener.reports, expected) << std::hex << start;
    }
}

TEST_F(ActiveEditFieldTest, DelayZeroReportsInTheStepThatSeesTheChange) {
    auto* quick = new ActiveEditField(10, 40, 100, 100, 0, FourCC("chng"), true);
    window->AttachToEdges(quick, 0);
    Messager::Link(quick, &listener);
    quick->SetFocus(true);
    PassAt(5000);
    keyboard::Type("q");
    Drain();
    PassAt(5100);
    EXPECT_EQ(listener.reports, 1);
}

// A listener that closes the window while the report is sent destroys the field in the middle of
// Send: the listeners after it are not told and nothing touches the field again (ASan saw Send
// read the destroyed field's list, and the menu update after it).
TEST_F(ActiveEditFieldTest, AListenerThatClosesTheWindowEndsTheReport) {
    auto* reporting = new ActiveEditField(10, 40, 100, 100, 0, FourCC("chng"), true);
    window->AttachToEdges(reporting, 0);
    ActingListener closer;
    ActingListener after;
    Messager::Link(reporting, &closer);
    Messager::Link(reporting, &after);
    closer.act = [this] { EXPECT_TRUE(window->CloseWindow()); };
    reporting->SetFocus(true);
    PassAt(5000);
    keyboard::Type("q");
    Drain();
    PassAt(5100);
    EXPECT_EQ(closer.told, 1);
    EXPECT_EQ(after.told, 0);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
    EXPECT_EQ(after.mListeners.Count(), 0);
    PassAt(5200); // the field's thread has gone with it
    EXPECT_EQ(closer.told, 1);
}

} // namespace
