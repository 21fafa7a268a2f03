#pragma once

#include "util/XPtrList.h"
#include "util/XStrList.h"

// The process-wide list clipboard: a list of pointers (unsorted, OrderKept) and a list of owned
// texts. What goes into it is the business of the list models that fill it. Destroyed at exit,
// the texts first.
class ListClipboard {
public:
    ListClipboard();
    ListClipboard(const ListClipboard&) = delete;
    ListClipboard& operator=(const ListClipboard&) = delete;

    // Deletes the texts, then forgets the pointers.
    void Empty();

    // The one clipboard of the process.
    static ListClipboard& Shared();

    XPtrList mPtrs;
    XStrList mStrs;
};
