// Reads arbitrary bytes as an outline, writes what was read, reads that again and requires the
// two trees to be the same: what reading keeps of a damaged file must be a sound tree that stores
// and loads like any other.
//
// Only the first kMaxInput bytes are read. Every node put in a tree tells each of its ancestors,
// so a run costs the number of nodes times their depth: a bound on the input keeps runs to
// thousands a second while leaving room for trees a hundred levels deep and texts past the
// buffer's 61 bytes. Deeper trees (up to the reader's depth limit) are the unit tests' business.
//
// A text's length field may claim up to five million bytes, which the reader allocates (and
// zero-fills past what the source delivers) before it reads. Blocks larger than kMaxBlock are
// refused here as an exhausted allocator would refuse them: std::bad_alloc ends the reading, and
// what was read up to there must still be a sound tree that stores and loads like any other.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "io/CTvIStream.h"
#include "io/CTvOStream.h"
#include "lists/CStrNode.h"
#include "lists/nodeClass.h"
#include "util/UtilBlock.h"

namespace {

constexpr size_t kMaxInput = 160;
constexpr size_t kMaxBlock = size_t{64} * 1024;

void* BoundedResize(void* block, size_t size) {
    return size > kMaxBlock ? nullptr : std::realloc(block, size);
}
void Release(void* block) {
    std::free(block);
}

class MemIStream : public CTvIStream {
public:
    MemIStream(const uint8_t* data, size_t size) : CTvIStream(61), mData(data), mSize(size) {}

    void FillBlock(int32_t pos, void* dest, int32_t* count) override {
        size_t start = pos < 0 ? mSize : size_t(pos);
        size_t left = start < mSize ? mSize - start : 0;
        size_t n = left < size_t(*count) ? left : size_t(*count);
        if (n > 0)
            std::memcpy(dest, mData + start, n);
        *count = int32_t(n);
    }

private:
    const uint8_t* mData;
    size_t mSize;
};

// The stream's first byte is the root's own type code: it picks the class of the root.
std::unique_ptr<nodeClass> MakeRoot(uint8_t code) {
    if (code == kNodeTypeStr)
        return std::make_unique<CStrNode>();
    return std::make_unique<nodeClass>();
}

void Require(bool ok) {
    if (!ok)
        std::abort();
}

bool SameNode(nodeClass* a, nodeClass* b) {
    if (a->mTypeCode != b->mTypeCode || a->mChildCount != b->mChildCount)
        return false;
    auto* sa = dynamic_cast<CStrNode*>(a);
    auto* sb = dynamic_cast<CStrNode*>(b);
    if (!sa || !sb)
        return !sa && !sb;
    return sa->Length() == sb->Length() &&
           std::memcmp(sa->GetCStr(), sb->GetCStr(), sa->Length()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterStandardNodeTypes();
    SetUtilBlockHooks({BoundedResize, Release});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size = size < kMaxInput ? size : kMaxInput;
    uint8_t rootCode = size > 0 ? data[0] : 1;

    MemIStream in(data, size);
    std::unique_ptr<nodeClass> first = MakeRoot(rootCode);
    try {
        first->Read(&in);
    } catch (const std::bad_alloc&) {
        // A text longer than kMaxBlock: the reading stops at it, its node keeps an empty text.
    }
    int32_t count = first->Count();
    Require(first->NodeAt(count + 1) == nullptr);
    if (count > 0)
        Require(first->IndexOf(first->NodeAt(count)) == count);

    CTvOStream out;
    first->Write(&out);
    Require(out.NoErr());
    const CUtilStr* bytes = out.GetOutBuf();
    MemIStream again(reinterpret_cast<const uint8_t*>(bytes->GetCStr()), bytes->Length());
    std::unique_ptr<nodeClass> second = MakeRoot(rootCode);
    second->Read(&again);
    Require(again.NoErr());
    Require(second->Count() == count);

    Require(SameNode(first.get(), second.get()));
    nodeClass* a = first->NextInOutline(first.get());
    nodeClass* b = second->NextInOutline(second.get());
    while (a && b) {
        Require(SameNode(a, b));
        Require(a->Depth(first.get()) == b->Depth(second.get()));
        a = a->NextInOutline(first.get());
        b = b->NextInOutline(second.get());
    }
    Require(!a && !b);

    // The editing operations on whatever shape was read: marks and a drop position from the
    // input's bytes, a move that keeps every node, then a deletion of exactly the marked ones.
    if (count > 0) {
        nodeClass* root = second.get();
        int32_t row = 1;
        for (nodeClass* n = root->mFirstChild; n; n = n->NextInOutline(root), ++row)
            n->SetMarked(data[size_t(row) % size] & 1);
        int32_t dropRow = int32_t(data[size / 2]) % (count + 2) - 1;
        int32_t dropLevel = int32_t(data[size - 1] % 8) - 1;
        Require(root->ConstrainDrop(&dropRow, &dropLevel));
        Require(dropRow >= 0 && dropRow <= count && dropLevel >= 0);
        root->MoveSelected(dropRow, dropLevel);
        Require(root->Count() == count);
        int32_t marked = 0;
        for (nodeClass* n = root->mFirstChild; n; n = n->NextInOutline(root))
            marked += n->IsMarked() ? 1 : 0;
        root->DeleteSelected();
        Require(root->Count() == count - marked);
        for (nodeClass* n = root->mFirstChild; n; n = n->NextInOutline(root))
            Require(!n->IsMarked() && n->mParent && n->mParent->mChildCount > 0);
    }
    return 0;
}
