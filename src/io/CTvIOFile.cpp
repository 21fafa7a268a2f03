#include "io/CTvIOFile.h"

#include "io/FileSpec.h"
#include "platform/win32/Files.h"

#include <algorithm>

CTvIOFile::CTvIOFile(uint16_t fillSize) : CTvIFile(fillSize) {}

CTvIOFile::~CTvIOFile() {
    CTvIOFile::Close();
}

void CTvIOFile::Open(FileSpec* spec) {
    Close();
    // Output that an earlier file refused belongs to that file, not to this one.
    mOutBuf.Wipe();
    mRuns.clear();
    ThrowErr(0);
    mOSErr = 0;
    // Writing starts at the start of the file, so the position must start there too.
    mPos = 0;
    mBufPos = 0;
    DiscardBuffer();
    if (spec != nullptr && mEraseOnOpen != 0) {
        spec->Delete(); // a file that is not there is fine, and any real trouble shows below
    }
    OpenHandle(spec, win32::GENERIC_READ | win32::GENERIC_WRITE, win32::OPEN_ALWAYS);
}

void CTvIOFile::Close() {
    if (mFile == nullptr) {
        return;
    }
    Flush();
    CTvIFile::Close();
}

int32_t CTvIOFile::Size() {
    Flush();
    return CTvIFile::Size();
}

void CTvIOFile::Seek(int32_t pos) {
    if (!NoErr()) {
        return;
    }
    Flush();
    if (NoErr()) {
        CTvIFile::Seek(pos);
        SetFilePos(pos);
    }
}

void CTvIOFile::FillBlock(int32_t pos, void* dest, int32_t* count) {
    if (mOutBuf.Length() > 0) {
        Flush();
    }
    CTvIFile::FillBlock(pos, dest, count);
}

void CTvIOFile::WriteAt(int32_t pos, const void* bytes, int32_t n) {
    SetFilePos(pos);
    if (!NoErr()) {
        return;
    }
    static const char kZeros[65536] = {};
    int32_t done = 0;
    while (done < n) {
        const int32_t piece =
            bytes != nullptr ? n - done : std::min<int32_t>(n - done, sizeof kZeros);
        const void* src = bytes != nullptr ? static_cast<const char*>(bytes) + done : kZeros;
        win32::DWORD written = 0;
        const bool ok =
            win32::WriteFile(mFile, src, static_cast<win32::DWORD>(piece), &written) != 0;
        if (!ok || written < static_cast<win32::DWORD>(piece)) {
            RecordSystemFailure(kErrWriteFailed);
            return;
        }
        done += piece;
    }
}

bool CTvIOFile::ContinuesLastRun(int32_t pos) const {
    const Run& last = mRuns.back();
    return int64_t{last.pos} + (mOutBuf.Length() - last.offset) == pos;
}

void CTvIOFile::Flush() {
    if (mFile == nullptr) {
        ThrowErr(kErrNotOpen);
        return;
    }
    if (mOutBuf.Length() > 0 && NoErr()) {
        const char* bytes = mOutBuf.GetCStr();
        // In the order put, so that where runs overlap the later bytes win, as they would have had
        // each run been written at once.
        for (std::size_t i = 0; i < mRuns.size() && NoErr(); ++i) {
            const uint32_t end = i + 1 < mRuns.size() ? mRuns[i + 1].offset : mOutBuf.Length();
            WriteAt(mRuns[i].pos, bytes + mRuns[i].offset,
                    static_cast<int32_t>(end - mRuns[i].offset));
        }
    }
    if (NoErr()) {
        DiscardBuffer();
        mOutBuf.Wipe();
        mRuns.clear();
    }
}

void CTvIOFile::PutBlock(const void* bytes, int32_t n) {
    if (n <= 0) {
        return;
    }
    if (mOutBuf.Length() == 0) {
        mRuns.clear(); // Reset dropped the bytes
    }
    // Pending output is one run of the file; bytes put elsewhere (after a Skip) start a new run.
    if (!mRuns.empty() && !ContinuesLastRun(mPos)) {
        Flush();
    }
    const int32_t at = mPos;
    Skip(n);
    // The read buffer may hold the old bytes of the range just put.
    DiscardBuffer();
    if (int64_t{n} + mOutBuf.Length() > kMaxBuffered) {
        Flush();
        if (n > kMinDirect && NoErr()) {
            WriteAt(at, bytes, n);
            return;
        }
    }
    // A flush that could not run (an error is recorded) leaves earlier runs pending: the bytes
    // start a run of their own unless they continue the last one.
    if (mRuns.empty() || !ContinuesLastRun(at)) {
        mRuns.push_back(Run{at, mOutBuf.Length()});
    }
    AppendOut(bytes, n);
}
