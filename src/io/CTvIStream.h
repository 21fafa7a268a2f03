#pragma once

#include "io/CTvErr.h"
#include "util/CUtilStr.h"

#include <cstdint>

// A buffered byte reader with a position, over a source that subclasses supply through FillBlock.
// The string content is the read buffer: it holds the source's bytes from mBufPos on.
//
// Positions count bytes of the source from 0. Failures are recorded in the error state, never
// thrown; once an error is recorded GetByte and PeekByte return 0 without reading, so a reader can
// run a whole series of reads and test NoErr once at its end. Nothing is rolled back: the position
// stays where the reads moved it.
//
// GetBytes serves a block from the buffer only when all of it is there; otherwise it reads the
// whole block straight from the source into the destination, so large blocks never pass through
// the buffer. A direct read that delivers fewer bytes than asked, but some, is no error.
//
// The separators of words are exactly CR, LF, blank and TAB; every other byte belongs to a word.
class CTvIStream : public CUtilStr, public virtual CTvErr {
public:
    explicit CTvIStream(uint16_t fillSize);
    ~CTvIStream() override = default;
    CTvIStream(const CTvIStream&) = delete;
    CTvIStream& operator=(const CTvIStream&) = delete;

    // Moves the position by n without reading; the next read refills when it has left the buffer.
    virtual void Skip(int32_t n);
    // Reads up to *count bytes of the source from pos into dest and sets *count to the number
    // delivered. This one has no source and delivers none.
    virtual void FillBlock(int32_t pos, void* dest, int32_t* count);

    uint8_t GetByte() {
        if (InBuffer() && mErr == 0) {
            mPos = static_cast<int32_t>(static_cast<uint32_t>(mPos) + 1u);
            return *mCur++;
        }
        return GetByteSlow(true);
    }
    uint8_t PeekByte() {
        if (InBuffer() && mErr == 0) {
            return *mCur;
        }
        return GetByteSlow(false);
    }
    // Four bytes, little-endian.
    uint32_t GetLong();
    // Returns the number of bytes delivered into dest.
    uint32_t GetBytes(void* dest, uint32_t n);
    // Sets out's length to n whatever is delivered, then reads into it; returns the count
    // delivered.
    uint32_t GetBlock(CUtilStr* out, uint32_t n);
    // Consumes CR, LF, blank and TAB; returns the first other byte, which is consumed too.
    uint8_t SkipWhite();
    // Reads one word into out (emptied first) and consumes the byte that ends it; true when that
    // byte was CR or LF. When the source ends inside a word, the bytes read stay in out.
    bool GetToken(CUtilStr* out);
    // Consumes the rest of the line and its end: CR, LF, CR LF or LF CR.
    void SkipLine();
    // Refills the buffer from the source at the position.
    void FillBuffer();
    void DiscardBuffer();

protected:
    // Re-points mCur at the buffered byte of mPos, or null when mPos is not in the buffer (its
    // end included), so that no pointer is ever formed outside the block.
    void SyncCur();
    void Advance(uint32_t n);

    uint16_t mFillSize;
    uint8_t* mCur = nullptr;
    int32_t mBufPos = 0;
    int32_t mPos = 0;

private:
    bool InBuffer() const {
        return static_cast<uint32_t>(mPos) - static_cast<uint32_t>(mBufPos) < mStrLen;
    }
    uint8_t GetByteSlow(bool consume);
};
