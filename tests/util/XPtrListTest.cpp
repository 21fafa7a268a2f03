/*
 * These tests fix what callers of the pointer list can rely on: entries are numbered from 1, and 0
 * or a null pointer reports a miss. Items are pointers into gValues, which all tests share, so a
 * test writes a value first and then adds its pointer for the compare routine to read. Entries and
 * Values copy a list out through Fetch, and the tests compare those copies with the expected
 * order. The last test checks that Add leaves the list as it was when memory runs out.
 */
#include "util/XPtrList.h"

#include "AllocFaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Items whose values the compare routines read; pointers into one array, so their addresses run
// in value order only where the test wants it.
int gValues[16];

void* P(int i) {
    return &gValues[i];
}

// The sign tells where the entry stands relative to the key: key 3 against entry 5 gives 2,
// positive because the entry is larger. ComparePtrValues follows the same convention.
int32_t ByValue(const void* key, const void* entry) {
    return *static_cast<const int*>(entry) - *static_cast<const int*>(key);
}

std::vector<void*> Entries(const XPtrList& list) {
    std::vector<void*> out;
    for (int32_t i = 1; i <= list.Count(); ++i)
        out.push_back(list.Fetch(i));
    return out;
}

// Reads through each pointer, so the list must hold no null entry; Entries copes with nulls.
std::vector<int> Values(const XPtrList& list) {
    std::vector<int> out;
    for (void* p : Entries(list))
        out.push_back(*static_cast<int*>(p));
    return out;
}

// A list sorted by value whose items hold the given values, in gValues from slot 0.
void AddByValue(XPtrList& list, std::vector<int> values,
                std::vector<int32_t>* positions = nullptr) {
    for (size_t i = 0; i < values.size(); ++i) {
        // The value has to be in place before Add, because a sorted list reads it to choose the
        // position.
        gValues[i] = values[i];
        int32_t at = list.Add(P(static_cast<int>(i)));
        if (positions != nullptr)
            positions->push_back(at);
    }
}

TEST(XPtrList, NewListIsEmpty) {
    XPtrList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Fetch(0), nullptr);
    EXPECT_EQ(list.Fetch(1), nullptr);
    EXPECT_EQ(list.Fetch(-1), nullptr);
    EXPECT_EQ(list.FindIndex(P(0)), 0);
    EXPECT_EQ(list.FindIndex(nullptr), 0);
    EXPECT_FALSE(list.Remove(P(0)));
    // A sorted list searches for its position, so the search must also cope with zero entries.
    XPtrList sorted(XPtrList::SortAscending, XPtrList::DefaultOrder);
    EXPECT_EQ(sorted.FindInsertPos(P(3)), 0);
    EXPECT_EQ(sorted.FindIndex(P(3)), 0);
}

TEST(XPtrList, EntriesArePointerSizedAndUnaligned) {
    XPtrList list;
    void* high = reinterpret_cast<void*>(~uintptr_t{0} - 7);
    EXPECT_EQ(list.Add(P(0)), 1);
    EXPECT_EQ(list.Add(high), 2);
    // Null is a legal entry and counts. A null from the one-argument Fetch is therefore ambiguous;
    // the form with an out pointer tells a stored null from a bad index.
    EXPECT_EQ(list.Add(nullptr), 3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Length(), 3 * sizeof(void*));
    EXPECT_EQ(list.Fetch(2), high) << "all bits of a 64-bit pointer kept";
    EXPECT_EQ(list.FindIndex(high), 2);
    void* out = P(5);
    EXPECT_TRUE(list.Fetch(3, &out));
    EXPECT_EQ(out, nullptr);
    // Set to non-null again, so that the null seen afterwards proves the failed call cleared it.
    out = P(5);
    EXPECT_FALSE(list.Fetch(4, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(list.Fetch(1, nullptr)) << "null out pointer, even for a valid index";
}

TEST(XPtrList, RemovalPolicyByMode) {
    struct Case {
        uint8_t mode;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {XPtrList::OrderKept, {P(0), P(2), P(3)}},
        {XPtrList::OrderFast, {P(0), P(3), P(2)}},
    };
    for (const Case& c : cases) {
        XPtrList list(c.mode);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(list.Add(P(i)), i + 1);
        EXPECT_FALSE(list.RemoveElement(0));
        EXPECT_FALSE(list.RemoveElement(5));
        EXPECT_EQ(list.Count(), 4);
        // Removing position 2 of P0 P1 P2 P3 shows the difference: OrderKept closes the gap and
        // gives P0 P2 P3, while OrderFast moves the last entry into the hole and gives P0 P3 P2.
        EXPECT_TRUE(list.RemoveElement(2));
        EXPECT_EQ(Entries(list), c.expected) << "mode " << int{c.mode};
        EXPECT_TRUE(list.RemoveElement(3)) << "removing the last entry";
        EXPECT_EQ(list.Count(), 2);
        EXPECT_TRUE(list.Remove(P(0)));
        EXPECT_EQ(list.Count(), 1);
        list.RemoveAll();
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(XPtrList, SortedAddByValue) {
    XPtrList ascending;
    ascending.SetCompFunc(ByValue, true);
    std::vector<int32_t> at;
    AddByValue(ascending, {5, 1, 3}, &at);
    EXPECT_EQ(Values(ascending), (std::vector<int>{1, 3, 5}));
    // Add returns the position at the time of the call: 5 lands at 1, then 1 goes before it at 1,
    // then 3 goes between them at 2.
    EXPECT_EQ(at, (std::vector<int32_t>{1, 1, 2}));

    XPtrList descending;
    descending.SetCompFunc(ByValue, false);
    // Slots 0 to 3 are overwritten here, which changes what the pointers in the ascending list
    // refer to, so that list had to be checked first.
    AddByValue(descending, {1, 5, 3, 4});
    EXPECT_EQ(Values(descending), (std::vector<int>{5, 4, 3, 1}));
    EXPECT_EQ(descending.Ordering(), XPtrList::SortDescending);
    gValues[10] = 4;
    EXPECT_EQ(descending.FindInsertPos(P(10)), 1);
}

TEST(XPtrList, InsertionPointPrecedesEqualEntries) {
    XPtrList list;
    list.SetCompFunc(ByValue, true);
    AddByValue(list, {1, 3, 3, 5});
    struct Case {
        int value;
        int32_t pos;
    };
    // FindInsertPos returns how many entries sort before the key, not a position. In 1, 3, 3, 5
    // the key 3 has one before it, 4 has three, and 9 has all four. Add then reports this number
    // plus one.
    for (Case c : {Case{3, 1}, Case{4, 3}, Case{9, 4}, Case{0, 0}, Case{1, 0}, Case{5, 3}}) {
        gValues[10] = c.value;
        EXPECT_EQ(list.FindInsertPos(P(10)), c.pos) << c.value;
    }
    // A new 3 goes before the two there; FindIndex sees only the first of equal entries.
    gValues[11] = 3;
    EXPECT_EQ(list.Add(P(11)), 2);
    EXPECT_EQ(list.Fetch(2), P(11));
    EXPECT_EQ(list.FindIndex(P(11)), 2);
    // The order is now P0, P11, P2, P1, P3. The search for P1 stops at the first 3, which is P11,
    // and since that is a different pointer the answer is 0.
    EXPECT_EQ(list.FindIndex(P(1)), 0) << "an equal entry behind the first is not found";
    EXPECT_EQ(list.FindIndex(P(0)), 1);
    EXPECT_EQ(list.FindIndex(P(3)), 5);
    EXPECT_TRUE(list.Remove(P(11)));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 3, 5})) << "sorted removal closes the gap";
}

TEST(XPtrList, SetCompFuncEmptiesTheList) {
    XPtrList list(XPtrList::OrderFast);
    list.Add(P(0));
    list.Add(P(1));
    // Setting a routine drops the entries instead of sorting them, so it must come before the
    // first Add. It also replaces the OrderFast mode.
    list.SetCompFunc(ByValue, true);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Ordering(), XPtrList::SortAscending);
    EXPECT_TRUE(list.IsSorted());
}

TEST(XPtrList, DefaultOrderSortsByAddress) {
    // Addresses far apart, more than 32 bits in their difference on 64-bit machines.
    void* low = reinterpret_cast<void*>(uintptr_t{0x10});
    void* high = reinterpret_cast<void*>(~uintptr_t{0} - 0xF);
    // Taking the difference and cutting it to 32 bits would fail here: on a 64-bit machine high
    // minus low ends in FFFFFFE0, which reads as -32 and turns the order round.
    EXPECT_EQ(ComparePtrValues(low, high), 1);
    EXPECT_EQ(ComparePtrValues(high, low), -1);
    EXPECT_EQ(ComparePtrValues(low, low), 0);
    XPtrList up(XPtrList::SortAscending, XPtrList::DefaultOrder);
    XPtrList down(XPtrList::SortDescending, XPtrList::DefaultOrder);
    XPtrList plain(XPtrList::SortAscending);
    EXPECT_FALSE(plain.IsSorted()) << "the plain constructor never sets a routine";
    for (void* p : {P(3), high, low, P(1)}) {
        up.Add(p);
        down.Add(p);
        plain.Add(p);
    }
    EXPECT_EQ(Entries(up), (std::vector<void*>{low, P(1), P(3), high}));
    EXPECT_EQ(Entries(down), (std::vector<void*>{high, P(3), P(1), low}));
    EXPECT_EQ(Entries(plain), (std::vector<void*>{P(3), high, low, P(1)}));
    EXPECT_EQ(up.FindIndex(high), 4);
    EXPECT_EQ(down.FindIndex(low), 4);
}

TEST(XPtrListFaults, AddKeepsEntriesWhenAllocationFails) {
    struct Case {
        const char* name;
        bool sorted;
        int entries; // enough that the next Add grows the array
    };
    // 9 entries of 8 bytes: 72 bytes in a block of 77; the tenth needs 80.
    for (Case c : {Case{"unsorted", false, 9}, Case{"sorted", true, 9}, Case{"first", true, 0}}) {
        std::unique_ptr<XPtrList> list;
        std::vector<void*> before;
        // Equal to the value of item 2, so in the sorted case the new entry belongs in the middle.
        // Entries shifted before a failed allocation would show up in the comparison.
        gValues[12] = 2;
        // The first callable builds a fresh list and takes the snapshot, the second makes the
        // single Add under test, and the third compares the list with the snapshot.
        uint64_t faulted = allocfaults::Sweep(
            [&] {
                list = std::make_unique<XPtrList>();
                if (c.sorted)
                    list->SetCompFunc(ByValue, true);
                for (int i = 0; i < c.entries; ++i) {
                    gValues[i] = i;
                    list->Add(P(i));
                }
                before = Entries(*list);
            },
            [&] { list->Add(P(12)); },
            [&] {
                EXPECT_EQ(Entries(*list), before) << c.name;
                EXPECT_EQ(list->FindIndex(P(12)), 0);
                for (size_t i = 0; i < before.size(); ++i)
                    EXPECT_EQ(list->FindIndex(before[i]), static_cast<int32_t>(i + 1));
            });
        // Without this count the test could pass even if no allocation had failed.
        EXPECT_GE(faulted, 2u) << c.name << ": the seam never fired";
    }
}

} // namespace
