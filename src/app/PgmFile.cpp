/*
 * Serves decimal words from a buffer over a file that may run past 2 GiB. FillBlock reads straight
 * from the file handle when a request starts where the last read ended, and otherwise leaves the
 * positioning to the base class. mEnd decides between the two: it holds the 64-bit end of the last
 * read, or -1 when that is unknown.
 */
#include "app/PgmFile.h"

#include "platform/win32/Files.h"
#include "util/CUtilStr.h"

void PgmFile::FillBlock(int32_t pos, void* dest, int32_t* count) {
    if (mCancel != nullptr && mCancel->load(std::memory_order_relaxed)) {
        *count = 0;
        mEnd = -1;
        ThrowErr(kErrReadFailed);
        return;
    }
    // Past 2 GiB the stream's position has wrapped; only its low 32 bits still match the file's.
    const bool goesOn = mEnd >= 0 && static_cast<uint32_t>(pos) == static_cast<uint32_t>(mEnd);
    if (!goesOn || mFile == nullptr || !NoErr()) {
        CTvIFile::FillBlock(pos, dest, count);
        // A failed read or a negative pos gives no true 64-bit position, so -1 sends the next read
        // through the base class again.
        mEnd = NoErr() && pos >= 0 ? int64_t{pos} + *count : -1;
        return;
    }
    const int32_t asked = *count;
    *count = 0;
    win32::DWORD got = 0;
    if (asked > 0 && !win32::ReadFile(mFile, dest, static_cast<win32::DWORD>(asked), &got)) {
        RecordSystemFailure(kErrReadFailed);
        mEnd = -1;
        return;
    }
    *count = static_cast<int32_t>(got);
    // From 2147483000 a read of 4096 bytes gives 2147487096, whose low 32 bits equal the stream's
    // wrapped position -2147480200.
    mEnd += got;
    // A short read still counts as a success; only one that yields nothing is the end of the file.
    if (*count <= 0)
        ThrowErr(kErrEndOfFile);
}

bool PgmFile::Refill() {
    if (mErr == 0)
        FillBuffer();
    return mErr == 0;
}

namespace {

bool IsDelimiter(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool PgmFile::SkipToWord() {
    // Delimiters a run of the buffer at a time, and comment lines.
    for (;;) {
        if (!Available())
            return false;
        const uint8_t* end = BufferEnd();
        const uint8_t* p = mCur;
        while (p < end && IsDelimiter(*p))
            ++p;
        TakeTo(p);
        if (p == end)
            continue;
        if (*p != '#')
            return true;
        TakeTo(p + 1);
        SkipLine();
    }
}

PgmFile::Word PgmFile::ReadDecimal(uint32_t limit, bool last, uint32_t* value) {
    if (!SkipToWord())
        return Word::End;
    uint32_t number = 0;
    bool digits = false;
    // The digits of the buffer at a time; a run may go on in the next refill.
    while (Available()) {
        const uint8_t* at = mCur;
        const uint8_t* end = BufferEnd();
        const uint8_t* p = at;
        while (p < end && IsDigit(static_cast<char>(*p))) {
            number = number * 10 + static_cast<uint32_t>(*p - '0');
            ++p;
            // Tested after each digit: with a limit of 65535, number cannot pass 655359.
            if (number > limit)
                return Word::AboveLimit;
        }
        // Remembers digits from earlier buffers, so "12" before a refill and "3" after it give
        // 123.
        digits = digits || p > at;
        TakeTo(p);
        if (p < end)
            break;
    }
    if (mErr != 0) {
        if (!(digits && last && mErr == kErrEndOfFile))
            return Word::End;
        *value = number;
        return Word::Number;
    }
    const uint8_t c = *mCur;
    if (!digits || !(IsDelimiter(c) || c == '#'))
        return Word::NotANumber;
    TakeTo(mCur + 1);
    if (c == '#')
        SkipLine();
    if (mErr != 0 && !(last && mErr == kErrEndOfFile))
        return Word::End;
    *value = number;
    return Word::Number;
}
