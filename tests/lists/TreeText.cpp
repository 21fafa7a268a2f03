/*
 * Turns outline text into a tree, turns a tree back into such text, and checks a tree's links and
 * counts. None of the three recurses, and the dump and the check read the fields directly, so they
 * don't fill the cached counts they may be used to examine.
 */
#include "TreeText.h"

#include <unordered_map>
#include <vector>

#include "lists/CStrNode.h"

void BuildTree(nodeClass* root, const char* text) {
    std::vector<nodeClass*> parents{root};
    nodeClass* last = nullptr;
    for (const char* p = text; *p;) {
        char c = *p;
        if (c == ' ') {
            ++p;
        } else if (c == '(') {
            // The node made last becomes the parent of what follows, so a bracket must come after
            // a name and each closing one must match an opening one.
            parents.push_back(last);
            ++p;
        } else if (c == ')') {
            // The closed node is the latest again, so in "A(B)(C)" both B and C go under A.
            last = parents.back();
            parents.pop_back();
            ++p;
        } else {
            bool marked = c == '*';
            if (marked)
                ++p;
            std::string name;
            while (*p && *p != ' ' && *p != '(' && *p != ')')
                name += *p++;
            nodeClass* node = name == "#" ? new nodeClass : new CStrNode(name.c_str());
            node->SetMarked(marked);
            parents.back()->AppendChild(node);
            last = node;
        }
    }
}

std::string DumpTree(nodeClass* root) {
    std::string out;
    // Iterative, so that dumping a deep tree is as safe as the tree itself.
    nodeClass* n = root->mFirstChild;
    while (n) {
        if (n->IsMarked())
            out += '*';
        if (auto* s = dynamic_cast<CStrNode*>(n))
            out.append(s->GetCStr(), s->Length());
        else
            out += '#';
        if (n->mFirstChild) {
            out += '(';
            n = n->mFirstChild;
            continue;
        }
        // Climb until a node has a next sibling, closing one bracket for each level left. After C
        // in "A(B(C)) D" this writes "))" and stops at A; the root gets no bracket, as none was
        // opened for it.
        while (n != root && !n->mNext) {
            n = n->mParent;
            if (n != root)
                out += ')';
        }
        if (n == root)
            break;
        out += ' ';
        n = n->mNext;
    }
    return out;
}

std::string CheckTree(nodeClass* root) {
    std::vector<nodeClass*> todo{root};
    std::vector<nodeClass*> order;
    while (!todo.empty()) {
        nodeClass* n = todo.back();
        todo.pop_back();
        order.push_back(n);
        int32_t children = 0;
        nodeClass* prev = nullptr;
        for (nodeClass* c = n->mFirstChild; c; c = c->mNext) {
            if (c->mParent != n)
                return "a child's parent is wrong";
            // This also ends the walk when a sibling list loops back on itself, since a node met
            // twice cannot have two previous siblings.
            if (c->mPrev != prev)
                return "a child's previous sibling is wrong";
            prev = c;
            ++children;
            todo.push_back(c);
        }
        if (n->mLastChild != prev)
            return "the last child is wrong";
        if (n->mChildCount != children)
            return "mChildCount is wrong";
    }
    // Parents come before their children in order, so a backwards pass meets children first.
    std::unordered_map<nodeClass*, int32_t> descendants;
    for (size_t i = order.size(); i-- > 0;) {
        nodeClass* n = order[i];
        int32_t total = 0;
        for (nodeClass* c = n->mFirstChild; c; c = c->mNext)
            total += 1 + descendants[c];
        descendants[n] = total;
        // A count of -1 means not cached. Counts leave out the node itself: in "A(B C) D" A has 2
        // and the root 4.
        if (n->mCount != -1 && n->mCount != total)
            return "a cached count is wrong";
    }
    return {};
}
