/*
 * Each put, PutLong and PutGap included, ends in the virtual PutBlock, which here appends to
 * mOutBuf, so a subclass that replaces PutBlock redirects them all.
 */
#include "io/CTvOStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

void CTvOStream::AppendOut(const void* bytes, int32_t n) {
    if (n <= 0) {
        return;
    }
    const uint32_t count = static_cast<uint32_t>(n);
    const uint32_t before = mOutBuf.Length();
    mOutBuf.Append(bytes, count);
    // before was taken ahead of Append because it marks where the new bytes start: with 3 bytes
    // held and a gap of 4, offsets 3 to 6 are cleared.
    if (bytes == nullptr) {
        char* tail = const_cast<char*>(mOutBuf.GetCStr()) + before;
        std::memset(tail, 0, count);
    }
}

void CTvOStream::PutBlock(const void* bytes, int32_t n) {
    AppendOut(bytes, n);
}

void CTvOStream::PutBytes(const void* bytes, uint32_t n) {
    constexpr uint32_t kPiece = std::numeric_limits<int32_t>::max();
    const char* from = static_cast<const char*>(bytes);
    for (uint32_t done = 0; done < n;) {
        // 3000000000 bytes go as pieces of 2147483647 and 852516353, each a positive signed count.
        const uint32_t piece = std::min(n - done, kPiece);
        PutBlock(from + done, static_cast<int32_t>(piece));
        done += piece;
    }
}

void CTvOStream::PutGap(int32_t n) {
    if (n > 0) {
        PutBlock(nullptr, n);
    }
}

void CTvOStream::Reset() {
    mOutBuf.Wipe();
    ThrowErr(0);
    // A fresh start: a system number left behind would be shown beside the next, unrelated code.
    mOSErr = 0;
}

// 0x12345678 goes out as 78 56 34 12.
void CTvOStream::PutLong(uint32_t v) {
    PutByte(static_cast<uint8_t>(v & 0xFFu));
    PutByte(static_cast<uint8_t>((v >> 8) & 0xFFu));
    PutByte(static_cast<uint8_t>((v >> 16) & 0xFFu));
    PutByte(static_cast<uint8_t>(v >> 24));
}
