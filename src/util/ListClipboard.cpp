/*
 * Builds the shared pair of lists on first use and empties both on request.
 */
#include "util/ListClipboard.h"

ListClipboard::ListClipboard() : mPtrs(XPtrList::OrderKept, XPtrList::DefaultOrder), mStrs(0, 0) {}

void ListClipboard::Empty() {
    mStrs.DeleteAll();
    mPtrs.RemoveAll();
}

ListClipboard& ListClipboard::Shared() {
    static ListClipboard clipboard;
    return clipboard;
}
