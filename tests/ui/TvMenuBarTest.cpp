/*
 * Checks how a menu bar maps shortcut letters to commands and how it refreshes its entries from a
 * MenuItemEnabler. On an update the bar walks its items in order, asks the enabler about each
 * entry's command, and copies the two answers into the entry's disabled and selected flags. The
 * first tests use a bar on its own with a table-driven enabler; the last puts the bar in a window,
 * where the focused object decides what is enabled.
 */
#include "ui/TvMenuBar.h"

#include "UiFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"
#include "ui/EditField.h"
#include "ui/TvPopupMenu.h"
#include "ui/TvWindow.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <map>
#include <vector>

namespace {

constexpr int32_t cmdPlay = FourCC("Play");

// Answers from a table and notes what it was asked.
class TableEnabler : public MenuItemEnabler {
public:
    bool IsItemEnabled(int32_t code, bool* checkMark) override {
        // Noted before the lookup, so codes without an answer show up in asked too.
        asked.push_back(code);
        auto it = answers.find(code);
        // An unknown code is reported as disabled, and checkMark keeps whatever value the caller
        // gave it.
        if (it == answers.end())
            return false;
        *checkMark = it->second.second;
        return it->second.first;
    }
    std::map<int32_t, std::pair<bool, bool>> answers; // code -> (enabled, checked)
    std::vector<int32_t> asked;
};

TEST(TvMenuBarTest, ShortcutTableFoldsCaseAndIgnoresOutOfRange) {
    TvMenuBar bar;
    bar.SetShortcut('c', cmdCopy);
    bar.SetShortcut('P', cmdPlay);
    bar.SetShortcut(300, cmdClose); // ignored
    bar.SetShortcut(254, cmdClear);
    // Letters match in both cases: 'c' was registered, and both 0x63 ('c') and 0x43 ('C') find
    // cmdCopy. Codes with no entry give 0, as do negative ones and 300, whose registration was
    // ignored, while 254 is still inside the table.
    struct Case {
        int32_t character, command;
    } cases[] = {
        {0x63, cmdCopy}, {0x43, cmdCopy}, {'p', cmdPlay}, {'P', cmdPlay},  {'Q', 0},
        {255, 0},        {-3, 0},         {0, 0},         {254, cmdClear}, {300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.FindShortcut(c.character), c.command) << c.character;
    // AddEntry fills the table from its shortcut letter and shows it beside the entry.
    ZafButton* entry = bar.AddEntry(bar.AddItem("Go"), "Play", cmdPlay, 'l');
    // The entry was registered with a lower-case 'l' but is found by 'L', and its label shows the
    // capital letter after a tab.
    EXPECT_EQ(bar.FindShortcut('L'), cmdPlay);
    EXPECT_STREQ(entry->Text(), "Play\tCtrl+L");
    EXPECT_EQ(entry->Value(), cmdPlay);
}

class TvMenuBarUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit = bar.AddItem("Edit");
        copy = bar.AddEntry(edit, "Copy", ZafEvCopy);
        bar.AddSeparator(edit);
        cut = bar.AddEntry(edit, "Cut", ZafEvCut);
        // An entry with code 0 has no command. Both flags are set by hand so that an update that
        // wrote to it would be noticed.
        zero = bar.AddEntry(edit, "Nothing", 0);
        zero->SetDisabled(true);
        zero->SetSelected(true);
        go = bar.AddItem("Go");
        play = bar.AddEntry(go, "Play", cmdPlay);
    }
    TvMenuBar bar;
    ZafPullDownItem* edit = nullptr;
    ZafPullDownItem* go = nullptr;
    ZafButton *copy = nullptr, *cut = nullptr, *zero = nullptr, *play = nullptr;
};

TEST_F(TvMenuBarUpdateTest, EntriesTakeTheEnablersAnswers) {
    TableEnabler enabler;
    // Cut is left out of the table on purpose, so that the enabler's refusal of unknown codes is
    // what disables it.
    enabler.answers[cmdCopy] = {true, false};
    enabler.answers[cmdPlay] = {true, true};
    bar.UpdateMenuItems(&enabler);
    // The kit's edit events are asked about as the framework's commands; 0 is not asked.
    EXPECT_EQ(enabler.asked, (std::vector<int32_t>{cmdCopy, cmdCut, cmdPlay}));
    EXPECT_FALSE(copy->Disabled());
    EXPECT_FALSE(copy->Selected());
    EXPECT_TRUE(cut->Disabled()); // nobody answered for it
    EXPECT_FALSE(play->Disabled());
    EXPECT_TRUE(play->Selected());
    // The entry without a command kept its flags.
    EXPECT_TRUE(zero->Disabled());
    EXPECT_TRUE(zero->Selected());
    // No enabler: nothing changes.
    bar.UpdateMenuItems(nullptr);
    EXPECT_FALSE(play->Disabled());
    EXPECT_TRUE(play->Selected());
}

TEST_F(TvMenuBarUpdateTest, UpdateStopsAtAChildThatIsNoItem) {
    EXPECT_EQ(bar.GetMenuItem(0), edit);
    EXPECT_EQ(bar.GetMenuItem(1), go);
    EXPECT_EQ(bar.GetMenuItem(2), nullptr);
    EXPECT_EQ(bar.GetMenuItem(-1), nullptr);
    TvMenuBar other;
    // A plain object takes the first child position, ahead of the menu item added next.
    other.Add(new ZafWindowObject(0, 0, 10, 10));
    ZafButton* late = other.AddEntry(other.AddItem("Late"), "Play", cmdPlay);
    // The item "Late" exists but sits behind the plain object. Index 0 gives null, and the update
    // stops there too, so it never gets to that item.
    EXPECT_EQ(other.GetMenuItem(0), nullptr);
    TableEnabler enabler;
    // This answer would disable the entry if it were asked for, so the entry staying enabled
    // proves that it was not reached.
    enabler.answers[cmdPlay] = {false, false};
    other.UpdateMenuItems(&enabler);
    EXPECT_TRUE(enabler.asked.empty());
    EXPECT_FALSE(late->Disabled());
}

TEST(TvMenuBarWindowTest, EntriesFollowTheFocusedField) {
    auto* window = new TvWindow(300, 200, "Menus", nullptr);
    auto* bar = new TvMenuBar;
    ZafPullDownItem* edit = bar->AddItem("Edit");
    ZafButton* copy = bar->AddEntry(edit, "Copy", ZafEvCopy, 'C');
    ZafButton* play = bar->AddEntry(edit, "Play", cmdPlay, 'P');
    ZafButton* close = bar->AddEntry(edit, "Close", cmdClose);
    // Starts disabled, so finding it enabled later shows that the focused field's answer was
    // applied.
    copy->SetDisabled(true);
    window->SetMenuBar(bar);
    EditField* field = window->AddEditField(10, 40, 200, 0, 0);
    static const char* const entries[] = {"a", "b", nullptr};
    auto* popup = new TvPopupMenu(10, 80, 100, 0, entries);
    window->AttachToEdges(popup, 0);
    window->OpenWindow();
    // Moving the focus to the field is enough to refresh the entries; the test requests no update
    // itself at this point.
    window->SetCurrent(field);
    Drain();
    EXPECT_FALSE(copy->Disabled());
    EXPECT_FALSE(copy->Selected());
    // Nothing in this window answers for cmdPlay, whereas Copy is enabled by the field and Close
    // remains available.
    EXPECT_TRUE(play->Disabled());
    EXPECT_FALSE(close->Disabled());
    // The popup is no enabler: the update leaves the entries as they were.
    window->SetCurrent(popup);
    Drain();
    // Asks for an update explicitly, so that Copy staying enabled cannot be put down to no update
    // having run.
    window->RequestMenuUpdate();
    EXPECT_FALSE(copy->Disabled());
    // The bar sits in the window, as a child of its kit window.
    EXPECT_EQ(bar->Parent(), window);
    ZafWindowManager::Instance()->CloseAll();
}

} // namespace
