// Random sequences of CUtilStr operations against a plain model: a std::string that follows the
// string's rules (1-based positions cut to the content, Trunc beyond the length empties, and so
// on). Any difference in content, length or a result aborts.
//
// Each run is kept small so that the fuzzer gets thousands of them a second: the first kMaxInput
// bytes of the input are read, at most kMaxSteps operations run, and the content stops growing
// past kMaxContent bytes, which still crosses every step of the growth rule (5, 100 and 3000 bytes
// of slack).

#include "util/CUtilStr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxInput = 2048;
constexpr int kMaxSteps = 200;
constexpr uint32_t kMaxContent = 1024;

struct Probe : CUtilStr {
    uint32_t BufSize() const { return mBufSize; }
    bool HasBlock() const { return mBuf != nullptr; }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Done() const { return mPos >= mSize; }
    uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
    // Mostly small numbers near the content's edges, sometimes anything.
    uint32_t Pos(uint32_t len) {
        uint8_t b = Byte();
        if (b == 0xFF)
            return U32();
        return b % (len + 4);
    }
    std::string Bytes() {
        size_t n = Byte() % 24;
        if (n == 23)
            n = 480 + Byte(); // crosses the 500-byte step of the growth rule
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(
                static_cast<char>(mPos < mSize ? mData[mPos++] : static_cast<uint8_t>(i)));
        return out;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::string Content(const CUtilStr& s) {
    return std::string(s.GetCStr(), s.Length());
}

// The same check as Content(s) == m, without a copy of the content at every step.
bool Same(const CUtilStr& s, const std::string& m) {
    return s.Length() == m.size() && std::memcmp(s.GetCStr(), m.data(), m.size()) == 0;
}

// A source anywhere in the string's own block, the unused byte 0 and the bytes past the content
// (terminator, slack) included, and the bytes it holds before the call, for the model.
struct BlockSource {
    const char* at;
    uint32_t count;
    std::string bytes;
};
BlockSource PickInBlock(Probe& s, Reader& in) {
    if (!s.HasBlock())
        return {nullptr, 0, {}};
    const char* block = s.GetCStr() - 1;
    const uint32_t blockBytes = s.BufSize() + 2;
    const uint32_t from = in.Byte() % 4 == 0 ? in.U32() % blockBytes : 1 + in.Pos(s.Length());
    const uint32_t start = from < blockBytes ? from : blockBytes - 1;
    const uint32_t count = 1 + in.Pos(s.Length()) % (blockBytes - start);
    return {block + start, count, std::string(block + start, count)};
}

int32_t Fold(char c, bool cs) {
    int32_t v = static_cast<int8_t>(c);
    return !cs && v >= 'a' && v <= 'z' ? v - 32 : v;
}

// Compare: the other minus this over this string's content and terminator; past the other's end
// its bytes read as 0.
int32_t ModelCompare(const std::string& self, const std::string& other, bool cs) {
    for (size_t i = 0; i <= self.size(); ++i) {
        int32_t a = i < other.size() ? Fold(other[i], cs) : 0;
        int32_t b = i < self.size() ? Fold(self[i], cs) : 0;
        if (a != b)
            return a - b;
    }
    return 0;
}

int32_t ModelHash(const std::string& s) {
    uint32_t h = 0;
    int64_t n = static_cast<int64_t>(s.size());
    if (n < 16) {
        for (int64_t i = n - 1; i >= 0; --i)
            h = h * 37u + static_cast<uint32_t>(static_cast<int8_t>(s[i]));
    } else {
        for (int64_t i = n - 1; i >= 0; i -= n / 7)
            h = h * 39u + static_cast<uint32_t>(static_cast<int8_t>(s[i]));
    }
    return static_cast<int32_t>(h);
}

// The last digit run, with its place; only called where it has at most nine digits.
int64_t ModelDigits(const std::string& s, int64_t* place, int* digits) {
    int64_t sum = 0;
    *place = 1;
    *digits = 0;
    bool inRun = false;
    for (size_t i = s.size(); i > 0; --i) {
        char c = s[i - 1];
        if (c >= '0' && c <= '9') {
            inRun = true;
            sum += (c - '0') * *place;
            *place *= 10;
            ++*digits;
            if (*digits > 12)
                return sum;
        } else if (inRun) {
            break;
        }
    }
    return sum;
}

void CheckValue(const CUtilStr& s, const std::string& m, int32_t scale) {
    bool negative = false;
    bool blanks = true;
    size_t split = m.size();
    bool dot = false;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '-' && blanks)
            negative = true;
        if (m[i] != ' ')
            blanks = false;
        if (m[i] == '.') {
            split = i + 1;
            dot = true;
        }
    }
    int64_t ip;
    int64_t fp = 1;
    int id;
    int fd = 0;
    int64_t i = ModelDigits(m.substr(0, split), &ip, &id);
    int64_t f = dot ? ModelDigits(m.substr(split), &fp, &fd) : 0;
    if (id > 9 || fd > 9)
        return; // unspecified
    auto fits = [](int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; };
    if (!fits(scale * f) || !fits(scale * i) || !fits(fp / 2 + scale * f))
        return; // overflow: unspecified
    int64_t v = (fp / 2 + scale * f) / fp + scale * i;
    if (v > INT32_MAX || v < -INT32_MAX)
        return; // overflow: unspecified
    Check(s.GetValue(scale) == static_cast<int32_t>(negative ? -v : v));
    int32_t place = 0;
    int64_t lp;
    int ld;
    int64_t last = ModelDigits(m, &lp, &ld);
    if (ld <= 9) {
        Check(s.ParseDigits(&place) == last);
        Check(place == lp);
    }
}

// Operations 0 to 7: appends, assignments and inserts, from outside and from the string itself.
void Grow(uint8_t op, uint32_t len, Reader& in, Probe& s, std::string& m) {
    switch (op) {
    case 0: {
        std::string b = in.Bytes();
        s.Append(b.data(), static_cast<uint32_t>(b.size()));
        m += b;
        break;
    }
    case 1: {
        std::string b = in.Bytes();
        s.Append(b.c_str());
        m += std::string(b.c_str());
        break;
    }
    case 2:
        s.Append(&s);
        m += m;
        break;
    case 3: {
        int32_t v = static_cast<int32_t>(in.U32());
        s.AppendNum(v);
        m += std::to_string(v);
        break;
    }
    case 4: {
        std::string b = in.Bytes();
        CUtilStr other;
        other.Append(b.data(), static_cast<uint32_t>(b.size()));
        s.Assign(other);
        m = b;
        break;
    }
    case 5: {
        // Assign from inside the string itself.
        uint32_t pos = len == 0 ? 0 : in.Byte() % len;
        uint32_t count = len == 0 ? 0 : in.Byte() % (len - pos + 1);
        s.Assign(s.GetCStr() + pos, count);
        m = m.substr(pos, count);
        break;
    }
    case 6: {
        uint32_t offset = in.Pos(len);
        std::string b = in.Bytes();
        int32_t count = static_cast<int32_t>(b.size()) - (in.Byte() % 4 == 0 ? 30 : 0);
        s.Insert(offset, b.data(), count);
        if (count > 0)
            m.insert(offset >= len ? len : offset, b.substr(0, static_cast<size_t>(count)));
        break;
    }
    case 7: {
        // Insert a piece of the string into itself.
        if (len == 0)
            break;
        uint32_t offset = in.Pos(len);
        uint32_t pos = in.Byte() % len;
        uint32_t count = in.Byte() % (len - pos) + 1;
        std::string piece = m.substr(pos, count);
        s.Insert(offset, s.GetCStr() + pos, static_cast<int32_t>(count));
        m.insert(offset >= len ? len : offset, piece);
        break;
    }
    }
}

// Operations 8 to 10: removal, truncation and wiping.
void Shrink(uint8_t op, uint32_t len, Reader& in, Probe& s, std::string& m) {
    switch (op) {
    case 8: {
        uint32_t pos = in.Pos(len);
        uint32_t count = in.Pos(len);
        s.Remove(pos, count);
        uint32_t p = pos == 0 ? 1 : pos;
        if (p <= len && count > 0)
            m.erase(p - 1, count);
        break;
    }
    case 9: {
        uint32_t count = in.Pos(len);
        bool fromEnd = in.Byte() & 1;
        s.Trunc(count, fromEnd);
        if (count >= len)
            m.clear();
        else if (fromEnd)
            m.erase(len - count);
        else
            m.erase(0, count);
        break;
    }
    case 10:
        s.Wipe();
        m.clear();
        break;
    }
}

// Operations 11 to 17: the readers, checked against the model; they change nothing.
void Query(uint8_t op, uint32_t len, Reader& in, Probe& s, std::string& m) {
    switch (op) {
    case 11: {
        uint32_t pos = in.Pos(len);
        uint32_t count = in.Pos(len);
        uint32_t p = pos == 0 ? 1 : pos;
        std::string expected = p > len || count == 0 ? "" : m.substr(p - 1, count);
        Check(Content(s.Mid(pos, count)) == expected);
        break;
    }
    case 12: {
        uint32_t count = in.Pos(len);
        Check(Content(s.Right(count)) == (count >= len ? m : m.substr(len - count)));
        break;
    }
    case 13: {
        uint32_t pos = in.Pos(len);
        Check(s.GetChar(pos) == (pos >= 1 && pos <= len ? m[pos - 1] : 0));
        break;
    }
    case 14: {
        std::string b = in.Bytes();
        bool cs = in.Byte() & 1;
        CUtilStr other;
        other.Append(b.data(), static_cast<uint32_t>(b.size()));
        Check(s.Compare(&other, cs) == ModelCompare(m, b, cs));
        Check(s.Compare(b.c_str(), cs) == ModelCompare(m, std::string(b.c_str()), cs));
        Check(s.Equals(&other) == (m == b));
        break;
    }
    case 15:
        Check(s.Hash() == ModelHash(m));
        break;
    case 16: {
        int32_t scale = static_cast<int8_t>(in.Byte());
        CheckValue(s, m, scale);
        break;
    }
    case 17: {
        CUtilStr copy(s);
        Check(Content(copy) == m);
        Check(copy.Equals(&s) && s.Compare(&copy, true) == 0);
        break;
    }
    }
}

// Operations 18 to 20: unspecified appended bytes, sources anywhere in the block, and texts for
// the number readers.
void Other(uint8_t op, uint32_t len, Reader& in, Probe& s, std::string& m) {
    switch (op) {
    case 18: {
        s.Append(nullptr, in.Byte() % 8);
        // Unspecified bytes: take whatever is there into the model.
        m = Content(s);
        break;
    }
    case 20: {
        // Append, assign or insert from anywhere in the string's own block, reaching past the
        // content too: the source's bytes are taken as they were before the call.
        BlockSource src = PickInBlock(s, in);
        if (src.at == nullptr)
            break;
        switch (in.Byte() % 3) {
        case 0:
            s.Append(src.at, src.count);
            m += src.bytes;
            break;
        case 1:
            s.Assign(src.at, src.count);
            m = src.bytes;
            break;
        default: {
            uint32_t offset = in.Pos(len);
            s.Insert(offset, src.at, static_cast<int32_t>(src.count));
            m.insert(offset >= len ? len : offset, src.bytes);
            break;
        }
        }
        break;
    }
    default: { // 19
        // Texts built of digits, signs, dots and blanks, for the number readers.
        static const char kAlphabet[] = "0123456789-. x";
        size_t n = in.Byte() % 14;
        std::string t;
        for (size_t k = 0; k < n; ++k)
            t.push_back(kAlphabet[in.Byte() % 14]);
        s.Assign(t.data(), static_cast<uint32_t>(t.size()));
        m = t;
        CheckValue(s, m, 1);
        CheckValue(s, m, 100);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size < kMaxInput ? size : kMaxInput);
    Probe s;
    std::string m;
    int steps = 0;
    while (!in.Done() && steps++ < kMaxSteps) {
        uint32_t oldBuf = s.BufSize();
        uint8_t op = in.Byte() % 21;
        uint32_t len = static_cast<uint32_t>(m.size());
        // Past kMaxContent only the operations that do not grow the content run.
        static constexpr bool kGrows[21] = {true,  true,  true,  true,  false, false, true,
                                            true,  false, false, false, false, false, false,
                                            false, false, false, false, true,  false, true};
        if (len > kMaxContent && kGrows[op])
            op = 9; // Trunc
        if (op <= 7)
            Grow(op, len, in, s, m);
        else if (op <= 10)
            Shrink(op, len, in, s, m);
        else if (op <= 17)
            Query(op, len, in, s, m);
        else
            Other(op, len, in, s, m);
        Check(Same(s, m));
        Check(s.GetCStr()[s.Length()] == 0);
        Check(s.BufSize() >= oldBuf);
        Check(!s.HasBlock() || s.Length() < s.BufSize());
    }
    return 0;
}
