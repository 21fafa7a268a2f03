#pragma once
// The kit's combo box: a one-line choice among list entries, with a drop-down list.
//
// Entries are texts counted from 0 in the kit (the framework counts its own way on top). The
// current entry is the one the box shows; Text reads its text back from the peer. SelectEntry makes
// an entry current from the program and reports nothing; when the user makes an entry current (from
// the drop-down list or with the keys) the box calls SetChanged(true) from its event handling.
//
// The drop-down list: opening it queues ZafEvListOpened, closing it ZafEvListClosed; the usual
// handling of those events keeps DropDownOpen, so that a subclass looking at it from its handler
// sees the list as the kit does at that moment. Which of "list closed" and "entry picked" the kit
// delivers first is not fixed; a subclass that waits for both must accept either order.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

// Queued when the user has made an entry current; the usual handling calls SetChanged(true).
constexpr ZafEventType ZafEvEntryPicked = -3520;

class ZafComboBox : public ZafWindowObject {
public:
    ZafComboBox(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafComboBox() override;

    // The platform's height of a one-line box.
    static int32_t DefaultHeight();

    void AddEntry(const char* text);
    int32_t EntryCount() const { return static_cast<int32_t>(mEntries.size()); }
    // The entry's text, null out of range.
    const char* EntryText(int32_t index) const;
    // Makes the entry current (selected); an index out of range changes nothing.
    void SelectEntry(int32_t index);
    // The current entry, -1 when there is none.
    int32_t CurrentEntry() const;
    // True from the kit's handling of ZafEvListOpened to that of ZafEvListClosed.
    bool DropDownOpen() const { return mDropDownOpen; }
    // Opens or closes the drop-down list as a click on the box would.
    void ShowDropDown(bool show);

    const char* Text() override;
    ZafEventType Event(const ZafEventStruct& event) override;
    bool PeerEvent(QWidget* receiver, QEvent* event) override;

private:
    QComboBox* Box() const;

    std::vector<std::string> mEntries;
    std::string mCurrentText;
    bool mDropDownOpen = false;
};
