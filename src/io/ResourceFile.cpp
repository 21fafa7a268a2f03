/*
 * Holds the index as a singly linked chain in the order of adding.
 */
#include "io/ResourceFile.h"

ResourceFile::~ResourceFile() {
    while (mIndex != nullptr) {
        ResourceIndexRecord* next = mIndex->mNext;
        delete mIndex;
        mIndex = next;
    }
    mIndexCount = 0;
}

void ResourceFile::AddIndexRecord(int32_t type, int32_t id, int32_t pos, int32_t length) {
    // Following the links rather than the records lets an empty chain take its first record
    // without a special case.
    ResourceIndexRecord** link = &mIndex;
    while (*link != nullptr) {
        link = &(*link)->mNext;
    }
    *link = new ResourceIndexRecord{nullptr, type, id, pos, length};
    ++mIndexCount;
}
