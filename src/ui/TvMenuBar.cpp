/*
 * Builds the kit's item and entry objects for a menu bar and keeps a table from character to
 * command beside them. AddEntry fills both in one call, FindShortcut reads the table back, and
 * UpdateMenuItems walks the same items by index and puts the enabler's answers into the buttons'
 * flags. Fold runs on writing and on reading, so both use the same slot.
 */
#include "ui/TvMenuBar.h"

#include "platform/kit/ZafButton.h"
#include "ui/Commands.h"
#include "ui/MenuItemEnabler.h"

#include <string>

TvMenuBar::TvMenuBar() : ZafPullDownMenu(400) {}

TvMenuBar::~TvMenuBar() = default;

ZafPullDownItem* TvMenuBar::AddItem(const char* text) {
    auto* item = new ZafPullDownItem(text);
    Add(item);
    return item;
}

ZafButton* TvMenuBar::AddEntry(ZafPullDownItem* item, const char* text, int32_t code,
                               int32_t shortcut) {
    if (item == nullptr)
        return nullptr;
    std::string label = text != nullptr ? text : "";
    const int32_t key = Fold(shortcut);
    // Space and control characters get neither a label suffix nor a slot. For 'c' (0x63) key is
    // 0x43, the label gains a tab and Ctrl+C, and slot 0x43 holds code.
    if (shortcut > 0 && key >= 0x21 && key <= 0x7E) {
        label += "\tCtrl+";
        label += static_cast<char>(key);
        SetShortcut(key, code);
    }
    auto* button = new ZafButton(0, 0, 0, 0, label.c_str());
    button->SetValue(code);
    button->SetSendWhenSelected(code != 0);
    item->AddEntry(button);
    return button;
}

void TvMenuBar::AddSeparator(ZafPullDownItem* item) {
    // Not a button, so the cast in UpdateMenuItems gives null and the separator is passed over.
    if (item != nullptr)
        item->AddEntry(new ZafWindowObject(0, 0, 0, 0));
}

int32_t TvMenuBar::Fold(int32_t character) {
    return character >= 0x61 && character <= 0x7A ? character - 32 : character;
}

void TvMenuBar::SetShortcut(int32_t character, int32_t code) {
    // The table has 255 slots and Fold never raises a character, so an index that passes here
    // stays inside. Setting a letter again replaces its earlier command.
    if (character < 0 || character > 254)
        return;
    mShortcuts[Fold(character)] = code;
}

int32_t TvMenuBar::FindShortcut(int32_t character) const {
    if (character < 0 || character > 254)
        return 0;
    return mShortcuts[Fold(character)];
}

ZafPullDownItem* TvMenuBar::GetMenuItem(int32_t index) const {
    return dynamic_cast<ZafPullDownItem*>(Child(index));
}

void TvMenuBar::UpdateMenuItems(MenuItemEnabler* enabler) {
    if (enabler == nullptr)
        return;
    for (int32_t i = 0;; ++i) {
        ZafPullDownItem* item = GetMenuItem(i);
        if (item == nullptr)
            break;
        for (int32_t e = 0; e < item->EntryCount(); ++e) {
            auto* button = dynamic_cast<ZafButton*>(item->Entry(e));
            if (button == nullptr)
                continue;
            int32_t code = button->Value();
            // Only the local code is translated; the button keeps the kit's event as its value.
            if (code == ZafEvCopy)
                code = cmdCopy;
            else if (code == ZafEvPaste)
                code = cmdPaste;
            else if (code == ZafEvCut)
                code = cmdCut;
            if (code == 0)
                continue;
            // Starts false for each entry, so one the enabler does not mark ends up unchecked.
            bool check = false;
            const bool enabled = enabler->IsItemEnabled(code, &check);
            button->SetDisabled(!enabled);
            button->SetSelected(check);
        }
        item->SyncEntries();
    }
}
