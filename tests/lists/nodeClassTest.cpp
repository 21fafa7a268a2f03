#include "lists/nodeClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeText.h"
#include "lists/CStrNode.h"

namespace {

std::string Name(nodeClass* n) {
    auto* s = dynamic_cast<CStrNode*>(n);
    return s ? std::string(s->GetCStr()) : std::string(n ? "#" : "null");
}

// A root that records what reaches it, as a list model would.
struct RecordingRoot : nodeClass {
    void Changed(int32_t delta) override {
        nodeClass::Changed(delta);
        ++changes;
    }
    void NodeMoved(nodeClass* node) override { moved.push_back(Name(node)); }
    int changes = 0;
    std::vector<std::string> moved;
};

// Counts live instances, to show what destruction frees.
struct Counted : nodeClass {
    Counted() { ++live; }
    ~Counted() override { --live; }
    static inline int live = 0;
};

// A chain of depth nodes below root, built from the bottom so that each link is a shallow one.
nodeClass* BuildChain(nodeClass* root, int32_t depth) {
    nodeClass* top = nullptr;
    nodeClass* leaf = nullptr;
    for (int32_t i = 0; i < depth; ++i) {
        auto* n = new nodeClass;
        if (top)
            n->AppendChild(top);
        else
            leaf = n;
        top = n;
    }
    root->AppendChild(top);
    return leaf;
}

TEST(nodeClass, NewNodeIsAnEmptyDetachedRoot) {
    nodeClass root;
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.NodeAt(1), nullptr);
    EXPECT_EQ(root.IndexOf(&root), 0);
    EXPECT_EQ(root.IndexOf(nullptr), 0);
    EXPECT_EQ(root.Depth(nullptr), 0);
    EXPECT_EQ(root.LastDescendant(), nullptr);
    EXPECT_EQ(root.mTypeCode, 1);
    auto* child = new nodeClass;
    root.AppendChild(child);
    EXPECT_EQ(child->Depth(&root), 1);
    nodeClass stranger;
    EXPECT_EQ(root.IndexOf(&stranger), 0);
}

TEST(nodeClass, RowsFollowOutlineOrder) {
    nodeClass root;
    BuildTree(&root, "A(A1(A11) A2) B(B1)");
    const std::vector<std::string> rows{"A", "A1", "A11", "A2", "B", "B1"};
    const std::vector<int32_t> depths{1, 2, 3, 2, 1, 2};
    const std::vector<int32_t> closing{0, 0, 1, 1, 1, 2};
    ASSERT_EQ(root.Count(), 6);
    nodeClass* walked = root.NextInOutline(&root);
    for (int32_t row = 1; row <= 6; ++row) {
        nodeClass* n = root.NodeAt(row);
        EXPECT_EQ(Name(n), rows[row - 1]) << row;
        EXPECT_EQ(root.IndexOf(n), row);
        EXPECT_EQ(n->Depth(&root), depths[row - 1]) << row;
        EXPECT_EQ(n->ClosingLevels(&root), closing[row - 1]) << row;
        EXPECT_EQ(walked, n) << row;
        EXPECT_EQ(n->PrevInOutline(&root), root.NodeAt(row - 1)) << row;
        walked = walked->NextInOutline(&root);
    }
    EXPECT_EQ(walked, nullptr);
    EXPECT_EQ(Name(root.LastDescendant()), "B1");
    // Rows are counted below the root asked: A's outline is A1, A11, A2.
    nodeClass* a = root.NodeAt(1);
    EXPECT_EQ(Name(a->NodeAt(2)), "A11");
    EXPECT_EQ(a->IndexOf(root.NodeAt(4)), 3);
    EXPECT_EQ(a->IndexOf(root.NodeAt(5)), 0);
    EXPECT_EQ(root.NodeAt(4)->NextInOutline(a), nullptr);
}

TEST(nodeClass, FailedNodeAtLeavesTheCountCached) {
    nodeClass root;
    BuildTree(&root, "A(A1 A2) B");
    for (int32_t row : {0, -1, 5, 6}) {
        EXPECT_EQ(root.NodeAt(row), nullptr) << row;
    }
    EXPECT_EQ(root.mCount, 4);
    EXPECT_EQ(CheckTree(&root), "");
}

TEST(nodeClass, ChangesClearCountsOnlyAlongThePathToTheRoot) {
    RecordingRoot root;
    BuildTree(&root, "A(A1(A11)) B(B1)");
    root.Count();
    nodeClass* a11 = root.NodeAt(3);
    nodeClass* b = root.NodeAt(4);
    int before = root.changes;
    a11->AppendChild(new nodeClass);
    EXPECT_EQ(root.changes, before + 1);
    EXPECT_EQ(root.mCount, -1);
    EXPECT_EQ(root.NodeAt(1)->mCount, -1);
    EXPECT_EQ(a11->mCount, -1);
    EXPECT_EQ(b->mCount, 1);
    EXPECT_EQ(root.Count(), 6);
    EXPECT_EQ(CheckTree(&root), "");
}

TEST(nodeClass, LinkOperationsIgnoreWhatTheyCannotDo) {
    nodeClass root;
    BuildTree(&root, "A B");
    nodeClass* a = root.NodeAt(1);
    a->InsertAfter(nullptr);
    a->InsertAfter(a);
    root.AppendChild(nullptr);
    root.InsertFirst(nullptr);
    EXPECT_EQ(DumpTree(&root), "A B");

    // After a detached anchor the node ends detached too.
    nodeClass loose;
    auto* b = root.NodeAt(2);
    b->InsertAfter(&loose);
    EXPECT_EQ(b->mParent, nullptr);
    EXPECT_EQ(DumpTree(&root), "A");
    delete b;

    // Adopting needs a parent to place the children under; an ancestor's children cannot follow.
    nodeClass other;
    BuildTree(&other, "X Y");
    loose.AdoptChildren(&other);
    a->AdoptChildren(&root);
    EXPECT_EQ(DumpTree(&root), "A");
    EXPECT_EQ(DumpTree(&other), "X Y");
}

TEST(nodeClass, LinkOperationsPlaceNodes) {
    nodeClass root;
    BuildTree(&root, "A(A1 A2) B");
    nodeClass* a = root.NodeAt(1);
    nodeClass* b = root.NodeAt(4);
    b->InsertAfter(root.NodeAt(2));
    EXPECT_EQ(DumpTree(&root), "A(A1 B A2)");
    a->InsertFirst(new CStrNode("F"));
    a->AppendChild(new CStrNode("L"));
    EXPECT_EQ(DumpTree(&root), "A(F A1 B A2 L)");
    a->AdoptChildren(a);
    EXPECT_EQ(DumpTree(&root), "A F A1 B A2 L");
    nodeClass other;
    BuildTree(&other, "X(X1) Y");
    b->AdoptChildren(&other);
    EXPECT_EQ(DumpTree(&root), "A F A1 B X(X1) Y A2 L");
    EXPECT_EQ(DumpTree(&other), "");
    nodeClass* f = root.NodeAt(2);
    f->Unlink();
    EXPECT_EQ(f->mParent, nullptr);
    EXPECT_EQ(DumpTree(&root), "A A1 B X(X1) Y A2 L");
    delete f;
    EXPECT_EQ(CheckTree(&root), "");
    EXPECT_EQ(CheckTree(&other), "");
}

TEST(nodeClass, DestroyingANodeFreesItsSubtreeAndTellsTheParent) {
    {
        RecordingRoot root;
        auto* a = new Counted;
        root.AppendChild(a);
        for (int i = 0; i < 3; ++i) {
            auto* c = new Counted;
            a->AppendChild(c);
            c->AppendChild(new Counted);
        }
        root.AppendChild(new Counted);
        EXPECT_EQ(Counted::live, 8);
        int before = root.changes;
        delete a;
        EXPECT_EQ(Counted::live, 1);
        EXPECT_GT(root.changes, before);
        EXPECT_EQ(root.Count(), 1);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(nodeClass, DeleteSelectedPromotesUnmarkedDescendants) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"*A(A1 A2) B", "A1 A2 B"},
        {"*A(*A1(X Y) A2) B", "X Y A2 B"},
        {"A(*A1(X) A2) B", "A(X A2) B"},
        {"A(A1 *A2) B(*B1)", "A(A1) B"},
        {"*A(*B(*C)) *D", ""},
        {"A(B(C(*D(E))))", "A(B(C(E)))"},
        {"A B", "A B"},
    };
    for (const Case& c : cases) {
        nodeClass root;
        BuildTree(&root, c.before);
        root.DeleteSelected();
        EXPECT_EQ(DumpTree(&root), c.after) << c.before;
        EXPECT_EQ(CheckTree(&root), "") << c.before;
    }
}

TEST(nodeClass, ConstrainDropClampsToLegalPositions) {
    struct Case {
        const char* tree;
        int32_t row, level, wantRow, wantLevel;
    };
    const Case cases[] = {
        {"", 3, 2, 0, 0},
        {"A(A1 A2) B", 3, 0, 3, 0},
        {"A(A1 A2) B", 3, 5, 3, 2},
        {"A(A1 A2) B", 1, 0, 1, 1},
        {"A(A1 A2) B", 9, 7, 4, 1},
        {"A(A1 A2) B", 4, -3, 4, 0},
        {"A(A1 A2) B", 0, 4, 0, 0},
        {"A(A1 A2) B", -2, 1, 0, 0},
        // Below a deep last child every closing level is legal.
        {"A(B(C))", 3, 0, 3, 0},
        // A childless node followed by a sibling: as its child or as its sibling only.
        {"A(B(C D))", 3, 0, 3, 2},
    };
    for (const Case& c : cases) {
        nodeClass root;
        BuildTree(&root, c.tree);
        int32_t row = c.row, level = c.level;
        EXPECT_TRUE(root.ConstrainDrop(&row, &level));
        EXPECT_EQ(row, c.wantRow) << c.tree << " " << c.row << "," << c.level;
        EXPECT_EQ(level, c.wantLevel) << c.tree << " " << c.row << "," << c.level;
    }
}

TEST(nodeClass, MoveSelectedCases) {
    struct Case {
        const char* before;
        int32_t row, level;
        const char* after;
    };
    const Case cases[] = {
        {"A B *C", 1, 1, "A(*C) B"},
        {"A B *C", 0, 0, "*C A B"},
        {"A B *C", 2, 0, "A B *C"},
        // The drop row and every row above it marked: the moved nodes go first.
        {"*A *B C *D", 2, 0, "*A *B *D C"},
        // The level at the anchor's depth: the anchor's first children.
        {"A(A1) B *C", 1, 1, "A(*C A1) B"},
        // A marked subtree travels whole, marks inside it included.
        {"A *B(*B1) C", 0, 0, "*B(*B1) A C"},
        {"*A B(B1 B2) *C", 4, 1, "B(B1 B2 *A *C)"},
        {"*A B(B1 B2) *C", 4, 0, "B(B1 B2) *A *C"},
        // Climbing from the anchor reaches a marked ancestor: it loses its mark and stays.
        {"A *P(X Y) B *Q", 4, 0, "A P(X Y) *Q B"},
    };
    for (const Case& c : cases) {
        RecordingRoot root;
        BuildTree(&root, c.before);
        int32_t row = c.row, level = c.level;
        root.ConstrainDrop(&row, &level);
        ASSERT_EQ(row, c.row) << c.before;
        ASSERT_EQ(level, c.level) << c.before;
        root.MoveSelected(row, level);
        EXPECT_EQ(DumpTree(&root), c.after) << c.before << " to " << c.row << "," << c.level;
        EXPECT_EQ(CheckTree(&root), "") << c.before;
    }
}

TEST(nodeClass, MoveSelectedReportsEachMovedNode) {
    RecordingRoot root;
    BuildTree(&root, "*A B(*B1(*X)) C *D");
    root.MoveSelected(5, 0);
    EXPECT_EQ(DumpTree(&root), "B C *A *B1(*X) *D");
    // The holder gives its nodes back last first, so that each goes to the same place.
    EXPECT_EQ(root.moved, (std::vector<std::string>{"D", "B1", "A"}));
}

TEST(nodeClass, MoveSelectedTakesALevelBelowZeroAsZero) {
    nodeClass root;
    BuildTree(&root, "A(A1(A2)) *B");
    root.MoveSelected(3, -4);
    EXPECT_EQ(DumpTree(&root), "A(A1(A2)) *B");
    root.MoveSelected(0, -1);
    EXPECT_EQ(DumpTree(&root), "*B A(A1(A2))");
}

// A root class whose Changed does more work on another tree, and one that keeps changes to
// itself: the climb to the root must survive the first and stop at the second.
TEST(nodeClass, ChangedReachesEachRootThroughOverrides) {
    struct Meddler : nodeClass {
        void Changed(int32_t delta) override {
            nodeClass::Changed(delta);
            if (side && delta == 0)
                side->AppendChild(new nodeClass);
        }
        nodeClass* side = nullptr;
    };
    struct Wall : nodeClass {
        void Changed(int32_t delta) override { mChildCount += delta; }
    };
    RecordingRoot top, sideRoot;
    auto* meddler = new Meddler;
    top.AppendChild(meddler);
    auto* deep = new nodeClass;
    meddler->AppendChild(deep);
    sideRoot.AppendChild(new nodeClass);
    meddler->side = sideRoot.mFirstChild;
    int topBefore = top.changes, sideBefore = sideRoot.changes;
    deep->AppendChild(new nodeClass);
    EXPECT_EQ(top.changes, topBefore + 1);
    EXPECT_EQ(sideRoot.changes, sideBefore + 1);
    EXPECT_EQ(top.Count(), 3);
    EXPECT_EQ(sideRoot.Count(), 2);

    RecordingRoot outer;
    auto* wall = new Wall;
    outer.AppendChild(wall);
    auto* inner = new nodeClass;
    wall->AppendChild(inner);
    int outerBefore = outer.changes;
    inner->AppendChild(new nodeClass);
    EXPECT_EQ(outer.changes, outerBefore);
}

// Trees far deeper than a stack could follow by recursion, under every operation that visits
// them. Reading is bounded separately (see the stream tests).
TEST(nodeClass, DeepTreesAreSafe) {
    constexpr int32_t depth = 200000;
    auto* root = new nodeClass;
    nodeClass* leaf = BuildChain(root, depth);
    EXPECT_EQ(root->Count(), depth);
    EXPECT_EQ(root->NodeAt(depth), leaf);
    EXPECT_EQ(root->IndexOf(leaf), depth);
    EXPECT_EQ(leaf->Depth(root), depth);
    EXPECT_EQ(leaf->ClosingLevels(root), depth);
    EXPECT_EQ(root->LastDescendant(), leaf);
    EXPECT_EQ(leaf->NextInOutline(root), nullptr);
    EXPECT_EQ(CheckTree(root), "");
    delete root;

    // Deleting marked nodes deep inside promotes their subtrees.
    root = new nodeClass;
    leaf = BuildChain(root, 20000);
    root->NodeAt(10000)->SetMarked(true);
    root->NodeAt(10001)->SetMarked(true);
    leaf->SetMarked(true);
    root->DeleteSelected();
    EXPECT_EQ(root->Count(), 19997);
    EXPECT_EQ(root->LastDescendant()->Depth(root), 19997);
    delete root;
}

} // namespace
