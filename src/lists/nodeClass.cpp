#include "lists/nodeClass.h"

#include <cassert>
#include <cstddef>
#include <vector>

#include "io/CTvIStream.h"
#include "io/CTvOStream.h"

namespace {

constexpr int16_t kErrCorrupt = -555;

// Changed reaches the root one ancestor at a time from the outermost call instead of by nesting,
// so a deep tree cannot exhaust the stack. The outermost call names the ancestor it is telling;
// that ancestor's nodeClass::Changed (reached through any override) only reports who comes next.
// Any other call made meanwhile, by an override for instance, is an outermost call of its own.
nodeClass* gTelling = nullptr;
nodeClass* gNextToTell = nullptr;

constexpr uint32_t kWriteBlock = 32768;

void Deliver(CTvOStream* block, CTvOStream* stream) {
    const CUtilStr* bytes = block->GetOutBuf();
    stream->PutBytes(bytes->GetCStr(), bytes->Length());
    block->Reset();
}

bool IsAncestorOrSelf(const nodeClass* node, const nodeClass* of) {
    for (const nodeClass* p = of; p; p = p->mParent) {
        if (p == node)
            return true;
    }
    return false;
}

} // namespace

void nodeClass::Changed(int32_t delta) {
    if (delta != 0)
        mChildCount += delta;
    mCount = -1;
    if (this == gTelling) {
        gTelling = nullptr;
        gNextToTell = mParent;
        return;
    }
    nodeClass* savedTelling = gTelling;
    nodeClass* savedNext = gNextToTell;
    nodeClass* p = mParent;
    while (p) {
        gTelling = p;
        gNextToTell = nullptr;
        p->Changed(0);
        // An override that did not pass the change on ends the climb, as it would by nesting.
        p = gTelling == nullptr ? gNextToTell : nullptr;
    }
    gTelling = savedTelling;
    gNextToTell = savedNext;
}

nodeClass::~nodeClass() {
    nodeClass::DeleteChildren();
    Unlink();
}

void nodeClass::DestroyDescendantsQuietly() {
    nodeClass* n = mFirstChild;
    while (n) {
        if (n->mFirstChild) {
            n = n->mFirstChild;
            continue;
        }
        nodeClass* parent = n->mParent;
        nodeClass* next = n->mNext;
        parent->mFirstChild = next;
        if (next)
            next->mPrev = nullptr;
        else
            parent->mLastChild = nullptr;
        parent->mChildCount--;
        parent->mCount = -1;
        n->mParent = n->mNext = n->mPrev = nullptr;
        delete n;
        if (next)
            n = next;
        else
            n = parent == this ? nullptr : parent;
    }
}

void nodeClass::DeleteChildren() {
    nodeClass* c = mFirstChild;
    while (c) {
        nodeClass* next = c->mNext;
        // The subtree goes first, so that the child's own destruction is shallow and tells this
        // node, and through it the root, once.
        c->DestroyDescendantsQuietly();
        delete c;
        c = next;
    }
}

void nodeClass::DeleteSelected() {
    nodeClass* n = mFirstChild;
    while (n) {
        nodeClass* parent = n->mParent;
        // A marked node's children move up to follow it, so the walk goes on with the first of
        // them either way.
        nodeClass* next = n->mFirstChild ? n->mFirstChild : n->mNext;
        if (n->IsMarked()) {
            n->AdoptChildren(n);
            delete n;
        }
        // At the end of a list of children the walk goes on after the nearest ancestor that has a
        // next sibling.
        for (nodeClass* a = parent; !next && a && a != this; a = a->mParent)
            next = a->mNext;
        n = next;
    }
}

uint32_t nodeClass::QueryHook() {
    return 0;
}

bool nodeClass::ConstrainDrop(int32_t* row, int32_t* level) {
    if (!row || !level)
        return true;
    int32_t count = Count();
    if (*row > count)
        *row = count;
    if (*level < 0)
        *level = 0;
    nodeClass* node = NodeAt(*row);
    if (!node) {
        *row = 0;
        *level = 0;
        return true;
    }
    int32_t depth = node->Depth(this);
    if (*level > depth)
        *level = depth;
    int32_t lower = node->mChildCount > 0 ? depth : depth - node->ClosingLevels(this) - 1;
    if (*level < lower)
        *level = lower;
    return true;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void nodeClass::MoveSelected(int32_t row, int32_t level) {
    // Below level 0 the climb from the anchor would pass the root and put the nodes outside the
    // tree, where nobody owns them.
    if (level < 0)
        level = 0;
    nodeClass holder;
    nodeClass* anchor = NodeAt(row);
    int32_t k = 0;
    if (anchor) {
        while (anchor && anchor->IsMarked())
            anchor = anchor->PrevInOutline(this);
        if (anchor) {
            k = anchor->Depth(this) - level - 1;
            while (k > 0 && anchor) {
                anchor = anchor->mParent;
                --k;
            }
        }
    }
    if (anchor) {
        // Nothing on the path from the anchor to the root may move, or the anchor would travel
        // with the nodes that are to be put after it.
        for (nodeClass* a = anchor; a && a != this; a = a->mParent)
            a->SetMarked(false);
    } else {
        anchor = this;
        k = -1;
    }

    nodeClass* n = mFirstChild;
    while (n) {
        if (n->IsMarked()) {
            nodeClass* prev = n->PrevInOutline(this);
            holder.AppendChild(n);
            n = prev ? prev : mFirstChild;
            continue;
        }
        n = n->NextInOutline(this);
    }

    while (nodeClass* r = holder.mLastChild) {
        if (k < 0)
            anchor->InsertFirst(r);
        else
            r->InsertAfter(anchor);
        NodeMoved(r);
    }
}

void nodeClass::NodeMoved(nodeClass* node) {}

nodeClass* nodeClass::NodeAt(int32_t row) {
    if (row < 1)
        return nullptr;
    nodeClass* n = this;
    for (;;) {
        int32_t t = 0;
        nodeClass* c = n->mFirstChild;
        for (; c; c = c->mNext) {
            ++t;
            if (row == t)
                return c;
            int32_t below = c->Count();
            if (row - t <= below)
                break;
            t += below;
        }
        if (!c) {
            // Only the node called can run out of children: a descent happens only into a child
            // whose subtree holds the row. t is then the number of its descendants.
            n->mCount = t;
            return nullptr;
        }
        row -= t;
        n = c;
    }
}

int32_t nodeClass::IndexOf(nodeClass* node) {
    bool below = node && node != this && IsAncestorOrSelf(this, node);
    if (!below) {
        // A failed search has passed every child, which fills the count.
        Count();
        return 0;
    }
    // The row is one for the node and for each of its ancestors below this one, plus the rows of
    // the siblings (with their subtrees) before each of them.
    int32_t row = 0;
    for (nodeClass* n = node; n != this; n = n->mParent) {
        ++row;
        for (nodeClass* s = n->mPrev; s; s = s->mPrev)
            row += 1 + s->Count();
    }
    return row;
}

void nodeClass::Write(CTvOStream* stream) {
    if (!stream)
        return;
    // The records are gathered in memory and handed to the stream a block at a time: a call per
    // block instead of one per byte. An error of the stream still stops the children, as soon as
    // the stream has seen the block that caused it.
    CTvOStream block;
    block.PutByte(mTypeCode);
    nodeClass* n = this;
    nodeClass* c = mFirstChild;
    for (;;) {
        if (c && stream->NoErr()) {
            block.PutByte(c->mTypeCode);
            n = c;
            c = c->mFirstChild;
            continue;
        }
        block.PutByte(0);
        n->WriteData(&block);
        if (n == this || block.GetOutBuf()->Length() >= kWriteBlock)
            Deliver(&block, stream);
        if (n == this)
            return;
        c = n->mNext;
        n = n->mParent;
    }
}

void nodeClass::ReadBody(CTvIStream* stream) {
    if (!stream)
        return;
    // The nodes whose children are being read, outermost first; the current one is not in it.
    std::vector<nodeClass*> open;
    nodeClass* cur = this;
    for (;;) {
        uint8_t code = stream->GetByte();
        if (!stream->NoErr())
            return;
        if (code != 0) {
            if (open.size() >= std::size_t(kMaxReadDepth)) {
                stream->ThrowErr(kErrCorrupt);
                return;
            }
            nodeClass* made = MakeNode(code, cur);
            if (!made) {
                stream->ThrowErr(kErrCorrupt);
                return;
            }
            // A factory that forgot to attach its node would leave it owned by nobody.
            if (!made->mParent)
                cur->AppendChild(made);
            open.push_back(cur);
            cur = made;
            continue;
        }
        cur->ReadData(stream);
        if (open.empty())
            return;
        cur = open.back();
        open.pop_back();
    }
}

void nodeClass::Read(CTvIStream* stream) {
    if (!stream || !stream->NoErr())
        return;
    stream->GetByte();
    ReadBody(stream);
}

void nodeClass::WriteData(CTvOStream* stream) {}

void nodeClass::ReadData(CTvIStream* stream) {}

int32_t nodeClass::Count() {
    if (mCount != -1)
        return mCount;
    // Post-order over the stale part of the subtree. A node entered holds its own child count in
    // mCount and gathers its children's counts as each of them is finished; nothing else reads the
    // counts meanwhile.
    mCount = mChildCount;
    nodeClass* n = this;
    nodeClass* c = mFirstChild;
    for (;;) {
        while (c && c->mCount != -1) {
            n->mCount += c->mCount;
            c = c->mNext;
        }
        if (c) {
            c->mCount = c->mChildCount;
            n = c;
            c = c->mFirstChild;
            continue;
        }
        if (n == this)
            return mCount;
        n->mParent->mCount += n->mCount;
        c = n->mNext;
        n = n->mParent;
    }
}

int32_t nodeClass::Depth(nodeClass* root) {
    nodeClass* a = mParent;
    int32_t depth = 1;
    while (a && a != root) {
        a = a->mParent;
        ++depth;
    }
    return a ? depth : depth - 1;
}

int32_t nodeClass::ClosingLevels(nodeClass* root) {
    int32_t levels = 0;
    for (nodeClass* n = this; n && n != root && !n->mNext; n = n->mParent)
        ++levels;
    return levels;
}

nodeClass* nodeClass::LastDescendant() {
    nodeClass* n = mLastChild;
    while (n && n->mLastChild)
        n = n->mLastChild;
    return n;
}

nodeClass* nodeClass::NextInOutline(nodeClass* root) {
    if (mFirstChild)
        return mFirstChild;
    if (this == root)
        return nullptr;
    for (nodeClass* n = this; n && n != root; n = n->mParent) {
        if (n->mNext)
            return n->mNext;
    }
    return nullptr;
}

nodeClass* nodeClass::PrevInOutline(nodeClass* root) {
    if (mPrev) {
        nodeClass* n = mPrev;
        while (n->mLastChild)
            n = n->mLastChild;
        return n;
    }
    if (mParent == root)
        return nullptr;
    return mParent;
}

void nodeClass::Unlink() {
    if (mParent) {
        mParent->Changed(-1);
        if (mPrev)
            mPrev->mNext = mNext;
        else
            mParent->mFirstChild = mNext;
        if (mNext)
            mNext->mPrev = mPrev;
        else
            mParent->mLastChild = mPrev;
    } else {
        if (mPrev)
            mPrev->mNext = mNext;
        if (mNext)
            mNext->mPrev = mPrev;
    }
    mNext = mPrev = mParent = nullptr;
}

void nodeClass::InsertAfter(nodeClass* anchor) {
    if (!anchor || anchor == this)
        return;
    assert(!IsAncestorOrSelf(this, anchor) && "a node cannot go after its own descendant");
    Unlink();
    mParent = anchor->mParent;
    if (!mParent)
        return;
    mParent->Changed(1);
    if (mParent->mLastChild == anchor)
        mParent->mLastChild = this;
    mNext = anchor->mNext;
    mPrev = anchor;
    if (mNext)
        mNext->mPrev = this;
    anchor->mNext = this;
}

bool nodeClass::TakeChild(nodeClass* child) {
    if (!child)
        return false;
    assert(!IsAncestorOrSelf(child, this) && "a node cannot become its own descendant");
    child->Unlink();
    child->mParent = this;
    Changed(1);
    return true;
}

void nodeClass::InsertFirst(nodeClass* child) {
    if (!TakeChild(child))
        return;
    child->mNext = mFirstChild;
    if (mFirstChild)
        mFirstChild->mPrev = child;
    else
        mLastChild = child;
    mFirstChild = child;
}

void nodeClass::AppendChild(nodeClass* child) {
    if (!TakeChild(child))
        return;
    child->mPrev = mLastChild;
    if (mLastChild)
        mLastChild->mNext = child;
    else
        mFirstChild = child;
    mLastChild = child;
}

void nodeClass::AdoptChildren(nodeClass* other) {
    if (!other || !mParent)
        return;
    // The children of an ancestor include this node or its ancestors: they cannot all follow it.
    if (other != this && IsAncestorOrSelf(other, mParent))
        return;
    nodeClass* anchor = this;
    while (nodeClass* c = other->mFirstChild) {
        c->InsertAfter(anchor);
        anchor = c;
    }
}
