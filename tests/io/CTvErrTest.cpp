/*
 * Checks an error state that holds two separate numbers: a code given through ThrowErr, of which
 * the first non-zero one is kept, and a system number. GetErrStr turns them into text, preferring
 * a non-zero system number over the code, and appends the result to the caller's string. Each test
 * builds its own states, so the tests do not depend on their order.
 */
#include "io/CTvErr.h"

#include "IoTestSupport.h"
#include "util/CUtilStr.h"

#include <gtest/gtest.h>

namespace {

// The file classes are the only writers of the system number; this stands in for them.
class OSErrState : public CTvErr {
public:
    void SetOSErr(int16_t n) { mOSErr = n; }
};

TEST(CTvErrTest, FirstCodeSticksAndZeroClears) {
    CTvErr e;
    EXPECT_TRUE(e.NoErr());
    EXPECT_EQ(e.GetErr(), 0);
    e.ThrowErr(kErrOpenFailed);
    e.ThrowErr(kErrEndOfFile);
    EXPECT_FALSE(e.NoErr());
    EXPECT_EQ(e.GetErr(), kErrOpenFailed);
    // Throwing zero empties the state, so the next code is kept again; without this, kErrEndOfFile
    // below would be dropped just as it was above.
    e.ThrowErr(0);
    EXPECT_TRUE(e.NoErr());
    e.ThrowErr(kErrEndOfFile);
    EXPECT_EQ(e.GetErr(), kErrEndOfFile);
    EXPECT_EQ(CTvErr(-600).GetErr(), -600);
}

TEST(CTvErrTest, CodeMessages) {
    // A code without a message of its own, such as 12 or the lowest int16_t, -32768, reads as an
    // internal error with its number. The 12 here is a code, so it does not get the text that
    // system number 12 has in the next test.
    struct Case {
        int16_t code;
        const char* text;
    } cases[] = {
        {0, "No error. (0)"},
        {kErrCorrupt, "This file appears to be corrupt. (-555)"},
        {-556, "This file was made with a different version of Tolvane or is damaged and cannot "
               "be opened. (-556)"},
        {-557, "This file was made with a different version of Tolvane or is damaged and cannot "
               "be opened. (-557)"},
        {kErrEndOfFile, "End of file reached. (-558)"},
        {kErrReadFailed, "Internal error. (-559)"},
        {kErrNotOpen, "Internal error. (-560)"},
        {kErrOpenFailed, "Internal error. (-561)"},
        {kErrCloseFailed, "Internal error. (-562)"},
        {kErrWriteFailed, "Internal error. (-564)"},
        {kErrSeekFailed, "Internal error. (-565)"},
        {kErrEndOfStream, "End of file/stream reached. (-568)"},
        {-595, "The bitmap information is corrupt. (-595)"},
        {-596, "The bitmap must be monochrome. (-596)"},
        {-597, "The bitmap must be 256 or less colors. (-597)"},
        {-598, "The file is not a BMP file. (-598)"},
        {-600, "Compressed BMPs are not supported. (-600)"},
        {-599, "Internal error. (-599)"},
        {12, "Internal error. (12)"},
        {-32768, "Internal error. (-32768)"},
    };
    for (const Case& c : cases) {
        CTvErr e(c.code);
        EXPECT_EQ(iotest::ErrStr(e), c.text) << c.code;
    }
}

TEST(CTvErrTest, SystemNumberTextWinsEvenAfterTheCodeIsCleared) {
    struct Case {
        int16_t os;
        const char* text;
    } cases[] = {
        {2, "File not found (2)"},   {3, "Path not found (3)"},
        {5, "Access denied (5)"},    {8, "Not enough memory (8)"},
        {9, "Invalid block (9)"},    {12, "File not found (12)"},
        {14, "Disk Full (14)"},      {18, "Disk Full (18)"},
        {39, "Disk Full (39)"},      {19, "Disk is write protected (19)"},
        {21, "Disk not ready (21)"}, {52, "Duplicate name (52)"},
        {31, "OS Error (31)"},       {-1, "OS Error (-1)"},
    };
    for (const Case& c : cases) {
        OSErrState e;
        // A code is set as well, to prove which number wins: for system number 2 the text is File
        // not found (2), not Internal error. (-561).
        e.ThrowErr(kErrOpenFailed);
        e.SetOSErr(c.os);
        EXPECT_EQ(iotest::ErrStr(e), c.text) << c.os;
        e.ThrowErr(0);
        EXPECT_EQ(iotest::ErrStr(e), c.text) << "ThrowErr never touches the system number";
        EXPECT_EQ(e.GetOSErr(), c.os);
    }
}

TEST(CTvErrTest, MessageIsAppended) {
    CTvErr e(kErrEndOfFile);
    // The starting text must survive, and the second call adds its message directly after the
    // first, with no separator.
    CUtilStr s("x: ");
    e.GetErrStr(&s);
    e.GetErrStr(&s);
    EXPECT_EQ(iotest::Str(s), "x: End of file reached. (-558)End of file reached. (-558)");
    e.GetErrStr(nullptr); // ignored
}

// A derived state that changes what counts as an error is obeyed by NoErr and ThrowErr.
TEST(CTvErrTest, NoErrAndThrowErrGoThroughGetErr) {
    // After the first throw mErr holds kErrEndOfFile, but this GetErr reports 0. ThrowErr has to
    // ask GetErr to see the state as free and let kErrOpenFailed replace it; a test of mErr itself
    // would keep the end of file, and the last check would fail.
    struct Lenient : CTvErr {
        int32_t GetErr() const override { return mErr == kErrEndOfFile ? 0 : mErr; }
    } e;
    e.ThrowErr(kErrEndOfFile);
    EXPECT_TRUE(e.NoErr());
    e.ThrowErr(kErrOpenFailed);
    EXPECT_EQ(e.GetErr(), kErrOpenFailed) << "the ignored end of file did not stick";
}

} // namespace
