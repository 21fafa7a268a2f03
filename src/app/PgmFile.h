#pragma once

#include "io/CTvIFile.h"

#include <atomic>
#include <cstdint>

// The input file the PGM reader reads through: a CTvIFile whose reads that go on where the last
// one ended are not positioned first.
//
// The stream's positions are 32-bit, so a plain file (or a header comment) that runs past 2 GiB
// could not be read on through positioned reads; read front to back, it needs none, because the
// file's own pointer is already where the next bytes are. PastPositions tells the reader that the
// stream's positions no longer say where it is, so that it asks for no positioned read (a binary
// raster, the start of the next image) beyond that point.
class PgmFile : public CTvIFile {
public:
    explicit PgmFile(uint16_t fillSize) : CTvIFile(fillSize) {}

    void FillBlock(int32_t pos, void* dest, int32_t* count) override;

    // How ReadDecimal ended.
    enum class Word : uint8_t { Number, NotANumber, AboveLimit, End };
    // The next word of a plain raster, read from the buffer without a call per byte: passes over
    // delimiters (CR, LF, blank, tab) and comment lines ("#" to the line's end), then takes a run
    // of decimal digits into *value, ended by a delimiter (consumed) or a number sign (the comment
    // it starts is consumed too). Number when it was one; AboveLimit as soon as the digits read
    // pass limit (so no run can overflow); NotANumber for any other byte; End when the file ends
    // or fails first, or, unless last, right after the digits (the end of the file may end only
    // the last sample).
    Word ReadDecimal(uint32_t limit, bool last, uint32_t* value);
    // Whether the reads have gone past the largest position the stream can hold.
    bool PastPositions() const { return mEnd > INT32_MAX; }
    // A read that another thread may call off: once *cancel is set, the next read from the file
    // fails (kErrReadFailed), so a long read ends within one buffer or block.
    void SetCancel(const std::atomic<bool>* cancel) { mCancel = cancel; }

private:
    // Whether a byte is at the position, refilling the buffer when it has run out; false once an
    // error is recorded. The error code is read as it stands: NoErr is virtual, and this runs for
    // every word.
    bool Available() {
        if (mErr == 0 && static_cast<uint32_t>(mPos) - static_cast<uint32_t>(mBufPos) < mStrLen)
            return true;
        return Refill();
    }
    bool Refill();
    // Passes over delimiters and comment lines; true at the first other byte, false at the end
    // of the file or an error.
    bool SkipToWord();
    // The end of the buffered bytes.
    const uint8_t* BufferEnd() const {
        return reinterpret_cast<const uint8_t*>(mBuf) + 1 + mStrLen;
    }
    // Consumes the buffered bytes up to p, which lies in the buffer or at its end.
    void TakeTo(const uint8_t* p) {
        const auto n = static_cast<uint32_t>(p - mCur);
        mPos = static_cast<int32_t>(static_cast<uint32_t>(mPos) + n);
        mCur += n;
    }

    // Where the last read ended, in the file's own 64-bit positions; -1 before the first.
    int64_t mEnd = -1;
    const std::atomic<bool>* mCancel = nullptr;
};
