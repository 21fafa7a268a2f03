/*
 * Keeps pointers as raw bytes of the inherited string, so the string's length alone determines the
 * entry count. With a compare routine set, Add and FindIndex both rely on the binary search in
 * FindInsertPos; without one, Add appends and FindIndex scans from the front. SetCompFunc has to
 * run before the list is filled, because it drops what is there.
 */
#include "util/XPtrList.h"

#include <cstring>
#include <functional>

namespace {
constexpr uint32_t kEntry = sizeof(void*);
}

int32_t ComparePtrValues(const void* key, const void* entry) {
    // Not a difference: on 64 bits a difference of addresses does not fit 32 bits.
    std::less<const void*> lt;
    if (lt(entry, key))
        return -1;
    if (lt(key, entry))
        return 1;
    return 0;
}

XPtrList::XPtrList(uint8_t mode) : mOrdering(mode) {}

XPtrList::XPtrList(uint8_t mode, DefaultOrderTag) : mOrdering(mode) {
    if (mode == SortAscending || mode == SortDescending)
        SetCompFunc(ComparePtrValues, mode == SortAscending);
}

XPtrList::~XPtrList() = default;

void XPtrList::SetCompFunc(CompFunc fn, bool ascending) {
    mCompFunc = fn;
    // Entries placed under another order would mislead the binary search, so none may stay.
    RemoveAll();
    mOrdering = ascending ? SortAscending : SortDescending;
}

void* XPtrList::EntryAt(int32_t zeroBased) const {
    void* entry;
    std::memcpy(&entry, mBuf + 1 + static_cast<std::size_t>(zeroBased) * kEntry, kEntry);
    return entry;
}

int32_t XPtrList::Add(void* item) {
    if (mCompFunc == nullptr) {
        Append(&item, kEntry);
        return Count();
    }
    int32_t pos = FindInsertPos(item);
    // Insert wants the number of bytes ahead of the new entry: with 8-byte pointers, position 2
    // gives offset 16.
    Insert(static_cast<uint32_t>(pos) * kEntry, &item, static_cast<int32_t>(kEntry));
    return pos + 1;
}

int32_t XPtrList::FindInsertPos(const void* key) const {
    int32_t count = Count();
    // Unsorted lists add at the end.
    if (count == 0 || mCompFunc == nullptr)
        return count;
    bool descending = mOrdering == SortDescending;
    // "Before" means the entry comes before the key in the list's order; tested by sign rather
    // than by multiplying by -1, which would overflow for the most negative result.
    auto entryBeforeKey = [&](int32_t r) { return descending ? r > 0 : r < 0; };
    int32_t lo = 0;
    int32_t hi = count - 1;
    int32_t mid = 0;
    bool before = false;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        before = entryBeforeKey(mCompFunc(key, EntryAt(mid)));
        if (before)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // The last probe is always next to the answer. Ascending entries 10, 20, 30 and key 20: mid 1
    // is not before the key, then mid 0 is, so the result is 1, ahead of the equal entry.
    return before ? mid + 1 : mid;
}

int32_t XPtrList::FindIndex(const void* item) const {
    int32_t count = Count();
    if (mCompFunc != nullptr) {
        int32_t pos = FindInsertPos(item);
        // The match is by address even if the compare routine looks at contents, so an equal but
        // distinct object gives 0.
        return pos < count && EntryAt(pos) == item ? pos + 1 : 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (EntryAt(i) == item)
            return i + 1;
    }
    return 0;
}

bool XPtrList::Remove(const void* item) {
    // An absent item yields index 0, which RemoveElement refuses.
    return RemoveElement(FindIndex(item));
}

bool XPtrList::RemoveElement(int32_t index) {
    int32_t count = Count();
    if (index < 1 || index > count)
        return false;
    char* entry = mBuf + 1 + static_cast<std::size_t>(index - 1) * kEntry;
    if (mOrdering == OrderFast) {
        // The last entry fills the gap: constant cost, which the registries rely on.
        if (index != count)
            std::memcpy(entry, mBuf + 1 + static_cast<std::size_t>(count - 1) * kEntry, kEntry);
    } else {
        // Sorted lists come here too, since moving the last entry into the gap would break their
        // order.
        std::memmove(entry, entry + kEntry, static_cast<std::size_t>(count - index) * kEntry);
    }
    mStrLen -= kEntry;
    return true;
}

void* XPtrList::Fetch(int32_t index) const {
    if (index < 1 || index > Count())
        return nullptr;
    return EntryAt(index - 1);
}

bool XPtrList::Fetch(int32_t index, void** out) const {
    if (out == nullptr)
        return false;
    if (index < 1 || index > Count()) {
        *out = nullptr;
        return false;
    }
    *out = EntryAt(index - 1);
    return true;
}
