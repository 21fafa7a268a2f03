#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// Names a file for the file classes: a path, given to the system's file calls as it stands, and a
// number kept beside it that no operation reads.
class FileSpec {
public:
    FileSpec() = default;
    ~FileSpec() = default;

    // extra is always taken; the path only when it is not null.
    void Set(const char* path, int32_t extra);
    // A null path changes nothing (extra stays as it was).
    void Set(const char* path);
    // The path, zero-terminated, or null when it is empty.
    const char* GetPath() const;
    int32_t GetExtra() const { return mExtra; }
    // Removes the named file: 0 on success or when the path is empty, -1 on failure.
    int32_t Delete() const;

private:
    CUtilStr mPath;
    int32_t mExtra = 0;
};

// A name as the user typed it, made into the path to open: a leading "~/" (or a lone "~") is the
// home folder ($HOME); anything else stays as it is, absolute or relative to the folder the program
// was started in. Without a home folder the name stays as typed.
CUtilStr UserPath(const char* typed);
