/*
 * Puts a one-entry cursor cache in front of nodeClass's searches. NodeAt and IndexOf both consult
 * the cache and refill it on success, and the selection calls reach nodes through NodeAt. Changed
 * empties it, so a row number is not trusted across a change of the tree.
 */
#include "lists/XList.h"

XList::XList() {
    mTypeCode = kNodeTypeList;
}

void XList::Changed(int32_t delta) {
    nodeClass::Changed(delta);
    // mCacheIndex may keep its old value, because both lookups test mCacheNode first.
    mCacheNode = nullptr;
}

nodeClass* XList::NodeAt(int32_t row) {
    nodeClass* node = nullptr;
    if (mCacheNode) {
        // 64 bits keep an extreme row from overflowing the subtraction. With the cache at row 10,
        // row 8 gives d = -2 and two steps back, while row 14 gives 4 and goes to the counted
        // search.
        int64_t d = int64_t(row) - mCacheIndex;
        if (d >= -3 && d <= 3) {
            node = mCacheNode;
            for (; d < 0 && node; ++d)
                node = node->PrevInOutline(this);
            for (; d > 0 && node; --d)
                node = node->NextInOutline(this);
        }
    }
    // Also catches a walk that ran off an end: row 0 with the cache at row 2 ends in null here and
    // leaves the cache as it was.
    if (!node)
        node = nodeClass::NodeAt(row);
    if (node) {
        mCacheNode = node;
        mCacheIndex = row;
    }
    return node;
}

int32_t XList::IndexOf(nodeClass* node) {
    int32_t index = 0;
    if (mCacheNode && node) {
        if (node == mCacheNode)
            index = mCacheIndex;
        else if (node == mCacheNode->NextInOutline(this))
            index = mCacheIndex + 1;
        else if (node == mCacheNode->PrevInOutline(this))
            index = mCacheIndex - 1;
    }
    if (index <= 0)
        index = nodeClass::IndexOf(node);
    if (index > 0) {
        mCacheNode = node;
        mCacheIndex = index;
    }
    return index;
}

void XList::DeleteSelected() {
    nodeClass::DeleteSelected();
}

bool XList::ConstrainDrop(int32_t* row, int32_t* level) {
    return nodeClass::ConstrainDrop(row, level);
}

void XList::MoveSelected(int32_t row, int32_t level) {
    nodeClass::MoveSelected(row, level);
}

void XList::SetSelected(int32_t item, bool on) {
    if (nodeClass* node = NodeAt(item))
        node->SetMarked(on);
}

bool XList::IsSelected(int32_t item) {
    nodeClass* node = NodeAt(item);
    return node && node->IsMarked();
}

int32_t XList::Count() {
    return nodeClass::Count();
}

XPtrList* XList::ClickSelect(int32_t item, bool extend, bool toggle, bool force) {
    XPtrList* result = ListSocket::ClickSelect(item, extend, toggle, force);
    int32_t row = nodeClass::Count();
    // row starts at the last descendant's row and drops with each step back, so it stays the row
    // of n.
    for (nodeClass* n = LastDescendant(); n; n = n->PrevInOutline(this), --row) {
        if (n->IsMarked()) {
            // Depth counts from 1 and levels from 0.
            SetAnchor(row, n->Depth(this) - 1);
            break;
        }
    }
    return result;
}
