/*
 * Keeps a path with its number, deletes the file it names, and expands a typed home-folder name.
 */
#include "io/FileSpec.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Files.h"

#include <vector>

void FileSpec::Set(const char* path, int32_t extra) {
    mExtra = extra;
    if (path != nullptr) {
        // Built aside first: the path may be this spec's own text.
        CUtilStr text(path);
        mPath.Assign(text);
    }
}

void FileSpec::Set(const char* path) {
    if (path != nullptr) {
        Set(path, 0);
    }
}

const char* FileSpec::GetPath() const {
    return mPath.Length() == 0 ? nullptr : mPath.GetCStr();
}

int32_t FileSpec::Delete() const {
    if (mPath.Length() == 0) {
        return 0;
    }
    return win32::DeleteFileA(mPath.GetCStr()) ? 0 : -1;
}

CUtilStr UserPath(const char* typed) {
    CUtilStr path(typed);
    // "~" and "~/a" go on, "~other/a" stays as typed; the second character is read only after a
    // '~', so never past the end of an empty name.
    if (typed == nullptr || typed[0] != '~' || (typed[1] != '/' && typed[1] != '\0'))
        return path;
    const win32::DWORD needed = win32::GetEnvironmentVariableA("HOME", nullptr, 0);
    // The size counts the closing zero, so 0 means no HOME and 1 an empty one.
    if (needed <= 1)
        return path;
    std::vector<char> home(needed);
    const win32::DWORD length = win32::GetEnvironmentVariableA("HOME", home.data(), needed);
    // On success the length leaves out the zero; needed or more means the value grew between the
    // two calls.
    if (length == 0 || length >= needed)
        return path;
    CUtilStr expanded;
    expanded.Assign(home.data(), length);
    expanded.Append(typed + 1);
    return expanded;
}
