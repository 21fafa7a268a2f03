#pragma once

#include "io/CTvIOFile.h"

#include <cstdint>

// One record of a resource file's index: where a resource of a type and number lies in the file.
// Records are plain data, linked through mNext.
struct ResourceIndexRecord {
    ResourceIndexRecord* mNext;
    int32_t mType;
    int32_t mId;
    int32_t mPos;
    int32_t mLength;
};

// A read-write file with a chain of index records. The file owns the records; destruction frees
// them, then flushes and closes the file.
class ResourceFile {
public:
    ResourceFile() = default;
    virtual ~ResourceFile();
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    CTvIOFile* GetFile() { return &mIOFile; }
    // Appends a record at the end of the chain.
    void AddIndexRecord(int32_t type, int32_t id, int32_t pos, int32_t length);
    // The first record, or null.
    const ResourceIndexRecord* GetIndex() const { return mIndex; }
    int32_t GetIndexCount() const { return mIndexCount; }

protected:
    CTvIOFile mIOFile;
    int32_t mIndexCount = 0;
    ResourceIndexRecord* mIndex = nullptr;
};
