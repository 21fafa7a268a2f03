#include "util/CUtilStr.h"

#include "util/UtilBlock.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace {

const char kEmptyText[1] = {0};

inline int32_t FoldedByte(char c, bool caseSensitive) {
    int32_t v = static_cast<int8_t>(c);
    if (!caseSensitive && v >= 'a' && v <= 'z')
        v -= 32;
    return v;
}

// Compares count positions; a position at or past a text's readable length reads as 0. UtilStrCmp
// passes unbounded lengths for real texts, Compare the real length of the other text.
int32_t CompareBounded(const char* a, uint64_t aLen, const char* b, uint64_t bLen, uint64_t count,
                       bool caseSensitive) {
    for (uint64_t i = 0; i < count; ++i) {
        int32_t ca = i < aLen ? FoldedByte(a[i], caseSensitive) : 0;
        int32_t cb = i < bLen ? FoldedByte(b[i], caseSensitive) : 0;
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

// The last digit run of bytes [0, len). Wraps instead of overflowing on runs of ten or more digits,
// whose value is unspecified.
int32_t ParseDigitRun(const char* bytes, uint32_t len, int32_t* placeOut) {
    uint32_t sum = 0;
    uint32_t place = 1;
    bool inRun = false;
    for (uint32_t i = len; i > 0; --i) {
        char c = bytes[i - 1];
        if (IsDigit(c)) {
            inRun = true;
            sum += static_cast<uint32_t>(c - '0') * place;
            place *= 10;
        } else if (inRun) {
            break;
        }
    }
    if (placeOut != nullptr)
        *placeOut = static_cast<int32_t>(place);
    return static_cast<int32_t>(sum);
}

} // namespace

int32_t UtilStrCmp(const char* a, const char* b, int32_t count, bool caseSensitive) {
    const uint64_t unbounded = UINT64_MAX;
    uint64_t aLen = a != nullptr ? unbounded : 0;
    uint64_t bLen = b != nullptr ? unbounded : 0;
    uint64_t n;
    if (count < 0) {
        if (a != nullptr && a[0] != 0)
            n = std::strlen(a) + 1;
        else
            n = (b != nullptr ? std::strlen(b) : 0) + 1;
    } else {
        n = static_cast<uint64_t>(count);
    }
    return CompareBounded(a, aLen, b, bLen, n, caseSensitive);
}

CUtilStr::CUtilStr(const char* text) {
    Append(text);
}

CUtilStr::CUtilStr(const CUtilStr& other) : Hashable(other) {
    Append(&other);
}

CUtilStr::CUtilStr(CUtilStr&& other) noexcept
    : Hashable(other), mBufSize(other.mBufSize), mStrLen(other.mStrLen), mBuf(other.mBuf) {
    other.mBufSize = 0;
    other.mStrLen = 0;
    other.mBuf = nullptr;
}

CUtilStr::CUtilStr(int32_t value) {
    AppendNum(value);
}

CUtilStr::~CUtilStr() {
    UtilBlockFree(mBuf);
}

CUtilStr& CUtilStr::operator=(const CUtilStr& other) {
    if (&other != this)
        Assign(other);
    return *this;
}

int32_t CUtilStr::Hash() const {
    // Unsigned arithmetic: the hash wraps around by design, and signed overflow would be undefined.
    uint32_t h = 0;
    if (mStrLen == 0)
        return 0;
    const char* p = mBuf + 1;
    if (mStrLen < 16) {
        for (uint32_t i = mStrLen; i > 0; --i)
            h = h * 37u +
                static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[i - 1])));
    } else {
        // Sampling keeps the cost flat for long strings (stream buffers, lists).
        int64_t step = mStrLen / 7;
        for (int64_t i = static_cast<int64_t>(mStrLen) - 1; i >= 0; i -= step)
            h = h * 39u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[i])));
    }
    return static_cast<int32_t>(h);
}

bool CUtilStr::Equals(const Hashable* other) const {
    const auto* s = dynamic_cast<const CUtilStr*>(other);
    return s != nullptr && s->mStrLen == mStrLen && Compare(s, true) == 0;
}

const char* CUtilStr::GetCStr() const {
    if (mBuf == nullptr)
        return kEmptyText;
    mBuf[mStrLen + 1] = 0;
    return mBuf + 1;
}

char CUtilStr::GetChar(uint32_t pos) const {
    if (pos < 1 || pos > mStrLen)
        return 0;
    return mBuf[pos];
}

CUtilStr CUtilStr::Mid(uint32_t pos, uint32_t count) const {
    CUtilStr result;
    if (pos == 0)
        pos = 1;
    if (pos > mStrLen || count == 0)
        return result;
    uint32_t avail = mStrLen - pos + 1;
    result.Append(mBuf + pos, count < avail ? count : avail);
    return result;
}

CUtilStr CUtilStr::Right(uint32_t count) const {
    if (count >= mStrLen)
        return CUtilStr(*this);
    return Mid(mStrLen - count + 1, count);
}

int32_t CUtilStr::CompareBytes(const char* other, uint64_t otherLen, bool caseSensitive) const {
    // This string's side is its content plus the terminator GetCStr would write.
    return CompareBounded(other, otherLen, GetCStr(), mStrLen, uint64_t{mStrLen} + 1,
                          caseSensitive);
}

int32_t CUtilStr::Compare(const CUtilStr* other, bool caseSensitive) const {
    if (other == nullptr)
        return -1;
    return CompareBytes(other->GetCStr(), other->mStrLen, caseSensitive);
}

int32_t CUtilStr::Compare(const char* text, bool caseSensitive) const {
    if (text == nullptr)
        return -1;
    // A C text ends at its terminator; nothing past it is read.
    return CompareBytes(text, std::strlen(text), caseSensitive);
}

int32_t CUtilStr::ParseDigits(int32_t* placeOut) const {
    return ParseDigitRun(mBuf != nullptr ? mBuf + 1 : kEmptyText, mStrLen, placeOut);
}

namespace {

// Where GetValue finds the parts of a number in bytes [0, len).
struct NumberParts {
    bool negative = false;
    uint32_t split = 0; // the end of the whole part: one past the last point, else len
    bool haveDot = false;
};

NumberParts FindNumberParts(const char* p, uint32_t len) {
    NumberParts parts;
    parts.split = len;
    bool blanksSoFar = true;
    for (uint32_t i = 0; i < len; ++i) {
        char c = p[i];
        if (c == '-' && blanksSoFar)
            parts.negative = true;
        if (c != ' ')
            blanksSoFar = false;
        if (c == '.') {
            parts.split = i + 1;
            parts.haveDot = true;
        }
    }
    return parts;
}

// The bounds [begin, end) of the last digit run of bytes [0, len); begin == end when there is none.
void LastDigitRun(const char* p, uint32_t len, uint32_t* begin, uint32_t* end) {
    uint32_t e = len;
    while (e > 0 && !IsDigit(p[e - 1]))
        --e;
    uint32_t b = e;
    while (b > 0 && IsDigit(p[b - 1]))
        --b;
    *begin = b;
    *end = e;
}

} // namespace

int32_t CUtilStr::GetValue(int32_t scale) const {
    const char* p = mBuf != nullptr ? mBuf + 1 : kEmptyText;
    const NumberParts parts = FindNumberParts(p, mStrLen);
    int32_t intPart = ParseDigitRun(p, parts.split, nullptr);
    int32_t place = 1;
    int32_t frac = 0;
    if (parts.haveDot)
        frac = ParseDigitRun(p + parts.split, mStrLen - parts.split, &place);
    // Wrapping arithmetic: only runs of ten or more digits overflow, and their result is
    // unspecified; they must not be undefined behaviour.
    auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    int32_t scaledFrac = wrap(int64_t{scale} * frac);
    int32_t rounded = 0;
    if (place > 0)
        rounded = wrap((int64_t{place / 2} + scaledFrac) / place);
    int32_t result = wrap(int64_t{rounded} + wrap(int64_t{scale} * intPart));
    return parts.negative ? wrap(-int64_t{result}) : result;
}

bool CUtilStr::GetValue(int32_t scale, int32_t* value) const {
    const char* p = mBuf != nullptr ? mBuf + 1 : kEmptyText;
    const NumberParts parts = FindNumberParts(p, mStrLen);
    // A magnitude past 2^31 fits neither sign; the sums stop growing there, so nothing overflows.
    constexpr int64_t kLimit = int64_t{1} << 31;
    const int64_t factor = scale < 0 ? -int64_t{scale} : int64_t{scale};
    uint32_t begin = 0;
    uint32_t end = 0;
    LastDigitRun(p, parts.split, &begin, &end);
    int64_t whole = 0;
    for (uint32_t i = begin; i < end && whole <= kLimit; ++i)
        whole = whole * 10 + (p[i] - '0');
    int64_t magnitude = factor == 0 ? 0 : whole > kLimit ? kLimit + 1 : whole * factor;
    if (parts.haveDot && factor != 0) {
        // factor times the fraction by long multiplication from its last digit: the carry left is
        // the product's whole part and the last digit made is its first decimal, which decides
        // the rounding exactly however long the fraction is.
        LastDigitRun(p + parts.split, mStrLen - parts.split, &begin, &end);
        int64_t carry = 0;
        int64_t firstDecimal = 0;
        for (uint32_t i = end; i > begin; --i) {
            const int64_t t = factor * (p[parts.split + i - 1] - '0') + carry;
            firstDecimal = t % 10;
            carry = t / 10;
        }
        magnitude += carry + (firstDecimal >= 5 ? 1 : 0);
    }
    const bool negative = parts.negative != (scale < 0);
    if (magnitude > (negative ? kLimit : kLimit - 1))
        return false;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

void CUtilStr::Reserve(uint64_t needed) {
    if (needed < mBufSize)
        return;
    uint64_t slack = needed < 80 ? 5 : needed < 500 ? 100 : 3000;
    uint64_t newSize = needed + slack;
    // The sizes are 32-bit; a string that would outgrow them is out of memory.
    if (newSize + 2 > UINT32_MAX)
        throw std::bad_alloc();
    mBuf = static_cast<char*>(UtilBlockResize(mBuf, newSize + 2));
    mBufSize = static_cast<uint32_t>(newSize);
}

namespace {

// Where a source lies inside the string's own block, its offset in that block, so that it can be
// found again after the block has moved.
bool OffsetInBlock(const char* block, uint32_t blockBytes, const void* src, std::size_t* offset) {
    if (block == nullptr || src == nullptr)
        return false;
    std::less_equal<const void*> le;
    std::less<const void*> lt;
    if (le(block, src) && lt(src, block + blockBytes)) {
        *offset = static_cast<std::size_t>(static_cast<const char*>(src) - block);
        return true;
    }
    return false;
}

} // namespace

void CUtilStr::Append(const void* bytes, uint32_t count) {
    std::size_t srcOffset = 0;
    bool inside = OffsetInBlock(mBuf, mBufSize + 2, bytes, &srcOffset);
    Reserve(uint64_t{mStrLen} + count);
    if (bytes != nullptr && count > 0) {
        const char* src = inside ? mBuf + srcOffset : static_cast<const char*>(bytes);
        std::memmove(mBuf + 1 + mStrLen, src, count);
    }
    mStrLen += count;
}

void CUtilStr::Append(const char* text) {
    if (text == nullptr)
        return;
    std::size_t len = std::strlen(text);
    if (len > UINT32_MAX)
        throw std::bad_alloc();
    Append(static_cast<const void*>(text), static_cast<uint32_t>(len));
}

void CUtilStr::Append(const CUtilStr* other) {
    if (other == nullptr)
        return;
    // Appending a string to itself needs no case of its own: the byte append finds its source
    // again after the block grows.
    Append(other->mBuf != nullptr ? other->mBuf + 1 : nullptr, other->mStrLen);
}

void CUtilStr::AppendNum(int32_t value) {
    // Filled from the end, lowest digit first, so the text needs no reversing.
    char text[12];
    char* first = text + sizeof(text);
    // The magnitude in unsigned arithmetic, so that the most negative value is written in full.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    Append(static_cast<const void*>(first), static_cast<uint32_t>(text + sizeof(text) - first));
}

void CUtilStr::Assign(const CUtilStr& other) {
    if (&other == this)
        return;
    Assign(other.mBuf != nullptr ? other.mBuf + 1 : nullptr, other.mStrLen);
}

void CUtilStr::Assign(const void* bytes, uint32_t count) {
    // Room first, length last: a failed growth must leave the old content in place.
    std::size_t srcOffset = 0;
    bool inside = OffsetInBlock(mBuf, mBufSize + 2, bytes, &srcOffset);
    Reserve(count);
    if (bytes != nullptr && count > 0) {
        const char* src = inside ? mBuf + srcOffset : static_cast<const char*>(bytes);
        std::memmove(mBuf + 1, src, count);
    }
    mStrLen = count;
}

void CUtilStr::Insert(uint32_t offset, const void* bytes, int32_t count) {
    if (count <= 0)
        return;
    uint32_t n = static_cast<uint32_t>(count);
    if (offset >= mStrLen) {
        Append(bytes, n);
        return;
    }
    // A source inside the block is taken as it stands before the move, which overwrites part of
    // it: the content from the gap on moves up, and bytes past the content (the terminator, or
    // the slack) are overwritten by it. A copy is simpler than tracking which part went where,
    // and it is made before anything changes, so a failure to make it leaves the string as it was.
    std::size_t srcOffset = 0;
    std::unique_ptr<char[]> copy;
    if (OffsetInBlock(mBuf, mBufSize + 2, bytes, &srcOffset)) {
        copy.reset(new char[n]);
        std::memcpy(copy.get(), mBuf + srcOffset, n);
        bytes = copy.get();
    }
    Reserve(uint64_t{mStrLen} + n);
    char* gap = mBuf + 1 + offset;
    std::memmove(gap + n, gap, mStrLen - offset);
    if (bytes != nullptr)
        std::memcpy(gap, bytes, n);
    mStrLen += n;
}

void CUtilStr::Remove(uint32_t pos, uint32_t count) {
    if (pos == 0)
        pos = 1;
    if (pos > mStrLen || count == 0)
        return;
    uint32_t avail = mStrLen - pos + 1;
    if (count > avail)
        count = avail;
    std::memmove(mBuf + pos, mBuf + pos + count, avail - count);
    mStrLen -= count;
}

void CUtilStr::Trunc(uint32_t count, bool fromEnd) {
    if (!fromEnd) {
        Remove(1, count);
        return;
    }
    if (count >= mStrLen) {
        mStrLen = 0;
        return;
    }
    Remove(mStrLen - count + 1, count);
}
