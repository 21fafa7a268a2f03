/*
 * Drives a combo box inside a real window and checks what its list and its selection report back.
 * RecordingCombo overrides SetChanged and Event to append to one shared log before passing the
 * call on to ZafComboBox, so the order of the two kinds of report can be compared. The fixture
 * builds a new window and combo for each test. Kit events are queued, so the tests call Deliver
 * after an action and before they read the log.
 */
#include "platform/kit/ZafComboBox.h"

#include "KitFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Notes each kit event it handles and each setting of its changed flag, in order.
class RecordingCombo : public ZafComboBox {
public:
    RecordingCombo() : ZafComboBox(10, 10, 120, DefaultHeight()) {
        for (const char* text : {"Red", "Green", "Blue"})
            AddEntry(text);
    }
    bool SetChanged(bool changed) override {
        // The suffix records whether the list was still open at the time of the call; it is taken
        // before the base class runs, so that call cannot alter it.
        log.push_back(std::string("changed:") + (changed ? "1" : "0") +
                      (DropDownOpen() ? " open" : " shut"));
        return ZafComboBox::SetChanged(changed);
    }
    ZafEventType Event(const ZafEventStruct& event) override {
        if (event.type == ZafEvListOpened)
            log.push_back("opened");
        else if (event.type == ZafEvListClosed)
            log.push_back("closed");
        return ZafComboBox::Event(event);
    }
    std::vector<std::string> log;
};

class ZafComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new ZafWindow(0, 0, 300, 200);
        combo = new RecordingCombo;
        window->Add(combo);
        ZafWindowManager::Instance()->Add(window);
        Deliver();
        // Adding the window queues events of its own; they are delivered and dropped here so that
        // a test's log starts with its own actions.
        combo->log.clear();
    }
    void TearDown() override { ZafWindowManager::Instance()->CloseAll(); }

    ZafWindow* window = nullptr;
    RecordingCombo* combo = nullptr;
};

TEST_F(ZafComboBoxTest, EntriesAndProgramSelection) {
    EXPECT_EQ(combo->EntryCount(), 3);
    EXPECT_STREQ(combo->EntryText(2), "Blue");
    EXPECT_EQ(combo->EntryText(3), nullptr);
    EXPECT_EQ(combo->EntryText(-1), nullptr);
    combo->SelectEntry(2);
    EXPECT_STREQ(combo->Text(), "Blue");
    combo->SelectEntry(7); // out of range: nothing changes
    combo->SelectEntry(-1);
    EXPECT_EQ(combo->CurrentEntry(), 2);
    Deliver();
    // The program's selection is no user pick.
    EXPECT_TRUE(combo->log.empty());
    EXPECT_FALSE(combo->Changed());
}

TEST_F(ZafComboBoxTest, PickFromTheListReportsOpenCloseAndChange) {
    combo->ShowDropDown(true);
    Deliver();
    EXPECT_TRUE(combo->DropDownOpen());
    QAbstractItemView* view = static_cast<QComboBox*>(combo->Peer())->view();
    ASSERT_TRUE(view->isVisible());
    // Row 1 is "Green", the second entry. visualRect gives viewport coordinates, which is why the
    // click goes to the viewport and not to the view.
    const QRect item = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    Deliver();
    EXPECT_FALSE(combo->DropDownOpen());
    EXPECT_STREQ(combo->Text(), "Green");
    EXPECT_TRUE(combo->Changed());
    // Both halves came, once each; the order is the kit's.
    ASSERT_EQ(combo->log.size(), 3u) << combo->log.back();
    EXPECT_EQ(combo->log[0], "opened");
    const bool closedFirst = combo->log[1] == "closed";
    // Only the start of the entry is compared, so "changed:1 open" and "changed:1 shut" both pass.
    EXPECT_EQ(combo->log[closedFirst ? 2 : 1].rfind("changed:1", 0), 0u);
}

TEST_F(ZafComboBoxTest, OpeningAndClosingWithoutPickChangesNothing) {
    combo->ShowDropDown(true);
    Deliver();
    combo->ShowDropDown(false);
    Deliver();
    EXPECT_EQ(combo->log, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(combo->Changed());
}

} // namespace
