#include "io/CTvIFile.h"

#include "io/FileSpec.h"
#include "platform/win32/Files.h"

#include <limits>

CTvIFile::CTvIFile(uint16_t fillSize) : CTvIStream(fillSize) {}

CTvIFile::~CTvIFile() {
    CTvIFile::Close();
}

void CTvIFile::RecordSystemFailure(int16_t code) {
    if (!NoErr()) {
        return;
    }
    const win32::DWORD error = win32::GetLastError();
    ThrowErr(code);
    mOSErr = static_cast<int16_t>(static_cast<uint16_t>(error & 0xFFFFu));
}

void CTvIFile::Open(FileSpec* spec) {
    Close();
    ThrowErr(0);
    mOSErr = 0;
    OpenHandle(spec, win32::GENERIC_READ, win32::OPEN_EXISTING);
}

void CTvIFile::OpenHandle(FileSpec* spec, win32::DWORD access, win32::DWORD disposition) {
    if (spec != nullptr) {
        win32::HANDLE h = win32::CreateFileA(spec->GetPath(), access, disposition);
        if (h == win32::INVALID_HANDLE_VALUE) {
            RecordSystemFailure(kErrOpenFailed);
        } else {
            mFile = h;
        }
    }
    if (mFile == nullptr) {
        ThrowErr(kErrOpenFailed);
    }
}

void CTvIFile::Close() {
    if (mFile == nullptr) {
        return;
    }
    if (!win32::CloseHandle(mFile)) {
        RecordSystemFailure(kErrCloseFailed);
    }
    mFile = nullptr;
    DiscardBuffer();
}

int32_t CTvIFile::Size() {
    if (mFile == nullptr) {
        return 0;
    }
    const win32::DWORD end = win32::SetFilePointer(mFile, 0, win32::FILE_END);
    // A length the 32-bit positions cannot reach is as much a failed seek as a refused one.
    if (end == win32::INVALID_SET_FILE_POINTER ||
        end > static_cast<win32::DWORD>(std::numeric_limits<int32_t>::max())) {
        ThrowErr(kErrSeekFailed);
        return 0;
    }
    const int32_t length = static_cast<int32_t>(end);
    if (Tell() <= length) {
        Seek(Tell());
    }
    return length;
}

int32_t CTvIFile::Tell() {
    return mPos;
}

void CTvIFile::Seek(int32_t pos) {
    mPos = pos;
    SyncCur();
}

void CTvIFile::SetFilePos(int32_t pos) {
    if (!NoErr() || mFile == nullptr) {
        return;
    }
    const win32::DWORD reached = win32::SetFilePointer(mFile, pos, win32::FILE_BEGIN);
    // A negative position can never be reached; compared as numbers, -1 would pass for the
    // failure value itself.
    if (pos < 0 || reached != static_cast<win32::DWORD>(pos)) {
        ThrowErr(kErrSeekFailed);
    }
}

void CTvIFile::FillBlock(int32_t pos, void* dest, int32_t* count) {
    // Nothing counts as delivered until ReadFile says so: a failed read must not pass off the
    // destination's old bytes as the file's.
    const int32_t asked = *count;
    *count = 0;
    if (mFile == nullptr) {
        ThrowErr(kErrNotOpen);
        return;
    }
    SetFilePos(pos);
    if (!NoErr()) {
        return;
    }
    win32::DWORD got = 0;
    if (asked > 0 && !win32::ReadFile(mFile, dest, static_cast<win32::DWORD>(asked), &got)) {
        RecordSystemFailure(kErrReadFailed);
        return;
    }
    *count = static_cast<int32_t>(got);
    if (*count <= 0) {
        ThrowErr(kErrEndOfFile);
    }
}
