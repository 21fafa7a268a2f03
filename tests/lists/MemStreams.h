#pragma once

#include <cstring>
#include <string>

#include "io/CTvIStream.h"
#include "io/CTvOStream.h"

// An input stream over bytes held in memory, refilled in small pieces so that records cross the
// buffer's edge.
class MemIStream : public CTvIStream {
public:
    explicit MemIStream(std::string bytes, uint16_t fillSize = 7)
        : CTvIStream(fillSize), mBytes(std::move(bytes)) {}

    void FillBlock(int32_t pos, void* dest, int32_t* count) override {
        int64_t left = pos < 0 ? 0 : int64_t(mBytes.size()) - pos;
        int32_t n = left <= 0 ? 0 : int32_t(std::min<int64_t>(left, *count));
        if (n > 0)
            std::memcpy(dest, mBytes.data() + pos, size_t(n));
        *count = n;
    }

private:
    std::string mBytes;
};

// What a memory output stream holds, as a byte string.
inline std::string Bytes(const CTvOStream& out) {
    const CUtilStr* buf = out.GetOutBuf();
    return std::string(buf->GetCStr(), buf->Length());
}
