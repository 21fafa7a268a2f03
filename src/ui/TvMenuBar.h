#pragma once
// A window's menu bar: the kit's pull-down menu with a table of keyboard shortcuts, and the update
// that greys out and checks every entry by asking the focused object.
//
// Items (pull-down items, left to right) and their entries are built with AddItem and AddEntry.
// An entry's command is its button's value: a framework command above ZafLastKitCode, or one of
// the kit's edit events ZafEvCut, ZafEvCopy and ZafEvPaste, which are asked about as cmdCut,
// cmdCopy and cmdPaste. An entry given a shortcut letter also fills the shortcut table, which the
// window base reads for Ctrl with that letter; lower-case letters share the entries of their
// capitals.
//
// A window base takes the bar as its mMenuBar before OpenWindow, which adds the bar to the window;
// the window then owns and destroys it.

#include "platform/kit/ZafPullDownMenu.h"

#include <cstdint>

class MenuItemEnabler;

class TvMenuBar : public ZafPullDownMenu {
public:
    // The bar spans its window once it is added to it.
    TvMenuBar();
    ~TvMenuBar() override;

    // Appends a pull-down item titled text.
    ZafPullDownItem* AddItem(const char* text);
    // Appends an entry sending code to item; shortcut (a character, 0 for none) is shown beside
    // it as Ctrl+<letter> and entered in the shortcut table.
    ZafButton* AddEntry(ZafPullDownItem* item, const char* text, int32_t code,
                        int32_t shortcut = 0);
    void AddSeparator(ZafPullDownItem* item);
    // Sets the table entry for a character in 0 to 254 (lower-case letters go to their capitals);
    // other characters are ignored.
    void SetShortcut(int32_t character, int32_t code);

    // The command for Ctrl with character, 0 for none (and for characters outside 0 to 254).
    int32_t FindShortcut(int32_t character) const;
    // The pull-down item at index (0 for the first), null past the last or for another kind.
    ZafPullDownItem* GetMenuItem(int32_t index) const;
    // Asks enabler about every entry with a command and sets its disabled and selected flags;
    // nothing at all with a null enabler. Items after a child that is no pull-down item are left
    // alone.
    void UpdateMenuItems(MenuItemEnabler* enabler);

private:
    static int32_t Fold(int32_t character);

    int32_t mShortcuts[255] = {};
};
