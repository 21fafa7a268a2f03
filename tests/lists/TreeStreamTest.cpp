/*
 * Checks the stored form of an outline: a node's record is its type code, its children's records,
 * a zero byte and, for a text node, a 4-byte length and the text. Tests write a tree to a memory
 * stream, then compare the bytes or read them into a second root; others feed hand-made or cut
 * bytes and look at the error and the nodes kept. The fixture registers the standard node types
 * first, because reading makes nodes through that registry.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "MemStreams.h"
#include "TreeText.h"
#include "lists/CStrNode.h"
#include "lists/nodeClass.h"

using namespace std::string_literals;

namespace {

class TreeStream : public ::testing::Test {
protected:
    void SetUp() override { RegisterStandardNodeTypes(); }

    static std::string Written(nodeClass& root) {
        CTvOStream out;
        root.Write(&out);
        EXPECT_TRUE(out.NoErr());
        return Bytes(out);
    }
};

// Type codes and texts of the whole tree, in outline order, for comparing two trees.
std::string Shape(nodeClass* root) {
    // In a dump a text node named "#" looks like a plain node, so the codes and depths follow it.
    // Two nested plain nodes give "#(#) | 1:1 1:2".
    std::string out = DumpTree(root) + " |";
    for (nodeClass* n = root->NextInOutline(root); n; n = n->NextInOutline(root))
        out += ' ' + std::to_string(n->mTypeCode) + ':' + std::to_string(n->Depth(root));
    return out;
}

TEST_F(TreeStream, RecordsHaveTheirByteImages) {
    nodeClass plain;
    EXPECT_EQ(Written(plain), "\x01\x00"s);
    BuildTree(&plain, "# #");
    EXPECT_EQ(Written(plain), "\x01\x01\x00\x01\x00\x00"s);

    // The text comes after the end of its (empty) list of children.
    CStrNode text("abc");
    // The literal is split because the escape before it would take a, b and c as more hex digits.
    // The s suffix keeps the zero bytes, where a plain C string would end at the first.
    EXPECT_EQ(Written(text), "\x02\x00\x03\x00\x00\x00"
                             "abc"s);
    nodeClass root;
    BuildTree(&root, "ab(#)");
    // Root 01, then ab's record: 02, its child 01 00, 00 to end its children, length 2 and the
    // text. The last 00 ends the root's children.
    EXPECT_EQ(Written(root), "\x01\x02\x01\x00\x00\x02\x00\x00\x00"
                             "ab\x00"s);
}

TEST_F(TreeStream, ReadBackGivesTheSameTree) {
    nodeClass root;
    BuildTree(&root, "A(A1 #(x y) A2) # B()");
    root.NodeAt(2)->mFlags = 6;
    MemIStream in(Written(root));
    nodeClass copy;
    copy.Read(&in);
    EXPECT_TRUE(in.NoErr()) << in.GetErr();
    EXPECT_EQ(DumpTree(&copy), "A(A1 #(x y) A2) # B");
    EXPECT_EQ(Shape(&copy), Shape(&root));
    // Flags are not stored.
    EXPECT_EQ(copy.NodeAt(2)->mFlags, 0);
    EXPECT_EQ(CheckTree(&copy), "");
}

TEST_F(TreeStream, AnUnknownTypeCodeStopsReadingAndKeepsWhatWasRead) {
    // Root, child A (with child B) complete, then a record of type 200.
    const std::string bytes = "\x01"
                              "\x02\x02\x00\x01\x00\x00\x00"
                              "B"
                              "\x00\x01\x00\x00\x00"
                              "A"
                              "\xC8\x00\x00\x00"s;
    MemIStream in(bytes);
    nodeClass root;
    root.Read(&in);
    // 0xC8 has no factory. B's record stands inside A's list of children and A's text follows that
    // list, so both nodes are complete by then.
    EXPECT_EQ(in.GetErr(), kErrCorrupt);
    EXPECT_EQ(DumpTree(&root), "A(B)");
    EXPECT_EQ(CheckTree(&root), "");
}

TEST_F(TreeStream, ReadingStopsAtTheEndOfTheData) {
    nodeClass full;
    BuildTree(&full, "A(B C) D");
    std::string bytes = Written(full);
    // Every cut of the record reads without harm; a text that did not arrive whole is empty.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        MemIStream in(bytes.substr(0, cut));
        nodeClass root;
        root.Read(&in);
        // Losing just the last byte is an error too: the root's list of children then lacks its
        // closing zero.
        EXPECT_FALSE(in.NoErr()) << cut;
        EXPECT_EQ(CheckTree(&root), "") << cut;
        for (nodeClass* n = root.mFirstChild; n; n = n->NextInOutline(&root)) {
            auto* s = static_cast<CStrNode*>(n);
            EXPECT_LE(s->Length(), 1u) << cut;
        }
    }
    // Without its last two bytes (the end of D's text and of the root's children) only the text
    // of D is missing.
    MemIStream in(bytes.substr(0, bytes.size() - 2));
    nodeClass root;
    root.Read(&in);
    // D's node was already in the tree when its text failed, so it stays as an empty name after
    // the separating space.
    EXPECT_EQ(DumpTree(&root), "A(B C) ");
}

TEST_F(TreeStream, ReadOnAFailedOrMissingStreamDoesNothing) {
    nodeClass root;
    root.Read(nullptr);
    MemIStream in("\x01\x01\x00\x00"s);
    in.ThrowErr(kErrEndOfFile);
    root.Read(&in);
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(in.GetErr(), kErrEndOfFile);
}

TEST_F(TreeStream, NestingIsReadToTheLimitAndRefusedBeyondIt) {
    for (int32_t depth : {nodeClass::kMaxReadDepth, nodeClass::kMaxReadDepth + 1}) {
        std::string bytes(1, '\x01');
        // One code for the root and one for each nested node, then a zero to close each of them:
        // depth 2 would give 01 01 01 00 00 00.
        bytes.append(size_t(depth), '\x01');
        bytes.append(size_t(depth) + 1, '\0');
        MemIStream in(bytes, 4096);
        nodeClass root;
        root.Read(&in);
        if (depth == nodeClass::kMaxReadDepth) {
            EXPECT_TRUE(in.NoErr()) << in.GetErr();
            EXPECT_EQ(root.Count(), depth);
            EXPECT_EQ(Written(root), bytes);
        } else {
            EXPECT_EQ(in.GetErr(), kErrCorrupt);
            EXPECT_EQ(root.Count(), nodeClass::kMaxReadDepth);
        }
    }
}

TEST_F(TreeStream, AnErrorInTheOutputStopsFurtherChildren) {
    nodeClass root;
    BuildTree(&root, "a(b) c");
    CTvOStream out;
    out.ThrowErr(kErrWriteFailed);
    root.Write(&out);
    // The type code, then the end of the children; nothing of a, b or c.
    EXPECT_EQ(Bytes(out), "\x01\x00"s);
}

TEST_F(TreeStream, RegistryTakesEachCodeOnce) {
    // A factory links the new node under the parent itself; reading and MakeNode rely on that to
    // place it.
    auto factory = [](nodeClass* parent) -> nodeClass* {
        auto* n = new nodeClass;
        n->mTypeCode = 77;
        parent->AppendChild(n);
        return n;
    };
    EXPECT_TRUE(RegisterNodeType(77, factory));
    // The same pair may be registered again, but a taken code refuses another factory. Codes run
    // from 1 to 255: a code is one byte, and 0 already ends a list of children.
    EXPECT_TRUE(RegisterNodeType(77, factory));
    EXPECT_FALSE(RegisterNodeType(77, CStrNode::Make));
    EXPECT_FALSE(RegisterNodeType(kNodeTypeStr, factory));
    EXPECT_FALSE(RegisterNodeType(0, factory));
    EXPECT_FALSE(RegisterNodeType(256, factory));
    EXPECT_FALSE(RegisterNodeType(78, nullptr));
    EXPECT_EQ(MakeNode(79, nullptr), nullptr);

    nodeClass root;
    nodeClass* made = MakeNode(77, &root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mParent, &root);
    MemIStream in("\x01\x4D\x00\x00"s);
    nodeClass copy;
    copy.Read(&in);
    EXPECT_TRUE(in.NoErr());
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.NodeAt(1)->mTypeCode, 77);
}

// Random trees of plain and text nodes, of random shape and texts (zero bytes included), survive
// a write and a read unchanged.
TEST_F(TreeStream, RandomTreesRoundTrip) {
    std::mt19937 rng(20261222);
    for (int round = 0; round < 200; ++round) {
        nodeClass root;
        std::vector<nodeClass*> nodes{&root};
        int32_t size = int32_t(rng() % 60);
        for (int32_t i = 0; i < size; ++i) {
            nodeClass* parent = nodes[rng() % nodes.size()];
            nodeClass* n;
            if (rng() % 3 == 0) {
                n = new nodeClass;
            } else {
                auto* s = new CStrNode;
                std::string text;
                for (uint32_t k = rng() % 12; k > 0; --k)
                    text += char(rng() % 256);
                s->Append(text.data(), uint32_t(text.size()));
                n = s;
            }
            if (rng() % 4 == 0 && parent->mFirstChild)
                n->InsertAfter(parent->mFirstChild);
            else
                parent->AppendChild(n);
            nodes.push_back(n);
        }
        std::string bytes = Written(root);
        // Refills of 1 to 64 bytes let the buffer's edge fall inside lengths and texts as well as
        // between records.
        MemIStream in(bytes, uint16_t(1 + rng() % 64));
        nodeClass copy;
        copy.Read(&in);
        ASSERT_TRUE(in.NoErr()) << round;
        ASSERT_EQ(Shape(&copy), Shape(&root)) << round;
        // Random texts may hold spaces and brackets, so different trees could give the same dump;
        // the bytes tell them apart.
        ASSERT_EQ(Written(copy), bytes) << round;
        ASSERT_EQ(CheckTree(&copy), "") << round;
    }
}

} // namespace
