/*
 * Looks up and deletes the texts whose pointers mList holds. The two FindIndex overloads hand over
 * to each other in opposite cases: sorted lists search with a string object, unsorted ones scan
 * with a C text. Both use the case rule that the constructor built into the sort order, so
 * mCaseMode must not change while a sorted list is in use.
 */
#include "util/XStrList.h"

namespace {

// Null texts sort first, so a stray null entry cannot crash a sorted lookup.
int32_t CompareTexts(const void* key, const void* entry, bool caseSensitive) {
    const auto* k = static_cast<const CUtilStr*>(key);
    const auto* e = static_cast<const CUtilStr*>(entry);
    if (k == nullptr)
        return e == nullptr ? 0 : 1;
    // A null entry makes Compare return -1, which places it before the key.
    return k->Compare(e, caseSensitive);
}

int32_t CompareWithCase(const void* key, const void* entry) {
    return CompareTexts(key, entry, true);
}

int32_t CompareWithoutCase(const void* key, const void* entry) {
    return CompareTexts(key, entry, false);
}

} // namespace

CUtilStr& StrListScratch() {
    static CUtilStr scratch;
    return scratch;
}

XStrList::XStrList(uint8_t caseMode, uint8_t mode) : mCaseMode(caseMode), mList(mode) {
    if (mode == XPtrList::SortAscending || mode == XPtrList::SortDescending)
        mList.SetCompFunc(caseMode == CaseBlind ? CompareWithoutCase : CompareWithCase,
                          mode == XPtrList::SortAscending);
}

XStrList::~XStrList() {
    DeleteAll();
}

void XStrList::DeleteAll() {
    void* entry;
    // A null entry still fetches as true, so only the end of the list stops the loop.
    for (int32_t i = 1; mList.Fetch(i, &entry); ++i)
        delete static_cast<CUtilStr*>(entry);
    mList.RemoveAll();
}

int32_t XStrList::FindIndex(const char* text) const {
    if (text == nullptr)
        return 0;
    if (mList.IsSorted()) {
        CUtilStr& scratch = StrListScratch();
        scratch.Wipe();
        scratch.Append(text);
        return FindIndex(&scratch);
    }
    void* entry;
    for (int32_t i = 1; mList.Fetch(i, &entry); ++i) {
        const auto* s = static_cast<const CUtilStr*>(entry);
        if (s != nullptr && s->Compare(text, CaseSensitive()) == 0)
            return i;
    }
    return 0;
}

int32_t XStrList::FindIndex(const CUtilStr* s) const {
    if (s == nullptr)
        return 0;
    if (!mList.IsSorted())
        return FindIndex(s->GetCStr());
    int32_t pos = mList.FindInsertPos(s);
    // pos entries sort before s, so the first possible match is entry pos + 1; past the end Fetch
    // gives null.
    const auto* entry = static_cast<const CUtilStr*>(mList.Fetch(pos + 1));
    return entry != nullptr && entry->Compare(s, CaseSensitive()) == 0 ? pos + 1 : 0;
}
