#pragma once

#include <cstdint>

class CTvIStream;
class CTvOStream;

// A node of an outline: a tree whose descendants are shown as rows, parent before children,
// children first to last.
//
// Any node can be the root of an outline. The root is not a row; its first child is row 1. Rows,
// depths and positions count from 1 and 0 means none; out-of-range rows give null or 0, never an
// error. Levels count from 0: nodes dropped at level L end at depth L + 1.
//
// A node owns its children: destroying a node destroys its whole subtree, then unlinks it, which
// tells the former parent through Changed(-1). Every change reaches the root through Changed, so a
// root class (the list model) learns of every insertion and removal below it. mCount caches the
// number of descendants (-1: stale) so that NodeAt and IndexOf skip whole subtrees; a node with a
// valid count has valid counts all the way down.
//
// Bit 0 of mFlags is the selected mark; no operation uses the other bits.
//
// Nothing here recurses over the depth of the tree: counting, searching, writing, reading,
// deleting and destroying walk it with loops, so a tree thousands of levels deep is as safe as a
// flat one. The price is that these walks treat the nodes below the one called as plain nodes: a
// class that overrides NodeAt, IndexOf, DeleteSelected, Write or ReadBody is consulted where it is
// the node called (the list model is a root), and a node's own stored data goes through
// WriteData/ReadData. Reading refuses nesting deeper than kMaxReadDepth levels.
//
// Stream record: the type code (1 byte, never 0), the children's records, a 0 byte, then the
// node's own data. Reading makes nodes through the type registry (RegisterNodeType, MakeNode).
class nodeClass {
public:
    static constexpr uint16_t kSelected = 1;
    // Deeper nesting in a stream is taken for a corrupt file rather than followed.
    static constexpr int32_t kMaxReadDepth = 10000;

    nodeClass() = default;
    nodeClass(const nodeClass&) = delete;
    nodeClass& operator=(const nodeClass&) = delete;

    virtual void Changed(int32_t delta);
    virtual ~nodeClass();
    // Removes every marked node below this one; its unmarked descendants take its place.
    virtual void DeleteSelected();
    virtual uint32_t QueryHook();
    // Clamps a drop position (row, level) to one that MoveSelected can carry out; always true.
    virtual bool ConstrainDrop(int32_t* row, int32_t* level);
    // Moves the topmost marked nodes, in outline order, after the node at row at depth level + 1.
    // The position must have come from ConstrainDrop.
    virtual void MoveSelected(int32_t row, int32_t level);
    virtual void NodeMoved(nodeClass* node);
    virtual void DeleteChildren();
    virtual nodeClass* NodeAt(int32_t row);
    virtual int32_t IndexOf(nodeClass* node);
    virtual void Write(CTvOStream* stream);
    // Reads the children's records and the node's own data: what follows a record's type code.
    virtual void ReadBody(CTvIStream* stream);
    // Reads a whole record into this node; the record's own type code is not examined.
    virtual void Read(CTvIStream* stream);

    int32_t Count();
    int32_t Depth(nodeClass* root);
    int32_t ClosingLevels(nodeClass* root);
    nodeClass* LastDescendant();
    nodeClass* NextInOutline(nodeClass* root);
    nodeClass* PrevInOutline(nodeClass* root);
    void Unlink();
    void InsertAfter(nodeClass* anchor);
    void InsertFirst(nodeClass* child);
    void AppendChild(nodeClass* child);
    void AdoptChildren(nodeClass* other);

    bool IsMarked() const { return (mFlags & kSelected) != 0; }
    void SetMarked(bool on) {
        mFlags = on ? uint16_t(mFlags | kSelected) : uint16_t(mFlags & ~kSelected);
    }

    uint16_t mFlags = 0;
    nodeClass* mNext = nullptr;
    nodeClass* mPrev = nullptr;
    nodeClass* mParent = nullptr;
    int32_t mChildCount = 0;
    int32_t mCount = -1;
    nodeClass* mFirstChild = nullptr;
    nodeClass* mLastChild = nullptr;
    uint8_t mTypeCode = 1;

protected:
    // The node's own data, written after the 0 that ends its children and read back at the same
    // place. Plain nodes carry none.
    virtual void WriteData(CTvOStream* stream);
    virtual void ReadData(CTvIStream* stream);

private:
    // Destroys every node below this one, deepest first, without telling anyone: the caller is
    // about to remove this node's whole subtree.
    void DestroyDescendantsQuietly();
    // Takes child from wherever it is and makes it one of this node's, not yet linked among the
    // others; false for a null child.
    bool TakeChild(nodeClass* child);
};

// Type codes of the system's node classes; 0 ends a list of children and is never a type code.
constexpr int32_t kNodeTypePlain = 1;
constexpr int32_t kNodeTypeStr = 2;
constexpr int32_t kNodeTypeList = 3;

// Makes a node and attaches it as the last child of parent (a null parent gives a detached node).
using NodeFactory = nodeClass* (*)(nodeClass* parent);

// The process-wide type registry holds at most this many entries.
constexpr int32_t kMaxNodeTypes = 30;

// Enters typeCode with its factory. Codes that a stream can carry (1 to 255) only; true when the
// code now maps to factory: registering the same pair again is harmless, while a full table, a
// code already taken by another factory, a null factory or an impossible code give false.
bool RegisterNodeType(int32_t typeCode, NodeFactory factory);
// The first entry's factory result for typeCode, or null when no entry has that code.
nodeClass* MakeNode(int32_t typeCode, nodeClass* parent);
// Registers nodeClass (1) and CStrNode (2), the types a stored outline of texts needs.
void RegisterStandardNodeTypes();
