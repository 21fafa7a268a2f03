#pragma once

#include <cstdint>

class CUtilStr;
class ListClipboard;
class XPtrList;

// The side of a list model that a list view works through, without knowing what the items are.
//
// Items count from 1 to Count; 0 and numbers past the end are harmless everywhere: SetSelected
// ignores them and IsSelected answers false. The socket holds no pointer to its view and sends no
// notifications: the view learns what changed from ClickSelect's result and redraws after the
// commands it issues. The anchor (item and level of the last click) is one end of the range an
// extending click selects; it starts at (0, 0).
//
// The defaults describe a list that cannot be reordered, deleted from or pasted into; a model
// supplies SetSelected, IsSelected, ItemText and Count and overrides what it can do more. What goes
// into the clipboard is the model's business: the socket itself neither fills nor reads it.
//
// The destructor is not virtual and is protected: a model is destroyed through its own class.
class ListSocket {
public:
    virtual void MoveSelected(int32_t row, int32_t level);
    virtual bool ConstrainDrop(int32_t* row, int32_t* level);
    virtual void SetSelected(int32_t item, bool on) = 0;
    virtual int32_t CountSelected();
    virtual bool IsSelected(int32_t item) = 0;
    virtual void SelectAll(bool on);
    // A second yes/no property per item, which no model here gives a meaning; the default stores
    // nothing and answers true.
    virtual void SetItemFlag(int32_t item, bool on);
    virtual bool ItemFlag(int32_t item);
    virtual void SetAllItemFlags();
    virtual void DeleteSelected();
    // Appends the text that shows item to out; false (and nothing appended) for a missing item.
    virtual bool ItemText(int32_t item, CUtilStr* out) = 0;
    virtual int32_t Count() = 0;
    virtual void SetAnchor(int32_t item, int32_t level);
    // Applies a click to the selection and returns the items whose selection may have changed.
    // The list is one for the whole process, emptied by every call on any model: use it before
    // the next click. Its entries are item numbers stored as pointer-sized integers (ItemEntry).
    virtual XPtrList* ClickSelect(int32_t item, bool extend, bool toggle, bool force);
    virtual int32_t IndexForNumber(int32_t number);
    virtual bool CanClear();
    virtual bool CanCut();
    virtual bool CanCopy();
    virtual bool CanPaste(ListClipboard* clip);
    virtual void Clear();
    virtual void Cut(ListClipboard* clip);
    virtual void Copy(ListClipboard* clip);
    virtual void Paste(ListClipboard* clip);

    int32_t FirstSelected();
    int32_t LastSelected();

    // The item number held in entry index of a ClickSelect result.
    static int32_t ItemEntry(const XPtrList* list, int32_t index);

    int32_t mAnchor = 0;
    int32_t mAnchorLevel = 0;

protected:
    ListSocket() = default;
    ~ListSocket() = default;
    ListSocket(const ListSocket&) = default;
    ListSocket& operator=(const ListSocket&) = default;
};
