#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// A list of pointers kept in the bytes of a CUtilStr: entry i (counted from 1) occupies the
// pointer-sized bytes from (i - 1) * sizeof(void*) + 1 on. The entries are not aligned in the block
// and are only ever copied in and out with memcpy.
//
// Indices count from 1; 0 and indices past the end are no errors (Fetch gives null or false,
// RemoveElement false, FindIndex 0). The list owns nothing that its entries point to.
//
// Whether the list is sorted is decided by its compare routine alone; the ordering mode sets the
// removal policy and, when sorted, the direction. A CompFunc(key, entry) is negative when the entry
// belongs before the key in ascending order, 0 when equal, positive when after (the sign
// convention of CUtilStr::Compare). A sorted Add places a new entry before all entries equal to
// it; FindIndex on a sorted list therefore finds only the first of several equal entries.
//
// Growing the array may throw std::bad_alloc; the list then keeps its entries.
class XPtrList : public CUtilStr {
public:
    using CompFunc = int32_t (*)(const void* key, const void* entry);

    static constexpr uint8_t OrderKept = 0;      // Add appends; removal closes the gap
    static constexpr uint8_t OrderFast = 1;      // removal moves the last entry into the gap
    static constexpr uint8_t SortAscending = 2;  // kept sorted by the compare routine
    static constexpr uint8_t SortDescending = 3; // kept sorted, largest first

    // Selects the constructor that also sorts modes 2 and 3 by address.
    struct DefaultOrderTag {};
    static constexpr DefaultOrderTag DefaultOrder{};

    explicit XPtrList(uint8_t mode = OrderKept);
    XPtrList(uint8_t mode, DefaultOrderTag);
    ~XPtrList() override;

    int32_t Count() const { return static_cast<int32_t>(mStrLen / sizeof(void*)); }

    // Empties the list: its order is fixed from now on.
    void SetCompFunc(CompFunc fn, bool ascending);
    uint8_t Ordering() const { return mOrdering; }
    bool IsSorted() const { return mCompFunc != nullptr; }

    // The 1-based index of the new entry.
    int32_t Add(void* item);
    // The number of entries that come strictly before key in the list's order.
    int32_t FindInsertPos(const void* key) const;
    int32_t FindIndex(const void* item) const;
    bool Remove(const void* item);
    bool RemoveElement(int32_t index);
    void RemoveAll() { Wipe(); }
    void* Fetch(int32_t index) const;
    // With out null: false and nothing done. Out of range: null stored, false.
    bool Fetch(int32_t index, void** out) const;

protected:
    void* EntryAt(int32_t zeroBased) const;

    uint8_t mOrdering;
    CompFunc mCompFunc = nullptr;
};

// The default compare routine: the order of the two addresses (entry against key), -1, 0 or 1.
int32_t ComparePtrValues(const void* key, const void* entry);
