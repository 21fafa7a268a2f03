#include "io/FileSpec.h"

#include "platform/win32/Files.h"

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
