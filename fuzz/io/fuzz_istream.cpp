// Drives the input stream's reads over arbitrary bytes and checks what they deliver against the
// bytes themselves.
//
// Input: byte 0 picks the buffer size (1 to 256), byte 1 the number of script bytes that follow;
// the script is a series of operations, the rest of the input is the stream's source.
#include "io/CTvIStream.h"
#include "util/CUtilStr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class MemIStream : public CTvIStream {
public:
    MemIStream(const uint8_t* data, std::size_t size, uint16_t fill)
        : CTvIStream(fill), mData(data), mSize(size) {}
    void FillBlock(int32_t pos, void* dest, int32_t* count) override {
        int64_t n = 0;
        if (pos >= 0 && static_cast<std::size_t>(pos) < mSize && *count > 0) {
            n = std::min<int64_t>(*count, static_cast<int64_t>(mSize) - pos);
            std::memcpy(dest, mData + pos, static_cast<std::size_t>(n));
        }
        *count = static_cast<int32_t>(n);
    }
    int32_t Pos() const { return mPos; }
    // The source byte at pos, or -1 outside it.
    int At(int64_t pos) const {
        return pos >= 0 && static_cast<std::size_t>(pos) < mSize ? mData[pos] : -1;
    }

private:
    const uint8_t* mData;
    std::size_t mSize;
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool IsSeparator(uint8_t c) {
    return c == 13 || c == 10 || c == 32 || c == 9;
}

// Operations 0 to 4: single reads (byte, peek, long, token, line), each checked against the source.
void ReadOne(MemIStream& s, CUtilStr& out, uint8_t op, int32_t before, bool clear) {
    switch (op) {
    case 0: {
        const uint8_t c = s.GetByte();
        if (!clear) {
            Check(c == 0 && s.Pos() == before);
        } else if (s.NoErr()) {
            Check(c == s.At(before) && s.Pos() == before + 1);
        }
        break;
    }
    case 1: {
        const uint8_t c = s.PeekByte();
        Check(s.Pos() == before);
        if (clear && s.NoErr()) {
            Check(c == s.At(before));
        } else {
            Check(c == 0);
        }
        break;
    }
    case 2: {
        const uint32_t v = s.GetLong();
        if (clear && s.NoErr()) {
            uint32_t want = 0;
            for (int k = 3; k >= 0; --k) {
                want = want * 256 + static_cast<uint32_t>(s.At(before + k));
            }
            Check(v == want);
        }
        break;
    }
    case 3: {
        const bool lineEnd = s.GetToken(&out);
        for (uint32_t k = 1; k <= out.Length(); ++k) {
            Check(!IsSeparator(static_cast<uint8_t>(out.GetChar(k))));
        }
        if (clear && s.NoErr()) {
            const int ender = s.At(s.Pos() - 1);
            Check(IsSeparator(static_cast<uint8_t>(ender)));
            Check(lineEnd == (ender == 13 || ender == 10));
        }
        break;
    }
    case 4:
        s.SkipLine();
        if (clear && s.NoErr()) {
            Check(s.Pos() > before);
        }
        break;
    default:
        break;
    }
}

// Operations 5 to 11: block and string reads, skips, errors and the buffer. Returns whether the
// operation took the script's next byte as its argument.
bool ReadMore(MemIStream& s, CUtilStr& out, uint8_t op, uint8_t arg, int32_t before, bool clear) {
    switch (op) {
    case 5: {
        const uint32_t n = static_cast<uint32_t>(arg) * 37;
        const uint32_t got = s.GetBlock(&out, n);
        Check(out.Length() == n && got <= n);
        Check(s.Pos() == before + static_cast<int32_t>(got));
        const char* bytes = out.GetCStr();
        for (uint32_t k = 0; k < got; ++k) {
            Check(static_cast<uint8_t>(bytes[k]) == s.At(before + k));
        }
        break;
    }
    case 6: {
        CUtilStr r("keep");
        r.ReadFrom(&s);
        if (!clear) {
            Check(r.Length() == 4);
        }
        break;
    }
    case 7:
        s.Skip(static_cast<int8_t>(arg));
        Check(s.Pos() == before + static_cast<int8_t>(arg));
        break;
    case 8: {
        const uint8_t c = s.SkipWhite();
        if (clear && s.NoErr()) {
            Check(!IsSeparator(c) && c == s.At(s.Pos() - 1));
        }
        break;
    }
    case 9:
        s.ThrowErr(0);
        break;
    case 10: {
        CUtilStr r;
        const uint32_t n = arg;
        r.ReadFrom(&s, n);
        Check(r.Length() == n);
        if (clear && s.NoErr()) {
            const char* bytes = r.GetCStr();
            for (uint32_t k = 0; k < n; ++k) {
                Check(static_cast<uint8_t>(bytes[k]) == s.At(before + k));
            }
        }
        break;
    }
    case 11:
        s.DiscardBuffer();
        break;
    default:
        break;
    }
    return op == 5 || op == 7 || op == 10;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint16_t fill = static_cast<uint16_t>(data[0] + 1);
    const std::size_t scriptLen = std::min<std::size_t>(data[1], size - 2);
    const uint8_t* script = data + 2;
    MemIStream s(script + scriptLen, size - 2 - scriptLen, fill);

    CUtilStr out;
    for (std::size_t i = 0; i < scriptLen; ++i) {
        const uint8_t op = script[i];
        const uint8_t arg = i + 1 < scriptLen ? script[i + 1] : 0;
        const int32_t before = s.Pos();
        const bool clear = s.NoErr();
        const uint8_t code = op % 12;
        if (code < 5)
            ReadOne(s, out, code, before, clear);
        else if (ReadMore(s, out, code, arg, before, clear))
            ++i;
        // A clear state after any read means every read came from inside the source.
        Check(s.GetErr() == 0 || s.GetErr() == kErrEndOfStream || s.GetErr() == kErrCorrupt);
    }
    return 0;
}
