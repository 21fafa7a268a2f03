/*
 * Checks how CTvIOFile, which reads and writes through one shared position, gets its bytes to
 * disk. Output collects in a buffer that is written on Flush, Close, destruction, a reopen or an
 * overflow, so the tests compare GetOutBuf with the file's real bytes at points in between. Reads
 * must see output still pending, and a recorded error holds output back. Reset or a new Open then
 * discards what was held, whereas ThrowErr(0) keeps it for the next flush. The last test covers
 * ResourceFile, which owns such a file and an index list.
 */
#include "io/CTvIOFile.h"

#include "IoTestSupport.h"
#include "io/FileSpec.h"
#include "io/ResourceFile.h"
#include "platform/win32/Files.h"

#include <gtest/gtest.h>

#include <cerrno>

using iotest::ErrStr;
using iotest::ReadBytes;
using iotest::Str;

namespace {

class CTvIOFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFds = iotest::CountOpenFds();
        mSpec.Set(mDir.Path("io.bin").c_str());
    }
    void TearDown() override {
        win32::testing::ClearFileFailures();
        EXPECT_EQ(iotest::CountOpenFds(), mFds) << "a descriptor was left open";
    }
    // Reads the disk apart from the stream under test, so bytes still in its buffer do not show.
    std::string FileBytes() const { return ReadBytes(mDir.Path("io.bin")); }

    iotest::TempDir mDir;
    FileSpec mSpec;
    int mFds = 0;
};

TEST_F(CTvIOFileTest, OpenCreatesAndEraseOnOpenEmpties) {
    {
        CTvIOFile f;
        f.Open(&mSpec);
        ASSERT_TRUE(f.NoErr()) << ErrStr(f);
        // The low byte goes first: 0x04030201 becomes 01 02 03 04, and the '!' makes 5 bytes.
        f.PutLong(0x04030201u);
        f.PutByte('!');
        EXPECT_EQ(f.Tell(), 5);
    }
    EXPECT_EQ(FileBytes(), "\x01\x02\x03\x04!") << "the destructor flushes";

    CTvIOFile keep;
    keep.Open(&mSpec);
    EXPECT_EQ(keep.Size(), 5) << "opening keeps what is there";
    keep.Close();

    CTvIOFile erase;
    // The flag acts during Open, so it must be set before.
    erase.SetEraseOnOpen(true);
    erase.Open(&mSpec);
    EXPECT_TRUE(erase.NoErr());
    EXPECT_EQ(erase.Size(), 0);
    erase.Close();
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(CTvIOFileTest, ReopeningStartsTheNextFileAtItsStart) {
    CTvIOFile f;
    f.Open(&mSpec);
    f.PutBlock(std::string(100, 'a').data(), 100);
    EXPECT_EQ(f.Tell(), 100);
    FileSpec other;
    other.Set(mDir.Path("other.bin").c_str());
    // The 100 bytes are still buffered here, so Open has to flush them to the old file before it
    // switches and resets the position.
    f.Open(&other);
    EXPECT_EQ(f.Tell(), 0);
    f.PutByte('x');
    f.Close();
    EXPECT_EQ(ReadBytes(mDir.Path("other.bin")), "x");
    EXPECT_EQ(FileBytes(), std::string(100, 'a'));
}

TEST_F(CTvIOFileTest, BuffersUpTo70000AndWritesLargeBlocksDirectly) {
    CTvIOFile f;
    f.Open(&mSpec);
    const std::string a(60000, 'a'), b(20000, 'b'), c(15000, 'c'), d(9999, 'd');
    f.PutBlock(a.data(), 60000);
    EXPECT_EQ(FileBytes().size(), 0u) << "60000 stay buffered";
    // 60000 + 20000 exceeds 70000, so the buffer is flushed first to keep the order and the 20000
    // go straight to disk. Later 60000 + 15000 overflows too, but that smaller block is buffered
    // after the flush.
    f.PutBlock(b.data(), 20000);
    EXPECT_EQ(f.GetOutBuf()->Length(), 0u) << "the 20000 bypassed the buffer";
    EXPECT_EQ(FileBytes(), a + b);
    f.PutBlock(a.data(), 60000);
    f.PutBlock(c.data(), 15000);
    EXPECT_EQ(f.GetOutBuf()->Length(), 15000u) << "60000 flushed, 15000 buffered";
    EXPECT_EQ(FileBytes(), a + b + a);
    f.PutBlock(d.data(), 9999);
    EXPECT_EQ(f.GetOutBuf()->Length(), 24999u);
    EXPECT_EQ(f.Tell(), 164999);
    f.Close();
    EXPECT_EQ(FileBytes(), a + b + a + c + d);
}

TEST_F(CTvIOFileTest, GapsAreZerosBufferedOrDirect) {
    CTvIOFile f;
    f.Open(&mSpec);
    f.PutByte('x');
    // Gaps of zero or less add nothing and move nothing, so 'x' is followed by just 3 zeros.
    f.PutGap(0);
    f.PutGap(-5);
    f.PutGap(3);
    f.PutByte('y');
    f.PutGap(100000); // would overflow: written directly
    f.PutByte('z');
    f.Close();
    const std::string want = "x" + std::string(3, '\0') + "y" + std::string(100000, '\0') + "z";
    EXPECT_EQ(FileBytes(), want);
}

TEST_F(CTvIOFileTest, SeekThenPutLandsAtThePosition) {
    iotest::WriteBytes(mDir.Path("io.bin"), std::string(20, '.'));
    CTvIOFile f;
    f.Open(&mSpec);
    f.Seek(10);
    // The put overwrites one byte in place: the file stays 20 bytes long, neither cut nor
    // extended.
    f.PutByte('A');
    EXPECT_EQ(f.Tell(), 11);
    f.Close();
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes[10], 'A');
    EXPECT_EQ(bytes.substr(0, 10), std::string(10, '.'));
}

TEST_F(CTvIOFileTest, ReadsSeeWhatWasPut) {
    iotest::WriteBytes(mDir.Path("io.bin"), "0123456789");
    CTvIOFile f(4);
    f.Open(&mSpec);
    EXPECT_EQ(f.GetByte(), '0');
    EXPECT_EQ(f.GetByte(), '1');
    f.PutByte('X'); // at position 2, without a Seek in between
    // The 4-byte read buffer still holds the old '2' at this position, so the read back has to
    // flush the 'X' and refill rather than use it.
    f.Skip(-1);
    EXPECT_EQ(f.GetByte(), 'X') << "the stale read buffer was dropped";
    EXPECT_EQ(f.GetByte(), '3');
    f.Skip(3);
    f.PutLong(0x44434241u); // "ABCD" at 7, past the old end
    f.Seek(0);
    CUtilStr all;
    EXPECT_EQ(f.GetBlock(&all, 20), 11u);
    EXPECT_EQ(Str(all).substr(0, 11), "01X3456ABCD");
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(f.Size(), 11);
    f.Close();
    EXPECT_EQ(FileBytes(), "01X3456ABCD");
}

TEST_F(CTvIOFileTest, StringsRoundTripThroughTheFile) {
    CTvIOFile f;
    f.Open(&mSpec);
    CUtilStr a("first"), b;
    b.Append(std::string(30000, 'q').c_str());
    a.WriteTo(&f);
    b.WriteTo(&f);
    // The two strings take 4 + 5 and 4 + 30000 bytes, less than the buffer, so they may all be
    // pending when reading starts.
    f.Seek(0);
    CUtilStr r;
    r.ReadFrom(&f);
    EXPECT_EQ(Str(r), "first");
    r.ReadFrom(&f);
    EXPECT_EQ(Str(r), Str(b));
    EXPECT_TRUE(f.NoErr());
}

TEST_F(CTvIOFileTest, FlushWithNoFileKeepsTheBytes) {
    CTvIOFile f;
    f.PutBlock("abc", 3);
    f.Flush();
    EXPECT_EQ(f.GetErr(), kErrNotOpen);
    EXPECT_EQ(Str(*f.GetOutBuf()), "abc");
    EXPECT_EQ(ErrStr(f), "Internal error. (-560)");
    f.Open(&mSpec);
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(f.GetOutBuf()->Length(), 0u) << "refused output does not reach the next file";
    f.Close();
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(CTvIOFileTest, ResetAfterAWriteFailureClearsTheErrorAndThePendingOutput) {
    CTvIOFile f;
    f.Open(&mSpec);
    f.PutBlock("hello", 5);
    win32::testing::FailFileCall(2, ENOSPC, true); // the seek passes, the write fails
    f.Flush();
    EXPECT_EQ(f.GetErr(), kErrWriteFailed);
    EXPECT_EQ(ErrStr(f), "Disk Full (39)");
    EXPECT_EQ(Str(*f.GetOutBuf()), "hello") << "a failed flush keeps the bytes";
    f.PutByte('!');
    // This removes only the planned failure; the error recorded in f stays, so the next Flush
    // still writes nothing.
    win32::testing::ClearFileFailures();
    f.Flush();
    EXPECT_EQ(FileBytes(), "") << "with an error recorded nothing is written";
    f.Reset();
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(f.GetOutBuf()->Length(), 0u);
    EXPECT_EQ(ErrStr(f), "No error. (0)");
    f.Seek(0);
    f.PutByte('k');
    f.Close();
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(FileBytes(), "k");
}

// Bytes put while an error is recorded wait in the buffer; once ThrowErr(0) clears the error (not
// Reset, which drops them) the next flush writes each run where it was put, also runs that a Skip
// split apart and blocks large enough to have gone to the file directly.
TEST_F(CTvIOFileTest, OutputPutDuringAnErrorLandsWhereItWasPut) {
    iotest::WriteBytes(mDir.Path("io.bin"), "abc");
    CTvIOFile f;
    f.Open(&mSpec);
    CUtilStr read;
    f.GetBlock(&read, 3);
    f.GetByte(); // past the end
    ASSERT_EQ(f.GetErr(), kErrEndOfFile);
    f.PutBlock("de", 2);
    // Skip still moves the position while an error stands, unlike Seek: "de" takes 3 and 4, the
    // skip leaves 5 and 6 unwritten, and the 'x' goes to 7.
    f.Skip(2);
    f.PutByte('x');
    EXPECT_EQ(f.Tell(), 8);
    const std::string big(20000, 'B');
    f.PutBlock(big.data(), static_cast<int32_t>(big.size())); // bypasses the buffer when clear
    // From 20008 this goes back to 1. The late 'Y' has to reach offset 1 without disturbing the
    // runs at 3, 7 and 8.
    f.Skip(-20000 - 8 + 1);
    f.PutByte('Y'); // over the 'b' of the file
    EXPECT_EQ(FileBytes(), "abc") << "nothing is written while the error stands";
    f.ThrowErr(0);
    f.Close();
    EXPECT_TRUE(f.NoErr()) << ErrStr(f);
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.substr(0, 8), std::string("aYcde\0\0x", 8));
    EXPECT_EQ(bytes.size(), 8 + big.size());
    EXPECT_TRUE(bytes.substr(8) == big) << "the large block follows the x";
}

TEST_F(CTvIOFileTest, OpenFailsInAMissingFolderOrWithNoSpec) {
    CTvIOFile f;
    FileSpec bad;
    bad.Set(mDir.Path("no/such").c_str());
    f.Open(&bad);
    EXPECT_EQ(f.GetErr(), kErrOpenFailed);
    EXPECT_EQ(ErrStr(f), "Path not found (3)");
    f.Open(nullptr);
    EXPECT_EQ(f.GetErr(), kErrOpenFailed);
    EXPECT_EQ(f.GetOSErr(), 0);
    f.Seek(3);
    EXPECT_EQ(f.Tell(), 0) << "with an error recorded Seek does nothing";
}

TEST_F(CTvIOFileTest, ResourceFileFreesItsIndexAndClosesItsFile) {
    {
        ResourceFile r;
        EXPECT_EQ(r.GetIndex(), nullptr);
        r.AddIndexRecord(1, 10, 0, 5);
        r.AddIndexRecord(2, 20, 5, 7);
        ASSERT_NE(r.GetIndex(), nullptr);
        EXPECT_EQ(r.GetIndex()->mId, 10);
        ASSERT_NE(r.GetIndex()->mNext, nullptr);
        EXPECT_EQ(r.GetIndex()->mNext->mId, 20);
        EXPECT_EQ(r.GetIndexCount(), 2);
        r.GetFile()->Open(&mSpec);
        // Nothing flushes or closes the file by hand, so these 3 bytes reach disk when r is
        // destroyed at the end of the scope.
        r.GetFile()->PutBlock("res", 3);
    }
    // The records are checked by the leak checker; the file by its bytes and the descriptors.
    EXPECT_EQ(FileBytes(), "res");
}

} // namespace
