/*
 * Tests that a destroyed ArgList frees just the objects it owns, that the numbered shared lists
 * start empty, and that emptying the clipboard clears both its lists.
 */
#include "util/ArgList.h"
#include "util/ListClipboard.h"

#include <gtest/gtest.h>

namespace {

struct Counted : Hashable {
    static int sLive;
    Counted() { ++sLive; }
    ~Counted() override { --sLive; }
    int32_t Hash() const override { return 0; }
    bool Equals(const Hashable* other) const override { return other == this; }
};
int Counted::sLive = 0;

TEST(ArgList, DestroysChainAndOwnedObjectsOnly) {
    Counted kept;
    {
        ArgList list;
        ArgNode** link = &list.mHead;
        for (int i = 0; i < 4; ++i) {
            auto* node = new ArgNode;
            node->mTag = i;
            node->mOwnsObject = i != 2;
            // Node 2 points at the stack object without owning it and node 3 owns null, so nodes 0
            // and 1 add two objects to kept, making three.
            node->mObject = i == 2 ? &kept : (i == 3 ? nullptr : new Counted);
            *link = node;
            link = &node->mNext;
        }
        EXPECT_EQ(Counted::sLive, 3);
    }
    EXPECT_EQ(Counted::sLive, 1) << "owned objects deleted, the unowned one kept";
}

TEST(ArgList, LongChainDoesNotExhaustTheStack) {
    // The destructor at the end of the scope is the real test: a nested call per node could
    // overflow the stack.
    ArgList list;
    for (int i = 0; i < 1000000; ++i) {
        auto* node = new ArgNode;
        node->mNext = list.mHead;
        list.mHead = node;
    }
}

TEST(ArgList, FourSharedListsStartEmpty) {
    for (int32_t i = 1; i <= 4; ++i) {
        ASSERT_NE(SharedArgList(i), nullptr);
        EXPECT_EQ(SharedArgList(i)->mHead, nullptr);
    }
    EXPECT_NE(SharedArgList(1), SharedArgList(4));
    EXPECT_EQ(SharedArgList(0), nullptr);
    EXPECT_EQ(SharedArgList(5), nullptr);
}

TEST(ListClipboard, EmptyDeletesTextsAndForgetsPointers) {
    ListClipboard& clip = ListClipboard::Shared();
    EXPECT_EQ(&clip, &ListClipboard::Shared());
    EXPECT_EQ(clip.mPtrs.Ordering(), XPtrList::OrderKept);
    EXPECT_FALSE(clip.mPtrs.IsSorted());
    int item = 0;
    // This points at a local, so Empty must drop it without deleting it, unlike the string made
    // with new.
    clip.mPtrs.Add(&item);
    clip.mStrs.mList.Add(new CUtilStr("row"));
    EXPECT_EQ(clip.mStrs.FindIndex("row"), 1);
    clip.Empty();
    EXPECT_EQ(clip.mPtrs.Count(), 0);
    EXPECT_EQ(clip.mStrs.mList.Count(), 0);
}

} // namespace
