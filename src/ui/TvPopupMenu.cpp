/*
 * Reports a pick from a drop-down list by joining two signals that come separately: SetChanged
 * feeds in the pick and Event feeds in the closing of the list. Both go through pickstate::Advance
 * with the same two flags, and whichever call completes the pair sends the choice code. The
 * selection methods translate between numbers from 1 and the kit's indexes from 0.
 */
#include "ui/TvPopupMenu.h"

#include "platform/kit/ZafFonts.h"
#include "ui/PickState.h"
#include "util/CUtilStr.h"

TvPopupMenu::TvPopupMenu(int32_t left, int32_t top, int32_t width, int32_t choiceCode,
                         const char* const* entries)
    : ZafComboBox(left, top, width, ZafComboBox::DefaultHeight()), mChoiceCode(choiceCode) {
    for (; entries != nullptr && *entries != nullptr; ++entries)
        AddEntry(*entries);
}

TvPopupMenu::~TvPopupMenu() = default;

void TvPopupMenu::GetText(CUtilStr* out) {
    if (out == nullptr)
        return;
    out->Wipe();
    out->Append(Text());
}

bool TvPopupMenu::SelectText(CUtilStr* text) {
    if (text == nullptr)
        return false;
    // Holds the number counted from 1, so 0 can mean no match and also keeps the loop going; a
    // match at index 2 gives 3.
    int32_t found = 0;
    for (int32_t i = 0; i < EntryCount() && found == 0; ++i) {
        if (text->Compare(EntryText(i), true) == 0)
            found = i + 1;
    }
    SelectEntry(found != 0 ? found : 1);
    return found != 0;
}

void TvPopupMenu::SelectEntry(int32_t number) {
    // Number 3 becomes index 2, while 1, 0 and negatives become 0. In an empty list even index 0
    // fails the next test, so nothing is selected.
    const int32_t index = number > 1 ? number - 1 : 0;
    if (index >= EntryCount())
        return;
    bool disabled = Disabled();
    for (ZafWindowObject* p = Parent(); !disabled && p != nullptr; p = p->Parent())
        disabled = p->Disabled();
    SetAutomaticUpdate(false);
    SetDisabled(false);
    // Qualified because the unqualified name would call this method again and take the index as a
    // number from 1.
    ZafComboBox::SelectEntry(index);
    SetDisabled(disabled);
    SetAutomaticUpdate(true);
}

bool TvPopupMenu::SetChanged(bool changed) {
    ZafComboBox::SetChanged(changed);
    // With a choice code of 0 no pick reaches the shared flags.
    if (mChoiceCode != 0 && changed) {
        const auto event =
            DropDownOpen() ? pickstate::Event::PickWhileOpen : pickstate::Event::PickWhileShut;
        // A listener may close the window and this menu with it; only locals follow.
        if (pickstate::Advance(mListClosed, mPickSeen, event))
            Send(mChoiceCode, nullptr);
    }
    return changed;
}

ZafEventType TvPopupMenu::Event(const ZafEventStruct& event) {
    if (LogicalEvent(event) == ZafEvListClosed &&
        pickstate::Advance(mListClosed, mPickSeen, pickstate::Event::ListClosed)) {
        // A listener may close the window: a menu that has gone has no list left to close.
        const Messager::Watch alive(this);
        Send(mChoiceCode, nullptr);
        if (!alive.Alive())
            return ZafEvListClosed;
    }
    return ZafComboBox::Event(event);
}

FontPopupMenu::FontPopupMenu(int32_t left, int32_t top, int32_t width, int32_t choiceCode)
    : TvPopupMenu(left, top, width, choiceCode) {
    for (const std::string& family : ZafFontFamilies())
        AddEntry(family.c_str());
    // If the default family is not in the list, SelectText falls back to the first entry.
    CUtilStr current(ZafDefaultFontFamily().c_str());
    SelectText(&current);
}
