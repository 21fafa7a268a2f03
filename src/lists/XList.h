#pragma once

#include "lists/ListSocket.h"
#include "lists/nodeClass.h"

// The outline list model: a root node whose descendants, in outline order, are the items of its
// socket side. Item i is the node at row i; an item is selected when its node carries the mark.
//
// A cursor cache (the node last found and its row) makes row-after-row access one step from the
// previous row: lookups within three rows of it walk the outline, farther ones descend by the
// counts. Any change of the tree reaches this root through Changed and empties the cache;
// selection changes leave it alone.
//
// After every ClickSelect the anchor is the last selected row, with its depth - 1 as the level.
// Its type code is kNodeTypeList. ItemText is left to a concrete model.
class XList : public nodeClass, public ListSocket {
public:
    XList();

    void Changed(int32_t delta) override;
    nodeClass* NodeAt(int32_t row) override;
    int32_t IndexOf(nodeClass* node) override;

    // These three exist in both bases with the same form; the tree's versions serve both.
    void DeleteSelected() override;
    bool ConstrainDrop(int32_t* row, int32_t* level) override;
    void MoveSelected(int32_t row, int32_t level) override;

    void SetSelected(int32_t item, bool on) override;
    bool IsSelected(int32_t item) override;
    int32_t Count() override;
    XPtrList* ClickSelect(int32_t item, bool extend, bool toggle, bool force) override;

    nodeClass* mCacheNode = nullptr;
    int32_t mCacheIndex = 0;
};
