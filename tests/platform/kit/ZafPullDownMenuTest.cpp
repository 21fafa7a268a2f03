/*
 * Follows a menu entry from its Qt action to the window that receives its command. Triggering an
 * action queues the button's value as an event, and Deliver carries it to CommandWindow, which
 * logs it before the normal handling. In the other direction, flags set on the buttons reach the
 * Qt actions through SyncEntries.
 */
#include "platform/kit/ZafButton.h"

#include "KitFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafPullDownMenu.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <vector>

namespace {

// Notes the command events that reach it.
class CommandWindow : public ZafWindow {
public:
    CommandWindow() : ZafWindow(0, 0, 300, 200) {}
    ZafEventType Event(const ZafEventStruct& event) override {
        // Copy is a code of the kit, so it is let through by name; the rest of the kit's own
        // traffic stays out of the log.
        if (event.type > ZafLastKitCode || event.type == ZafEvCopy)
            commands.push_back(event.type);
        return ZafWindow::Event(event);
    }
    std::vector<ZafEventType> commands;
};

ZafButton* Entry(ZafEventType value, const char* text) {
    auto* button = new ZafButton(0, 0, 0, 0, text);
    button->SetValue(value);
    button->SetSendWhenSelected(true);
    return button;
}

TEST(ZafPullDownMenuTest, EntriesQueueTheirValueToTheWindowAndShowTheirFlags) {
    auto* window = new CommandWindow;
    auto* bar = new ZafPullDownMenu(300);
    auto* item = new ZafPullDownItem("Edit");
    ZafButton* copy = Entry(ZafEvCopy, "Copy");
    ZafButton* play = Entry(0x506C6179, "Play");
    item->AddEntry(copy);
    item->AddEntry(new ZafWindowObject(0, 0, 0, 0)); // a separator
    item->AddEntry(play);
    bar->Add(item);
    window->Add(bar);
    ZafWindowManager::Instance()->Add(window);
    Deliver();

    EXPECT_EQ(bar->ChildCount(), 1);
    // The bar spans its window, and follows it when it grows.
    EXPECT_EQ(bar->Region().Width(), window->Region().Width());
    ZafRegionStruct wider = window->Region();
    // Moves only the right edge, so the width grows from 300 to 420.
    wider.right += 120;
    window->SetRegion(wider);
    Deliver();
    EXPECT_EQ(bar->Region().Width(), 420);
    EXPECT_EQ(item->EntryCount(), 3);
    EXPECT_STREQ(item->Text(), "Edit");
    const QList<QAction*> actions = item->Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());

    // Triggered in the reverse of menu order, so the log shows that commands arrive in the order
    // they were triggered.
    actions[2]->trigger();
    actions[0]->trigger();
    Deliver();
    EXPECT_EQ(window->commands, (std::vector<ZafEventType>{0x506C6179, ZafEvCopy}));

    // A disabled entry sends nothing; the flags show when the menu opens.
    play->SetDisabled(true);
    copy->SetSelected(true);
    // Called directly, in place of opening the menu, to bring the flags to the actions.
    item->SyncEntries();
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[0]->isChecked());
    window->commands.clear();
    // Qt ignores trigger on a disabled action, so no event is queued.
    actions[2]->trigger();
    Deliver();
    EXPECT_TRUE(window->commands.empty());
    ZafWindowManager::Instance()->CloseAll();
}

} // namespace
