// The string transfer of CUtilStr, built with the streams: a 32-bit little-endian length, then the
// bytes.
#include "io/CTvIStream.h"
#include "io/CTvOStream.h"
#include "util/CUtilStr.h"

#include <cstring>

namespace {

// Longer lengths come only from damaged files, and would cost their size in memory.
constexpr uint32_t kMaxReadLength = 5000000;

} // namespace

void CUtilStr::ReadFrom(CTvIStream* stream, uint32_t count) {
    if (stream == nullptr) {
        return;
    }
    if (count > kMaxReadLength) {
        stream->ThrowErr(kErrCorrupt);
        return;
    }
    Assign(nullptr, count);
    if (count == 0) {
        return;
    }
    const uint32_t got = stream->GetBytes(mBuf + 1, count);
    if (got < count) {
        // The length stays count; the missing bytes read as zeros, and the shortfall is an error
        // even where the stream itself saw none (a direct read that came up short).
        std::memset(mBuf + 1 + got, 0, count - got);
        stream->ThrowErr(kErrEndOfStream);
    }
}

void CUtilStr::ReadFrom(CTvIStream* stream) {
    if (stream == nullptr) {
        return;
    }
    const uint32_t count = stream->GetLong();
    // A length that could not be read is no length: the string stays as it was.
    if (!stream->NoErr()) {
        return;
    }
    ReadFrom(stream, count);
}

void CUtilStr::WriteTo(CTvOStream* stream) const {
    if (stream == nullptr) {
        return;
    }
    stream->PutLong(mStrLen);
    stream->PutBytes(mBuf != nullptr ? mBuf + 1 : nullptr, mStrLen);
}
