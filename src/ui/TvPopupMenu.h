#pragma once
// A drop-down choice list that tells its listeners (Messager) each time the user picks an entry:
// mChoiceCode is sent with a null data pointer once both halves of the gesture have come, in
// either order: the list closing, and an entry becoming current while a list is open.
//
// Opening and closing the list without a pick reports nothing but is remembered, so the next time
// the changed flag is set to true, whatever the cause, that change is reported. A change made with
// the list closed and nothing remembered reports nothing. Programmatic selection (SelectText,
// SelectEntry) never reports.
//
// Entries are counted from 1 here; SelectEntry(0) or less selects the first, a number past the
// last selects nothing.

#include "platform/kit/ZafComboBox.h"
#include "ui/Messager.h"

#include <cstdint>

class CUtilStr;

class TvPopupMenu : public ZafComboBox, public Messager {
public:
    // choiceCode 0 sends nothing. entries (may be null) is a null-terminated list of texts.
    TvPopupMenu(int32_t left, int32_t top, int32_t width, int32_t choiceCode,
                const char* const* entries = nullptr);
    ~TvPopupMenu() override;

    // Selects the first entry equal to text (case-sensitive) and returns true; with none, selects
    // the first entry and returns false. A null text selects nothing and returns false.
    virtual bool SelectText(CUtilStr* text);
    // The current text into out (wiped first); nothing for a null out.
    virtual void GetText(CUtilStr* out);
    void SelectEntry(int32_t number);

    bool SetChanged(bool changed) override;
    ZafEventType Event(const ZafEventStruct& event) override;

protected:
    int32_t mChoiceCode;
    bool mListClosed = false;
    bool mPickSeen = false;
};

// A choice among the system's font families, the application's font selected at first.
class FontPopupMenu : public TvPopupMenu {
public:
    FontPopupMenu(int32_t left, int32_t top, int32_t width, int32_t choiceCode);
};
