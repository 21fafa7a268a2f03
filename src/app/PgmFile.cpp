#include "app/PgmFile.h"

#include "platform/win32/Files.h"

void PgmFile::FillBlock(int32_t pos, void* dest, int32_t* count) {
    // Past 2 GiB the stream's position has wrapped; only its low 32 bits still match the file's.
    const bool goesOn = mEnd >= 0 && static_cast<uint32_t>(pos) == static_cast<uint32_t>(mEnd);
    if (!goesOn || mFile == nullptr || !NoErr()) {
        CTvIFile::FillBlock(pos, dest, count);
        mEnd = NoErr() && pos >= 0 ? int64_t{pos} + *count : -1;
        return;
    }
    const int32_t asked = *count;
    *count = 0;
    win32::DWORD got = 0;
    if (asked > 0 && !win32::ReadFile(mFile, dest, static_cast<win32::DWORD>(asked), &got)) {
        RecordSystemFailure(kErrReadFailed);
        mEnd = -1;
        return;
    }
    *count = static_cast<int32_t>(got);
    mEnd += got;
    if (*count <= 0)
        ThrowErr(kErrEndOfFile);
}
