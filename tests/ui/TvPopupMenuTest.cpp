/*
 * Tests a popup menu's selection by text and by number, and when it reports a user's pick to its
 * listeners. A pick arrives as two events in either order, the list closing and the changed flag
 * being set; the popup remembers the first in a flag and reports once when the second comes.
 * Selections made by the program are not reported. The fixture opens a popup with three colours in
 * a window and counts the reports, and the last fixture test destroys that window from within a
 * report.
 */
#include "ui/TvPopupMenu.h"

#include "UiFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"
#include "util/CUtilStr.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace {

constexpr int32_t cmdPicked = FourCC("Pick");

class Listener : public Messager {
public:
    bool HandleMessage(int32_t code, void* data) override {
        // Only reports that carry no data are counted, so a pick sent with data would fail the
        // count checks.
        if (code == cmdPicked && data == nullptr)
            ++reports;
        return true;
    }
    int reports = 0;
};

// Shows the pick flags to the tests.
class Popup : public TvPopupMenu {
public:
    Popup(int32_t code, const char* const* entries) : TvPopupMenu(10, 10, 120, code, entries) {}
    bool ListClosed() const { return mListClosed; }
    bool PickSeen() const { return mPickSeen; }
};

// The null pointer ends the list; no count is passed to the popup.
const char* const colours[] = {"Red", "Green", "Blue", nullptr};

class TvPopupMenuTest : public ::testing::Test {
protected:
    void Open(int32_t code) {
        window = new ZafWindow(0, 0, 300, 200);
        popup = new Popup(code, colours);
        window->Add(popup);
        ZafWindowManager::Instance()->Add(window);
        Messager::Link(&listener, popup);
        Drain();
    }
    // Runs before the fixture's members are destroyed, so the popup is gone before the listener it
    // is linked with.
    void TearDown() override { ZafWindowManager::Instance()->CloseAll(); }
    // Opens the list and clicks its entry at index.
    void PickWithTheMouse(int index) {
        // The list has to be on screen before its entry's position is read, hence the Drain that
        // follows.
        popup->ShowDropDown(true);
        Drain();
        QAbstractItemView* view = static_cast<QComboBox*>(popup->Peer())->view();
        const QRect item = view->visualRect(view->model()->index(index, 0));
        // The rectangle is in viewport coordinates, so the click goes to the viewport. A listener
        // may destroy the popup during this click, which is why nothing after it uses popup or
        // view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        Drain();
    }
    CUtilStr Current() {
        // The initial text shows that GetText replaces the contents; if it wrote nothing, "stale"
        // would fail the comparison.
        CUtilStr text("stale");
        popup->GetText(&text);
        return text;
    }

    Listener listener;
    ZafWindow* window = nullptr;
    Popup* popup = nullptr;
};

TEST_F(TvPopupMenuTest, SelectTextMatchesExactly) {
    Open(cmdPicked);
    struct Case {
        const char* text;
        bool found;
        const char* selected;
    } cases[] = {
        {"Blue", true, "Blue"}, {"blue", false, "Red"},   {"Green", true, "Green"},
        {"Gree", false, "Red"}, {"Greens", false, "Red"}, {"", false, "Red"},
    };
    for (const Case& c : cases) {
        // Starts each case on Green, so a failed search is seen to move the selection to the first
        // entry: "blue" differs from "Blue" in case, is not found, and leaves Red selected.
        popup->SelectEntry(2);
        CUtilStr text(c.text);
        EXPECT_EQ(popup->SelectText(&text), c.found) << c.text;
        EXPECT_STREQ(Current().GetCStr(), c.selected) << c.text;
    }
    // Blue is selected first because a null text, unlike an unmatched one, must leave the
    // selection alone.
    popup->SelectEntry(3);
    EXPECT_FALSE(popup->SelectText(nullptr));
    EXPECT_STREQ(Current().GetCStr(), "Blue");
    popup->GetText(nullptr); // ignored
    Drain();
    EXPECT_EQ(listener.reports, 0); // the program's choices are no picks
}

TEST_F(TvPopupMenuTest, SelectEntryCountsFromOne) {
    Open(cmdPicked);
    struct Case {
        int32_t number;
        const char* selected;
    } cases[] = {{2, "Green"}, {0, "Red"}, {3, "Blue"}, {4, "Blue"}, {-5, "Red"}, {99, "Red"}};
    // Numbers start at 1, so 2 gives Green and 3 gives Blue. Outside the range, 0, -5 and 99 give
    // Red, while 4 gives Blue.
    for (const Case& c : cases) {
        popup->SelectEntry(c.number);
        EXPECT_STREQ(Current().GetCStr(), c.selected) << c.number;
    }
}

TEST_F(TvPopupMenuTest, SelectEntryKeepsTheBoxDisabled) {
    Open(cmdPicked);
    popup->SetDisabled(true);
    // A disabled box still accepts the program's selection and must come out of it disabled.
    popup->SelectEntry(3);
    EXPECT_STREQ(Current().GetCStr(), "Blue");
    EXPECT_TRUE(popup->Disabled());
    // Disabled through its window: the box takes the window's state as its own.
    popup->SetDisabled(false);
    window->SetDisabled(true);
    popup->SelectEntry(2);
    EXPECT_STREQ(Current().GetCStr(), "Green");
    EXPECT_TRUE(popup->Disabled());
    window->SetDisabled(false);
}

TEST_F(TvPopupMenuTest, AMousePickReportsOnce) {
    Open(cmdPicked);
    // The index counts from 0, as the list's model does, so 1 is Green here while SelectEntry
    // would call it 2.
    PickWithTheMouse(1);
    EXPECT_EQ(listener.reports, 1);
    EXPECT_STREQ(Current().GetCStr(), "Green");
    // Both flags are cleared once the pick is reported, so the second pick starts afresh and adds
    // exactly one report.
    EXPECT_FALSE(popup->ListClosed());
    EXPECT_FALSE(popup->PickSeen());
    PickWithTheMouse(2);
    EXPECT_EQ(listener.reports, 2);
}

TEST_F(TvPopupMenuTest, ListClosedWithoutPickReportsTheNextChangeOnly) {
    Open(cmdPicked);
    popup->ShowDropDown(true);
    Drain();
    popup->ShowDropDown(false);
    Drain();
    EXPECT_EQ(listener.reports, 0);
    EXPECT_TRUE(popup->ListClosed());
    // The closed list is still remembered, so this change completes the pair and is reported.
    popup->SetChanged(true);
    EXPECT_EQ(listener.reports, 1);
    // The report used up the remembered close, so another change without a new list closing
    // reports nothing.
    popup->SetChanged(true);
    popup->SetChanged(false);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(TvPopupMenuTest, WithoutAChoiceCodeTheFlagsStillMove) {
    // With code 0 there is no command to send, yet the popup still keeps track of the list
    // closing.
    Open(0);
    popup->ShowDropDown(true);
    Drain();
    popup->ShowDropDown(false);
    Drain();
    EXPECT_TRUE(popup->ListClosed());
    PickWithTheMouse(2);
    EXPECT_EQ(listener.reports, 0);
}

// A listener that closes the window when the pick is reported destroys the menu inside its own
// handling: from the list-closed event (the pick came first) and from the changed flag (the list
// closed first). Nothing touches the menu afterwards (ASan saw Send read its list, and the
// combo box's handling run on it).
TEST_F(TvPopupMenuTest, AListenerThatClosesTheWindowOnAPickEndsTheReport) {
    enum class Order { PickThenClose, CloseThenPick, Mouse };
    for (Order order : {Order::PickThenClose, Order::CloseThenPick, Order::Mouse}) {
        Open(cmdPicked);
        // Both listeners are new in each round, so the expected counts do not add up across the
        // three orders.
        ActingListener closer;
        ActingListener after;
        Messager::Link(popup, &closer);
        Messager::Link(popup, &after);
        // Destroys the window and the popup in it while the popup is still in the middle of
        // sending its report.
        closer.act = [this] { CloseThroughManager(window); };
        if (order == Order::Mouse) {
            PickWithTheMouse(2);
        } else {
            popup->ShowDropDown(true);
            Drain();
            if (order == Order::PickThenClose)
                popup->SetChanged(true);
            // In the PickThenClose order this call sends the report and the popup does not outlive
            // it. In the CloseThenPick order it only sets the flag, so the popup is still there
            // for SetChanged below.
            popup->ShowDropDown(false);
            Drain();
            if (order == Order::CloseThenPick)
                popup->SetChanged(true);
        }
        EXPECT_EQ(closer.told, 1) << int(order);
        // Linked after closer, so it is next in line when the popup is destroyed; sending must
        // stop there.
        EXPECT_EQ(after.told, 0) << int(order);
        EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0) << int(order);
        // The fixture's listener outlives each popup, so a link left in its list would point to a
        // destroyed object.
        EXPECT_EQ(listener.mListeners.Count(), 0) << int(order);
        // Handles events still queued from this round before the next one opens a new window.
        Drain();
    }
}

TEST(FontPopupMenuTest, ListsTheSystemFontsWithTheApplicationsSelected) {
    // Needs no window: the menu fills its entries and chooses the current font while it is being
    // constructed.
    FontPopupMenu fonts(0, 0, 200, 0);
    ASSERT_GT(fonts.EntryCount(), 0);
    CUtilStr current;
    fonts.GetText(&current);
    EXPECT_GT(current.Length(), 0u);
}

} // namespace
