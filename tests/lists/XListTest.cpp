/*
 * Tests the list model built on the node tree, where rows are numbered from 1 in outline order and
 * row 0 means above them all. Outlines are built from text and changed through selection, clicks,
 * moves and deletions, then dumped and compared. The later tests look at the one-row cache behind
 * NodeAt and IndexOf: a lookup fills it, and a change to the tree's structure must empty it, or it
 * could point to a freed node.
 */
#include "lists/XList.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MemStreams.h"
#include "OutlineModel.h"
#include "TreeText.h"
#include "util/XPtrList.h"

namespace {

std::vector<int32_t> Items(const XPtrList* list) {
    std::vector<int32_t> items;
    for (int32_t i = 1; i <= list->Count(); ++i)
        items.push_back(ListSocket::ItemEntry(list, i));
    return items;
}

std::string Text(ListSocket& socket, int32_t item) {
    // ItemText appends to what it is given, so each call starts from an empty string.
    CUtilStr text;
    socket.ItemText(item, &text);
    return text.GetCStr();
}

TEST(XList, ItemsAreTheRowsOfTheOutline) {
    OutlineModel model;
    EXPECT_EQ(model.mTypeCode, kNodeTypeList);
    BuildTree(&model, "A(A1 *A2) B");
    ListSocket& socket = model;
    EXPECT_EQ(socket.Count(), 4);
    EXPECT_EQ(Text(socket, 2), "A1");
    EXPECT_TRUE(socket.IsSelected(3));
    EXPECT_FALSE(socket.IsSelected(0));
    EXPECT_FALSE(socket.IsSelected(5));
    socket.SetSelected(5, true);
    socket.SetSelected(-1, true);
    socket.SetSelected(4, true);
    EXPECT_EQ(DumpTree(&model), "A(A1 *A2) *B");
    EXPECT_EQ(socket.CountSelected(), 2);

    // The reordering and deleting requests reach the tree's operations.
    int32_t row = 1, level = 0;
    // Below row 1 only level 1 is legal, because A has children: whatever is dropped there comes
    // before A1. The requested level 0 is therefore raised to 1.
    EXPECT_TRUE(socket.ConstrainDrop(&row, &level));
    EXPECT_EQ(level, 1);
    socket.MoveSelected(row, level);
    EXPECT_EQ(DumpTree(&model), "A(*A2 *B A1)");
    socket.DeleteSelected();
    EXPECT_EQ(DumpTree(&model), "A(A1)");
}

TEST(XList, StoresAndLoadsItsOutline) {
    RegisterStandardNodeTypes();
    OutlineModel model;
    BuildTree(&model, "a(b) c");
    CTvOStream out;
    model.Write(&out);
    // The first byte is the list's own type code, the second that of its first child, a text node.
    EXPECT_EQ(Bytes(out).substr(0, 2), "\x03\x02");
    OutlineModel loaded;
    MemIStream in(Bytes(out));
    loaded.Read(&in);
    EXPECT_TRUE(in.NoErr());
    EXPECT_EQ(DumpTree(&loaded), "a(b) c");
    EXPECT_EQ(Text(loaded, 2), "b");
}

TEST(XList, AnchorIsTheLastSelectedRow) {
    OutlineModel model;
    BuildTree(&model, "a b(c d(e)) f g");
    model.SelectAll(false);
    model.SetSelected(2, true);
    model.SetSelected(6, true);
    model.SetAnchor(6, 0);
    // The rows are a 1, b 2, c 3, d 4, e 5, f 6, g 7. The click extends the selection from row 4
    // to the anchor at 6. Only 4 and 5 are reported, as 6 was selected before, and b keeps its
    // mark.
    XPtrList* changed = model.ClickSelect(4, true, false, false);
    EXPECT_EQ(Items(changed), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(DumpTree(&model), "a *b(c *d(*e)) *f g");
    EXPECT_EQ(model.mAnchor, 6);
    EXPECT_EQ(model.mAnchorLevel, 0);

    // A forced click on e leaves it the only and last selected row, at level 2.
    model.ClickSelect(5, false, false, true);
    EXPECT_EQ(model.mAnchor, 5);
    EXPECT_EQ(model.mAnchorLevel, 2);
    // With nothing selected the anchor stays where the click put it.
    model.ClickSelect(5, false, true, false);
    EXPECT_EQ(model.mAnchor, 5);
    EXPECT_EQ(model.mAnchorLevel, 0);
}

TEST(XList, CursorCacheServesNearbyRowsAndAnyChangeEmptiesIt) {
    OutlineModel model;
    BuildTree(&model, "r1 r2(r3 r4) r5 r6 r7 r8 r9");
    for (int32_t row = 1; row <= 9; ++row) {
        std::string name = "r";
        name += std::to_string(row);
        ASSERT_EQ(Text(model, row), name);
        EXPECT_EQ(model.mCacheIndex, row);
    }
    EXPECT_EQ(model.NodeAt(10), nullptr);
    EXPECT_EQ(model.mCacheIndex, 9);

    // Planting a wrong cache shows which lookups use it: within three rows the answer is a walk
    // from the cached node, farther the counted descent.
    nodeClass* r5 = model.nodeClass::NodeAt(5);
    // The cache now claims that r5 is row 1, so an answer that walks from it comes out 4 too low:
    // row 3 gives r7, and r8 is found at row 4.
    model.mCacheNode = r5;
    model.mCacheIndex = 1;
    EXPECT_EQ(model.NodeAt(3), model.nodeClass::NodeAt(7));
    EXPECT_EQ(model.IndexOf(model.nodeClass::NodeAt(8)), 4);
    model.mCacheNode = r5;
    model.mCacheIndex = 1;
    // Row 5 is four rows from the planted index, so the descent finds the true node and its result
    // replaces the wrong cache.
    EXPECT_EQ(model.NodeAt(5), r5);
    EXPECT_EQ(model.mCacheIndex, 5);
    EXPECT_EQ(model.IndexOf(model.nodeClass::NodeAt(9)), 9);

    // Selection leaves the cache alone; insertions and deletions anywhere empty it.
    model.SetSelected(9, true);
    EXPECT_NE(model.mCacheNode, nullptr);
    model.NodeAt(3)->AppendChild(new CStrNode("x"));
    EXPECT_EQ(model.mCacheNode, nullptr);
    model.NodeAt(4);
    EXPECT_NE(model.mCacheNode, nullptr);
    // Row 4 is now x, the child just added under r3, and also the cached node, so its deletion
    // must reach the cache.
    delete model.NodeAt(4);
    EXPECT_EQ(model.mCacheNode, nullptr);
    // Caches r9, the selected row that DeleteSelected is about to free.
    model.NodeAt(9);
    model.DeleteSelected();
    EXPECT_EQ(model.mCacheNode, nullptr);
    EXPECT_EQ(DumpTree(&model), "r1 r2(r3 r4) r5 r6 r7 r8");
}

// Lookups in any order, through the cache, agree with the counted descent, also while the tree
// changes between them.
TEST(XList, CachedLookupsAgreeWithTheTree) {
    std::mt19937 rng(7);
    OutlineModel model;
    std::vector<nodeClass*> nodes{&model};
    for (int i = 0; i < 300; ++i) {
        auto* n = new CStrNode;
        nodes[rng() % nodes.size()]->AppendChild(n);
        nodes.push_back(n);
    }
    // From here on the nodes vector must not be used, since the deletions below leave freed nodes
    // in it.
    for (int step = 0; step < 5000; ++step) {
        int32_t count = model.Count();
        int32_t row = int32_t(rng() % uint32_t(count + 2));
        // Half of the rows lie within 4 of the cached one, on both sides of the three-row limit.
        // The others run from 0 to count + 1, so both ends are overstepped too.
        if (rng() % 2)
            row = model.mCacheIndex + int32_t(rng() % 9) - 4;
        // The qualified call goes past the cache, which makes it an independent answer to compare
        // with.
        nodeClass* want = model.nodeClass::NodeAt(row);
        ASSERT_EQ(model.NodeAt(row), want) << step;
        if (want) {
            ASSERT_EQ(model.IndexOf(want), row) << step;
        }
        if (step % 97 == 0 && count > 1) {
            // Just one node is marked, and its children move up into its place, so the count drops
            // by exactly 1.
            nodeClass* victim = model.nodeClass::NodeAt(1 + int32_t(rng() % uint32_t(count)));
            victim->SetMarked(true);
            model.DeleteSelected();
        }
    }
}

} // namespace
