/*
 * Turns clicks into selection changes and supplies the neutral defaults of a list model. The
 * counts, searches and bulk changes here are loops over the model's own IsSelected and
 * SetSelected, from 1 to Count. A click leaves its changed items in one shared list, which a view
 * reads back through ItemEntry.
 */
#include "lists/ListSocket.h"

#include <algorithm>
#include <cstdint>

#include "util/XPtrList.h"

namespace {

// Built at the first click and reused by later ones; callers get its address and do not own it.
XPtrList& ClickResult() {
    static XPtrList result(XPtrList::OrderFast);
    return result;
}

void AddItem(XPtrList& list, int32_t item) {
    list.Add(reinterpret_cast<void*>(static_cast<intptr_t>(item)));
}

} // namespace

void ListSocket::MoveSelected(int32_t row, int32_t level) {}

bool ListSocket::ConstrainDrop(int32_t* row, int32_t* level) {
    return false;
}

int32_t ListSocket::CountSelected() {
    int32_t selected = 0;
    for (int32_t i = Count(); i >= 1; --i) {
        if (IsSelected(i))
            ++selected;
    }
    return selected;
}

void ListSocket::SelectAll(bool on) {
    int32_t count = Count();
    for (int32_t i = 1; i <= count; ++i)
        SetSelected(i, on);
}

void ListSocket::SetItemFlag(int32_t item, bool on) {}

bool ListSocket::ItemFlag(int32_t item) {
    return true;
}

void ListSocket::SetAllItemFlags() {
    int32_t count = Count();
    for (int32_t i = 1; i <= count; ++i)
        SetItemFlag(i, true);
}

void ListSocket::DeleteSelected() {}

void ListSocket::SetAnchor(int32_t item, int32_t level) {
    mAnchor = item;
    mAnchorLevel = level;
}

// Extending only adds to the selection, toggling touches item alone, and a plain click makes item
// the only selected one.
XPtrList* ListSocket::ClickSelect(int32_t item, bool extend, bool toggle, bool force) {
    XPtrList& result = ClickResult();
    result.RemoveAll();
    if (extend) {
        // Only items that exist can change, and 0 (nothing) keeps its place in the result: the walk
        // is cut to 0..Count, as a point far below the grid can give any number.
        int32_t lo = std::max(std::min(mAnchor, item), 0);
        int32_t hi = std::min(std::max(mAnchor, item), Count());
        // With the anchor at 3, item 12 and 10 items, the walk is 3 to 10; when both ends lie past
        // the count, lo exceeds hi and nothing changes.
        for (int32_t i = lo; i <= hi; ++i) {
            if (!IsSelected(i)) {
                SetSelected(i, true);
                AddItem(result, i);
            }
        }
    } else {
        AddItem(result, item);
        if (toggle) {
            SetSelected(item, !IsSelected(item));
        } else if (!IsSelected(item) || force) {
            // item is in the result already, so only the deselected ones are added: with 2 and 5
            // selected, a click on 4 returns 4, 5 and 2. An item of 0 matches nothing, so the
            // whole selection is cleared.
            for (int32_t i = Count(); i >= 1; --i) {
                if (i == item) {
                    SetSelected(i, true);
                } else if (IsSelected(i)) {
                    SetSelected(i, false);
                    AddItem(result, i);
                }
            }
        }
    }
    // The anchor moves after an extending click too: from 3, extending to 6 and then to 8 walks 3
    // to 6, then 6 to 8.
    SetAnchor(item, 0);
    return &result;
}

int32_t ListSocket::IndexForNumber(int32_t number) {
    return number;
}

bool ListSocket::CanClear() {
    return false;
}

bool ListSocket::CanCut() {
    return CanClear() && CanCopy();
}

bool ListSocket::CanCopy() {
    return FirstSelected() > 0;
}

bool ListSocket::CanPaste(ListClipboard* clip) {
    return false;
}

void ListSocket::Clear() {
    DeleteSelected();
}

void ListSocket::Cut(ListClipboard* clip) {
    // Copy comes first, since Clear deletes the items it has to read.
    Copy(clip);
    Clear();
}

void ListSocket::Copy(ListClipboard* clip) {}

void ListSocket::Paste(ListClipboard* clip) {}

int32_t ListSocket::FirstSelected() {
    int32_t count = Count();
    for (int32_t i = 1; i <= count; ++i) {
        if (IsSelected(i))
            return i;
    }
    // Items start at 1, so 0 can stand for no selection; CanCopy relies on that.
    return 0;
}

int32_t ListSocket::LastSelected() {
    for (int32_t i = Count(); i >= 1; --i) {
        if (IsSelected(i))
            return i;
    }
    return 0;
}

int32_t ListSocket::ItemEntry(const XPtrList* list, int32_t index) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(list->Fetch(index)));
}
