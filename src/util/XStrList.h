#pragma once

#include "util/XPtrList.h"

#include <cstdint>

// A list of texts that it owns: mList holds pointers to heap CUtilStr objects. A text enters by
// mList.Add of a `new CUtilStr` and is deleted by DeleteAll or the list's destruction; null entries
// are allowed and skipped.
//
// Case mode 2 compares without regard to case ("a" to "z" only), any other value with case. In
// the sorted modes (2, 3) mList is sorted by text.
class XStrList {
public:
    static constexpr uint8_t CaseBlind = 2;

    XStrList(uint8_t caseMode, uint8_t mode);
    XStrList(const XStrList&) = delete;
    XStrList& operator=(const XStrList&) = delete;
    virtual ~XStrList();

    void DeleteAll();
    // The 1-based index of the first entry equal to text under the case rule, or 0.
    virtual int32_t FindIndex(const char* text) const;
    // On a sorted list, only the first of several equal entries is found.
    int32_t FindIndex(const CUtilStr* s) const;

    uint8_t mCaseMode;
    XPtrList mList;

private:
    bool CaseSensitive() const { return mCaseMode != CaseBlind; }
};

// The string a sorted XStrList copies a C text into to look it up; made on first use.
CUtilStr& StrListScratch();
