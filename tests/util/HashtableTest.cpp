#include "util/Hashtable.h"

#include "AllocFaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

void* V(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// A key object that counts its live instances and compares by its name.
struct Key : Hashable {
    static int sLive;
    int mName;
    explicit Key(int name) : mName(name) { ++sLive; }
    ~Key() override { --sLive; }
    int32_t Hash() const override { return mName; }
    bool Equals(const Hashable* other) const override {
        auto* k = dynamic_cast<const Key*>(other);
        return k != nullptr && k->mName == mName;
    }
};
int Key::sLive = 0;

TEST(Hashtable, NewTableHas23EmptyBuckets) {
    Hashtable table(false, 50);
    EXPECT_EQ(table.Size(), 23u);
    EXPECT_EQ(table.EntryCount(), 0);
    EXPECT_EQ(table.Threshold(), 11u);
    for (uint32_t key : {0u, 1u, 23u, 0xFFFFFFFFu})
        EXPECT_EQ(table.FindEntry(key, nullptr), nullptr);
}

TEST(Hashtable, LoadFactorIsCutTo10Through100) {
    struct Case {
        int32_t given;
        int32_t stored;
        uint32_t threshold;
    };
    for (Case c : {Case{5, 10, 2}, Case{-7, 10, 2}, Case{10, 10, 2}, Case{75, 75, 17},
                   Case{100, 100, 23}, Case{250, 100, 23}}) {
        Hashtable table(false, c.given);
        EXPECT_EQ(table.LoadFactor(), c.stored) << c.given;
        EXPECT_EQ(table.Threshold(), c.threshold) << c.given;
    }
}

TEST(Hashtable, PutReplacesAndReturnsTheOldValue) {
    Hashtable table(false, 50);
    EXPECT_EQ(table.Put(7, nullptr, V(70)), nullptr);
    EXPECT_EQ(table.Put(7, nullptr, V(71)), V(70));
    EXPECT_EQ(table.EntryCount(), 1);
    ASSERT_NE(table.FindEntry(7, nullptr), nullptr);
    EXPECT_EQ(table.FindEntry(7, nullptr)->mValue, V(71));
    // Keys in one bucket of 23 are still told apart.
    table.Put(5, nullptr, V(50));
    table.Put(28, nullptr, V(280));
    EXPECT_EQ(table.FindEntry(5, nullptr)->mValue, V(50));
    EXPECT_EQ(table.FindEntry(28, nullptr)->mValue, V(280));
    EXPECT_EQ(table.FindEntry(51, nullptr), nullptr);
}

TEST(Hashtable, LookupCreatesOneEntryAndAssignsInPlace) {
    Hashtable table(false, 50);
    EXPECT_EQ(table.Lookup(9), nullptr);
    EXPECT_EQ(table.EntryCount(), 1);
    EXPECT_EQ(table.Lookup(9), nullptr);
    EXPECT_EQ(table.EntryCount(), 1);
    table.Lookup(9) = V(90);
    EXPECT_EQ(table.FindEntry(9, nullptr)->mValue, V(90));
    EXPECT_EQ(table.Put(9, nullptr, V(91)), V(90));
}

TEST(Hashtable, GrowsAtTheThresholdAndKeepsEveryEntry) {
    Hashtable table(false, 50);
    for (uint32_t k = 1; k <= 11; ++k)
        table.Put(k * 1000, nullptr, V(k));
    EXPECT_EQ(table.Size(), 23u) << "the eleventh new key leaves 23 buckets";
    table.Put(12000, nullptr, V(12));
    EXPECT_EQ(table.Size(), 97u) << "the twelfth grows first";
    EXPECT_EQ(table.Threshold(), 48u);
    // Through the later steps of the prime table.
    const uint32_t sizes[] = {397, 797, 3203, 6421};
    uint32_t k = 13;
    for (uint32_t size : sizes) {
        while (table.Size() < size) {
            table.Put(k * 1000, nullptr, V(k));
            ++k;
        }
        EXPECT_EQ(table.Size(), size);
    }
    EXPECT_EQ(table.EntryCount(), static_cast<int32_t>(k - 1));
    for (uint32_t i = 1; i < k; ++i) {
        HashEntry* e = table.FindEntry(i * 1000, nullptr);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->mValue, V(i));
    }
    // Put of an existing key at the threshold grows too.
    Hashtable t2(false, 50);
    for (uint32_t i = 0; i < 11; ++i)
        t2.Put(i, nullptr, V(i));
    t2.Put(3, nullptr, V(33));
    EXPECT_EQ(t2.Size(), 97u);
    EXPECT_EQ(t2.EntryCount(), 11);
}

TEST(Hashtable, KeyObjectsTellEqualKeysApart) {
    Hashtable table(false, 50);
    Key a(1);
    Key b(2);
    Key a2(1);
    table.Put(5, &a, V(1));
    table.Put(5, &b, V(2));
    EXPECT_EQ(table.EntryCount(), 2);
    EXPECT_EQ(table.FindEntry(5, &a)->mValue, V(1));
    EXPECT_EQ(table.FindEntry(5, &b)->mValue, V(2));
    EXPECT_EQ(table.FindEntry(5, &a2)->mValue, V(1)) << "found by Equals, not by address";
    Key c(3);
    EXPECT_EQ(table.FindEntry(5, &c), nullptr);
    EXPECT_EQ(table.FindEntry(6, &a), nullptr);
    // No key object: the first entry of the chain, the one put last.
    EXPECT_EQ(table.FindEntry(5, nullptr)->mValue, V(2));
    // A non-owning table takes the new key object of a replaced entry.
    EXPECT_EQ(table.Put(5, &a2, V(10)), V(1));
    EXPECT_EQ(table.FindEntry(5, &a)->mKeyObj, &a2);
}

// A store that makes the table grow grows it before it looks: a store without a key object then
// updates the entry of its key that comes first in the grown table's chain (the one a find without
// a key object returns), whichever order the growth left the chain in; the other entry keeps its
// key object and value.
TEST(Hashtable, StoreGrowsBeforeItLooks) {
    Hashtable table(false, 50);
    Key a(1);
    Key b(2);
    table.Put(5, &a, V(1));
    table.Put(5, &b, V(2));
    for (uint32_t k = 100; table.EntryCount() < 11; ++k) {
        if (k % 23 != 5 && k % 97 != 5)
            table.Put(k, nullptr, V(k));
    }
    ASSERT_EQ(table.Size(), 23u);
    void* const old = table.Put(5, nullptr, V(99));
    EXPECT_EQ(table.Size(), 97u);
    EXPECT_EQ(table.EntryCount(), 11);
    HashEntry* first = table.FindEntry(5, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mValue, V(99))
        << "the store updated another entry than the grown chain's first";
    EXPECT_EQ(first->mKeyObj, nullptr) << "a keyless store leaves the entry keyless";
    HashEntry* other = first->mNextEntry;
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->mKeyObj == &a || other->mKeyObj == &b);
    EXPECT_EQ(other->mValue, other->mKeyObj == &a ? V(1) : V(2));
    EXPECT_EQ(old, other->mKeyObj == &a ? V(2) : V(1)) << "the store returns its own entry's value";
}

TEST(Hashtable, OwnedKeyObjectsAreDeletedOnce) {
    {
        Hashtable table(true, 50);
        auto* k1 = new Key(1);
        table.Put(1, k1, V(1));
        table.Put(2, new Key(2), V(2));
        EXPECT_EQ(Key::sLive, 2);
        // An equal key object for an existing entry is deleted; the entry keeps its own.
        EXPECT_EQ(table.Put(1, new Key(1), V(11)), V(1));
        EXPECT_EQ(Key::sLive, 2);
        EXPECT_EQ(table.FindEntry(1, nullptr)->mKeyObj, k1);
        // Passing the entry's own object again, or none, keeps it.
        table.Put(1, k1, V(12));
        table.Put(1, nullptr, V(13));
        EXPECT_EQ(Key::sLive, 2);
        EXPECT_EQ(table.FindEntry(1, nullptr)->mKeyObj, k1);
        table.RemoveAll();
        EXPECT_EQ(Key::sLive, 0);
        EXPECT_EQ(table.Size(), 23u);
        table.Put(3, new Key(3), V(3));
    }
    EXPECT_EQ(Key::sLive, 0) << "the destructor deletes the rest";
}

TEST(Hashtable, RemoveAllKeepsSizeAndUsability) {
    Hashtable table(false, 50);
    for (uint32_t k = 0; k < 30; ++k)
        table.Put(k, nullptr, V(k + 1));
    EXPECT_EQ(table.Size(), 97u);
    table.RemoveAll();
    EXPECT_EQ(table.Size(), 97u);
    EXPECT_EQ(table.EntryCount(), 0);
    EXPECT_EQ(table.FindEntry(3, nullptr), nullptr);
    table.Put(3, nullptr, V(4));
    EXPECT_EQ(table.FindEntry(3, nullptr)->mValue, V(4));
}

// At the last size of the prime table the table stays and stops trying to grow.
TEST(Hashtable, LastPrimeKeepsItsSize) {
    struct AtLastSize : Hashtable {
        AtLastSize() : Hashtable(false, 100) {}
        void Check() {
            EXPECT_EQ(NextSize(13169977), 52679969u);
            EXPECT_EQ(NextSize(52679969), 0u);
            uint32_t real = mSize;
            mSize = 52679969;
            Rehash();
            EXPECT_EQ(mSize, 52679969u);
            EXPECT_EQ(mThreshold, UINT32_MAX);
            mSize = real;
        }
    } table;
    table.Check();
    EXPECT_EQ(table.Size(), 23u);
}

TEST(HashtableFaults, PutThatGrowsKeepsTheTableWhenAllocationFails) {
    struct Case {
        const char* name;
        bool ownsKeys;
        uint32_t key; // 11 entries 0..10 are there; 3 exists, 99 is new
    };
    for (Case c : {Case{"new key", false, 99}, Case{"existing key", false, 3},
                   Case{"owned new key", true, 99}, Case{"owned existing key", true, 3}}) {
        std::unique_ptr<Hashtable> table;
        Hashable* keyObj = nullptr;
        int keysBefore = 0;
        uint64_t faulted = allocfaults::Sweep(
            [&] {
                table = std::make_unique<Hashtable>(c.ownsKeys, 50);
                for (uint32_t k = 0; k < 11; ++k)
                    table->Put(k, c.ownsKeys ? new Key(static_cast<int>(k)) : nullptr, V(k + 1));
                keysBefore = Key::sLive;
                // An owning table takes charge of the key it is given, kept or not.
                keyObj = c.ownsKeys ? new Key(static_cast<int>(c.key)) : nullptr;
            },
            [&] { table->Put(c.key, keyObj, V(500)); },
            [&] {
                EXPECT_EQ(table->Size(), 23u) << c.name;
                EXPECT_EQ(table->EntryCount(), 11) << c.name;
                EXPECT_EQ(Key::sLive, keysBefore) << c.name << ": the given key lost or leaked";
                for (uint32_t k = 0; k < 11; ++k) {
                    HashEntry* e = table->FindEntry(k, nullptr);
                    ASSERT_NE(e, nullptr);
                    EXPECT_EQ(e->mValue, V(k + 1));
                }
                EXPECT_EQ(table->FindEntry(99, nullptr), nullptr);
            },
            c.ownsKeys ? 1 : 0);
        EXPECT_GE(faulted, 1u) << c.name << ": the seam never fired";
        table.reset();
        EXPECT_EQ(Key::sLive, 0);
    }
}

} // namespace
