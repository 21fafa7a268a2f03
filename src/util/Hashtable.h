#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// One entry of a Hashtable, in the chain of bucket mKey mod the table's size.
struct HashEntry {
    uint32_t mKey;
    Hashable* mKeyObj; // tells apart entries whose numeric keys are equal; may be null
    void* mValue;      // never deleted by the table
    HashEntry* mNextEntry;
};

// A map from unsigned 32-bit keys to pointer values, chained over a prime number of buckets (23,
// 97, 397, ... 52679969) that grows once the entry count reaches the load factor's share of the
// buckets. It never shrinks; entries go only all at once (RemoveAll). Past the last prime the size
// stays and the chains grow.
//
// An entry matches a lookup when the numeric keys are equal and either key object is null or the
// looked-up key object Equals the entry's. A table made with ownsKeys deletes the key objects it
// holds, and takes charge of every key object passed to Put: one that it does not keep (an equal
// entry was there, or Put failed) is deleted at once.
//
// Put, Lookup and Rehash may throw std::bad_alloc; the table is then exactly as it was.
class Hashtable {
public:
    // loadFactor in percent, cut to 10..100. The table starts with 23 buckets.
    Hashtable(bool ownsKeys, int32_t loadFactor);
    Hashtable(const Hashtable&) = delete;
    Hashtable& operator=(const Hashtable&) = delete;
    virtual ~Hashtable();

    // The value stored before under the key (0 when the entry is new).
    void* Put(uint32_t key, Hashable* keyObj, void* value);
    HashEntry* FindEntry(uint32_t key, const Hashable* keyObj) const;
    // The value slot of key, made (holding null) when absent: read it, or assign to it in place.
    void*& Lookup(uint32_t key);
    void RemoveAll();
    void Rehash();

    uint32_t Size() const { return mSize; }
    int32_t EntryCount() const { return mEntryCount; }
    int32_t LoadFactor() const { return mLoadFactor; }
    uint32_t Threshold() const { return mThreshold; }
    bool OwnsKeys() const { return mOwnsKeys; }

protected:
    // The next size of the prime table after `size`, or 0 past the last.
    static uint32_t NextSize(uint32_t size);
    HashEntry* Store(uint32_t key, Hashable* keyObj, void* value, void** previous);

    bool mOwnsKeys;
    HashEntry** mBuckets = nullptr;
    uint32_t mSize = 0;
    int32_t mEntryCount = 0;
    int32_t mLoadFactor;
    uint32_t mThreshold = 0;
};
