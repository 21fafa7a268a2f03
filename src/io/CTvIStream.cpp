#include "io/CTvIStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr uint8_t TAB = 9;
constexpr uint8_t BLANK = 32;

bool IsSeparator(uint8_t c) {
    return c == CR || c == LF || c == BLANK || c == TAB;
}

int32_t WrapAdd(int32_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

CTvIStream::CTvIStream(uint16_t fillSize) : mFillSize(fillSize) {}

void CTvIStream::SyncCur() {
    const uint32_t offset = static_cast<uint32_t>(mPos) - static_cast<uint32_t>(mBufPos);
    mCur = (mBuf != nullptr && offset <= mStrLen) ? reinterpret_cast<uint8_t*>(mBuf) + 1 + offset
                                                  : nullptr;
}

void CTvIStream::Advance(uint32_t n) {
    mPos = WrapAdd(mPos, n);
    SyncCur();
}

void CTvIStream::Skip(int32_t n) {
    mPos = WrapAdd(mPos, n);
    SyncCur();
}

void CTvIStream::FillBlock(int32_t, void*, int32_t* count) {
    *count = 0;
}

uint8_t CTvIStream::GetByteSlow(bool consume) {
    // Each refill either buffers the position or records an error, so this ends.
    while (NoErr()) {
        if (InBuffer()) {
            const uint8_t c = *mCur;
            if (consume) {
                Advance(1);
            }
            return c;
        }
        FillBuffer();
    }
    return 0;
}

void CTvIStream::FillBuffer() {
    Assign(nullptr, mFillSize);
    mBufPos = mPos;
    int32_t count = mFillSize;
    FillBlock(mPos, mBuf + 1, &count);
    if (count <= 0) {
        ThrowErr(kErrEndOfStream);
    }
    // A source that claims more than was asked for cannot have written it.
    Assign(nullptr, static_cast<uint32_t>(std::clamp<int32_t>(count, 0, mFillSize)));
    SyncCur();
}

void CTvIStream::DiscardBuffer() {
    Wipe();
    SyncCur();
}

uint32_t CTvIStream::GetLong() {
    const uint32_t b0 = GetByte();
    const uint32_t b1 = GetByte();
    const uint32_t b2 = GetByte();
    const uint32_t b3 = GetByte();
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

uint32_t CTvIStream::GetBytes(void* dest, uint32_t n) {
    // Nothing asked, nothing read: an empty block is no end of file.
    if (n == 0) {
        return 0;
    }
    uint32_t delivered;
    const int64_t offset = int64_t{mPos} - mBufPos;
    if (offset >= 0 && offset + n <= mStrLen) {
        std::memcpy(dest, mCur, n);
        delivered = n;
    } else {
        const int32_t asked =
            static_cast<int32_t>(std::min<uint32_t>(n, std::numeric_limits<int32_t>::max()));
        int32_t count = asked;
        FillBlock(mPos, dest, &count);
        delivered = static_cast<uint32_t>(std::clamp<int32_t>(count, 0, asked));
        // As for a refill: a source that gives nothing has ended, whatever kind of source it is.
        if (delivered == 0) {
            ThrowErr(kErrEndOfStream);
        }
    }
    Advance(delivered);
    return delivered;
}

uint32_t CTvIStream::GetBlock(CUtilStr* out, uint32_t n) {
    if (out == nullptr) {
        return 0;
    }
    out->Assign(nullptr, n);
    if (n == 0) {
        return 0;
    }
    // Length() is n now, so the block exists; byte 1 of the content is what GetCStr points at.
    char* dest = const_cast<char*>(out->GetCStr());
    return GetBytes(dest, n);
}

uint8_t CTvIStream::SkipWhite() {
    for (;;) {
        const uint8_t c = GetByte();
        if (!NoErr() || !IsSeparator(c)) {
            return c;
        }
    }
}

bool CTvIStream::GetToken(CUtilStr* out) {
    out->Wipe();
    uint8_t c = SkipWhite();
    while (NoErr() && !IsSeparator(c)) {
        out->Append(&c, 1);
        c = GetByte();
    }
    return c == CR || c == LF;
}

void CTvIStream::SkipLine() {
    uint8_t c = GetByte();
    while (NoErr() && c != CR && c != LF) {
        c = GetByte();
    }
    const uint8_t n = PeekByte();
    if ((c == CR && n == LF) || (c == LF && n == CR)) {
        GetByte();
    }
}
