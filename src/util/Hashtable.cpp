#include "util/Hashtable.h"

#include <memory>

namespace {

constexpr uint32_t kSizes[] = {23,     97,     397,     797,     3203,    6421,     12853,   51437,
                               205759, 411527, 1646237, 3292489, 6584983, 13169977, 52679969};

} // namespace

uint32_t Hashtable::NextSize(uint32_t size) {
    for (uint32_t s : kSizes) {
        if (s > size)
            return s;
    }
    return 0;
}

Hashtable::Hashtable(bool ownsKeys, int32_t loadFactor)
    : mOwnsKeys(ownsKeys), mLoadFactor(loadFactor < 10    ? 10
                                       : loadFactor > 100 ? 100
                                                          : loadFactor) {
    Rehash();
}

Hashtable::~Hashtable() {
    RemoveAll();
    delete[] mBuckets;
}

HashEntry* Hashtable::FindEntry(uint32_t key, const Hashable* keyObj) const {
    for (HashEntry* e = mBuckets[key % mSize]; e != nullptr; e = e->mNextEntry) {
        if (e->mKey == key &&
            (keyObj == nullptr || e->mKeyObj == nullptr || keyObj->Equals(e->mKeyObj)))
            return e;
    }
    return nullptr;
}

void Hashtable::Rehash() {
    uint32_t newSize = NextSize(mSize);
    if (newSize == 0) {
        // The largest size: no more growth, and no more attempts at it.
        mThreshold = UINT32_MAX;
        return;
    }
    auto* buckets = new HashEntry*[newSize]();
    // From here on nothing can fail: the entries are relinked, not copied.
    for (uint32_t b = 0; b < mSize; ++b) {
        HashEntry* e = mBuckets[b];
        while (e != nullptr) {
            HashEntry* next = e->mNextEntry;
            HashEntry*& head = buckets[e->mKey % newSize];
            e->mNextEntry = head;
            head = e;
            e = next;
        }
    }
    delete[] mBuckets;
    mBuckets = buckets;
    mSize = newSize;
    // In 64 bits: 100 x 52679969 does not fit 32.
    mThreshold =
        static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(mLoadFactor)} * newSize / 100);
}

HashEntry* Hashtable::Store(uint32_t key, Hashable* keyObj, void* value, void** previous) {
    // Whatever fails below, an owned key object must not be lost.
    std::unique_ptr<Hashable> keyGuard(mOwnsKeys ? keyObj : nullptr);
    // The table grows first and then looks. Growth reverses each chain, so which of several
    // matching entries comes first depends on it; whether one matches does not. So the look before
    // the growth only tells whether one matches (a new key's entry is made then, so that a failure
    // of either leaves the table as it was), and a growth has the entry looked up again.
    HashEntry* e = FindEntry(key, keyObj);
    std::unique_ptr<HashEntry> fresh;
    if (e == nullptr)
        fresh = std::make_unique<HashEntry>(HashEntry{key, keyObj, value, nullptr});
    if (static_cast<uint32_t>(mEntryCount) >= mThreshold) {
        Rehash();
        if (e != nullptr)
            e = FindEntry(key, keyObj);
    }
    if (e != nullptr) {
        *previous = e->mValue;
        e->mValue = value;
        if (!mOwnsKeys)
            e->mKeyObj = keyObj;
        else if (keyObj == e->mKeyObj)
            e->mKeyObj = keyGuard.release(); // its own object, passed again: the entry keeps it
        return e;
    }
    // Nothing can fail from here on: the new entry takes the key object over from the guard.
    e = fresh.release();
    if (mOwnsKeys)
        e->mKeyObj = keyGuard.release();
    HashEntry*& head = mBuckets[key % mSize];
    e->mNextEntry = head;
    head = e;
    ++mEntryCount;
    *previous = nullptr;
    return e;
}

void* Hashtable::Put(uint32_t key, Hashable* keyObj, void* value) {
    void* previous = nullptr;
    Store(key, keyObj, value, &previous);
    return previous;
}

void*& Hashtable::Lookup(uint32_t key) {
    if (HashEntry* e = FindEntry(key, nullptr))
        return e->mValue;
    void* previous = nullptr;
    return Store(key, nullptr, nullptr, &previous)->mValue;
}

void Hashtable::RemoveAll() {
    for (uint32_t b = 0; b < mSize; ++b) {
        HashEntry* e = mBuckets[b];
        while (e != nullptr) {
            HashEntry* next = e->mNextEntry;
            if (mOwnsKeys)
                delete e->mKeyObj;
            delete e;
            e = next;
        }
        mBuckets[b] = nullptr;
    }
    mEntryCount = 0;
}
