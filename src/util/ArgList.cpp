#include "util/ArgList.h"

ArgNode::~ArgNode() {
    if (mOwnsObject != 0 && mObject != nullptr)
        delete mObject;
    // Unlinked one at a time: a recursive delete of a long chain would run out of stack.
    ArgNode* next = mNext;
    mNext = nullptr;
    while (next != nullptr) {
        ArgNode* after = next->mNext;
        next->mNext = nullptr;
        delete next;
        next = after;
    }
}

ArgList::~ArgList() {
    delete mHead;
    mHead = nullptr;
}

namespace {
// Constant-initialised, so they exist before any other static initialiser can ask for them.
ArgList gSharedArgLists[4];
} // namespace

ArgList* SharedArgList(int32_t which) {
    if (which < 1 || which > 4)
        return nullptr;
    return &gSharedArgLists[which - 1];
}
