#pragma once

#include <cstdint>

class CTvIStream;
class CTvOStream;

// Anything that can key a Hashtable entry: a hash value and an equality test. The table deletes the
// key objects it owns through this base, hence the virtual destructor.
class Hashable {
public:
    virtual ~Hashable() = default;
    virtual int32_t Hash() const = 0;
    virtual bool Equals(const Hashable* other) const = 0;
};

// Compares count positions of a and b, bytes taken as signed 8-bit values, and returns
// (byte of a) - (byte of b) at the first difference, else 0. Without case sensitivity "a" to "z"
// are folded to capitals (nothing else is). A negative count covers the whole texts, terminators
// included: the length of a plus one, or of b plus one when a is empty. A null text reads as zeros.
int32_t UtilStrCmp(const char* a, const char* b, int32_t count, bool caseSensitive);

// Whether c is one of the decimal digits '0' to '9', whatever the locale.
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The system's growable byte string.
//
// Positions count from 1; position 0 and positions past the end are never errors: they are cut to
// the content or read as the byte 0. The content is arbitrary bytes and is not kept
// zero-terminated; GetCStr writes the terminator when asked, and its pointer lasts until the next
// change.
//
// Byte p of the content is byte p of the heap block (byte 0 is unused), the block is
// mBufSize + 2 bytes, and mStrLen < mBufSize always holds once a block exists, so the terminator
// fits. Growth leaves slack of 5, 100 or 3000 bytes by size; nothing ever gives memory back.
//
// Every source of bytes may lie inside the string's own block, also past the content (the
// terminator, the slack), and is taken as it was before the call: appending a string to itself
// doubles it.
// A growing operation that runs out of memory throws std::bad_alloc and leaves the string exactly
// as it was.
//
// XPtrList keeps its entries in the block, and the input stream keeps its read buffer there; both
// work on the fields directly.
class CUtilStr : public Hashable {
public:
    CUtilStr() = default;
    CUtilStr(const char* text);
    CUtilStr(const CUtilStr& other);
    CUtilStr(CUtilStr&& other) noexcept;
    explicit CUtilStr(int32_t value);
    ~CUtilStr() override;

    CUtilStr& operator=(const CUtilStr& other);

    int32_t Hash() const override;
    // A CUtilStr (or derived) with the same bytes; the lengths must match too, so texts that differ
    // only after an embedded zero byte are not equal.
    bool Equals(const Hashable* other) const override;

    uint32_t Length() const { return mStrLen; }
    const char* GetCStr() const;
    char GetChar(uint32_t pos) const;
    CUtilStr Mid(uint32_t pos, uint32_t count) const;
    CUtilStr Right(uint32_t count) const;

    // The other text minus this one, over this string's content and its terminator: negative when
    // the other sorts first, -1 for null. Beyond the other text's end its bytes read as 0, so the
    // comparison never reads outside it.
    int32_t Compare(const CUtilStr* other, bool caseSensitive) const;
    int32_t Compare(const char* text, bool caseSensitive) const;

    // The value of the last run of decimal digits; placeOut receives 10 to the number of digits.
    int32_t ParseDigits(int32_t* placeOut) const;
    // The text as a signed decimal with an optional fraction, times scale, the fraction rounded to
    // the nearest unit (halves away from zero). More than nine digits give an unspecified result.
    // The number is the last run of digits before the last point, negative after a leading minus
    // (blanks may stand before it); its fraction is the last run of digits after that point.
    int32_t GetValue(int32_t scale) const;
    // The same number worked out exactly, with runs of any length: false, and *value untouched,
    // when it does not fit in a signed 32-bit number. Where the form above does not wrap (runs of
    // nine digits or fewer, a scale of 0 or more) both give the same value.
    bool GetValue(int32_t scale, int32_t* value) const;

    // With bytes null the count new bytes are left unset, for the caller to fill.
    void Append(const void* bytes, uint32_t count);
    void Append(const char* text);
    void Append(const CUtilStr* other);
    void AppendNum(int32_t value);
    void Assign(const CUtilStr& other);
    void Assign(const void* bytes, uint32_t count);
    void Wipe() { mStrLen = 0; }
    // Inserts after the first offset bytes; an offset at or past the end appends.
    void Insert(uint32_t offset, const void* bytes, int32_t count);
    void Remove(uint32_t pos, uint32_t count);
    // Removes count bytes from the front or the end; more than the length empties the string.
    void Trunc(uint32_t count, bool fromEnd);

    // Transfer to and from the streams: a 32-bit little-endian length, then the bytes. Defined with
    // the streams.
    void ReadFrom(CTvIStream* stream, uint32_t count);
    void ReadFrom(CTvIStream* stream);
    void WriteTo(CTvOStream* stream) const;

protected:
    // Makes room for a content of `needed` bytes by the growth rule; the content is kept.
    void Reserve(uint64_t needed);
    int32_t CompareBytes(const char* other, uint64_t otherLen, bool caseSensitive) const;

    uint32_t mBufSize = 0;
    uint32_t mStrLen = 0;
    char* mBuf = nullptr;
};
