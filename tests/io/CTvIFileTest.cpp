/*
 * Runs CTvIFile against real files in a temporary folder and checks what its reads, seeks and
 * opens return, where the position ends up and which error is left. The fixture's tests mostly
 * write bytes to disk, open them with a chosen buffer size and then read, so small sizes force
 * refills at known places. win32::testing counts the file calls made since ClearFileFailures,
 * which shows when a read is served from memory. The last test uses no fixture and covers
 * FileSpec, the path holder that Open takes.
 */
#include "io/CTvIFile.h"

#include "IoTestSupport.h"
#include "io/FileSpec.h"
#include "platform/win32/Files.h"

#include <gtest/gtest.h>

using iotest::ErrStr;
using iotest::Str;

namespace {

class CTvIFileTest : public ::testing::Test {
protected:
    // The count is taken before the test body and compared after the body's locals are destroyed,
    // so a reader that is never closed by hand must release its descriptor in its destructor.
    void SetUp() override { mFds = iotest::CountOpenFds(); }
    void TearDown() override {
        win32::testing::ClearFileFailures();
        EXPECT_EQ(iotest::CountOpenFds(), mFds) << "a descriptor was left open";
    }
    // Opens a file holding bytes in the test folder.
    void OpenWith(CTvIFile* f, const std::string& bytes, const std::string& name = "f") {
        iotest::WriteBytes(mDir.Path(name), bytes);
        mSpec.Set(mDir.Path(name).c_str());
        f->Open(&mSpec);
        ASSERT_TRUE(f->NoErr()) << ErrStr(*f);
    }

    iotest::TempDir mDir;
    FileSpec mSpec;
    int mFds = 0;
};

TEST_F(CTvIFileTest, EmptyFileEndsAtTheFirstByte) {
    CTvIFile f(5500);
    OpenWith(&f, "");
    CUtilStr word("old");
    EXPECT_FALSE(f.GetToken(&word));
    EXPECT_EQ(Str(word), "");
    EXPECT_EQ(f.GetErr(), kErrEndOfFile) << "the end of the file, not the refill's own -568";
    EXPECT_EQ(f.GetOSErr(), 0);
    EXPECT_EQ(ErrStr(f), "End of file reached. (-558)");
}

TEST_F(CTvIFileTest, ReadsAPgmHeaderAndItsPixelsDirectly) {
    std::string pixels;
    for (int i = 0; i < 20000; ++i) {
        pixels += static_cast<char>(i % 251);
    }
    CTvIFile f(5500);
    OpenWith(&f, "P5\n# made by hand\r\n4 5000\n255\n" + pixels);
    CUtilStr w;
    EXPECT_TRUE(f.GetToken(&w));
    EXPECT_EQ(Str(w), "P5");
    EXPECT_FALSE(f.GetToken(&w));
    EXPECT_EQ(Str(w), "#");
    f.SkipLine();
    f.GetToken(&w);
    EXPECT_EQ(Str(w), "4");
    f.GetToken(&w);
    EXPECT_EQ(Str(w), "5000");
    // True means the newline after 255 ended the word and was consumed with it, so the next byte
    // is the first pixel.
    EXPECT_TRUE(f.GetToken(&w));
    EXPECT_EQ(Str(w), "255");
    win32::testing::ClearFileFailures();
    CUtilStr block;
    EXPECT_EQ(f.GetBlock(&block, 20000), 20000u);
    EXPECT_EQ(Str(block), pixels);
    EXPECT_EQ(win32::testing::FileCallCount(), 2u) << "one seek and one read, straight in";
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(f.GetBlock(&block, 100), 0u);
    EXPECT_EQ(f.GetErr(), kErrEndOfFile);
    // The block keeps the requested length even when nothing arrived, so a caller has to go by the
    // returned count.
    EXPECT_EQ(block.Length(), 100u);
}

TEST_F(CTvIFileTest, ShortBlockAtTheEndIsNoError) {
    CTvIFile f(16);
    OpenWith(&f, std::string(140, 'a'));
    f.Seek(100);
    CUtilStr block;
    EXPECT_EQ(f.GetBlock(&block, 100), 40u);
    EXPECT_EQ(block.Length(), 100u);
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(f.Tell(), 140);
}

TEST_F(CTvIFileTest, WordAtTheVeryEndIsComplete) {
    // With 3 bytes per refill the buffers are "P5 " and "640", so the last word ends exactly where
    // the data does and only the next, empty refill shows that it is complete. The word is valid
    // although the error is set.
    CTvIFile f(3);
    OpenWith(&f, "P5 640");
    CUtilStr w;
    f.GetToken(&w);
    EXPECT_FALSE(f.GetToken(&w));
    EXPECT_EQ(Str(w), "640");
    EXPECT_EQ(f.GetErr(), kErrEndOfFile);
}

TEST_F(CTvIFileTest, SeekIntoTheBufferCostsNoCallAndBeforeItRefills) {
    CTvIFile f(8);
    OpenWith(&f, "0123456789abcdef");
    // The refill at 6 takes 8 bytes, so positions 6 to 13 are in memory: 9 and 6 cost no call,
    // while 2 lies before them.
    f.Seek(6);
    EXPECT_EQ(f.GetByte(), '6');
    win32::testing::ClearFileFailures();
    f.Seek(9);
    EXPECT_EQ(f.GetByte(), '9');
    f.Seek(6);
    EXPECT_EQ(f.PeekByte(), '6');
    EXPECT_EQ(win32::testing::FileCallCount(), 0u);
    f.Seek(2);
    EXPECT_EQ(f.GetByte(), '2');
    EXPECT_EQ(win32::testing::FileCallCount(), 2u) << "a seek and a read at the new position";
    EXPECT_EQ(f.Tell(), 3);
}

TEST_F(CTvIFileTest, PositionBeforeTheStartIsAFailedSeek) {
    // -1 is also the value a failed SetFilePointer returns; it must not pass for having got there.
    for (int32_t pos : {-1, -7}) {
        CTvIFile f(4);
        OpenWith(&f, "abcdef");
        EXPECT_EQ(f.GetByte(), 'a');
        f.Seek(pos);
        EXPECT_EQ(f.GetByte(), 0);
        EXPECT_EQ(f.GetErr(), kErrSeekFailed) << pos;
        EXPECT_EQ(ErrStr(f), "Internal error. (-565)");
    }
}

TEST_F(CTvIFileTest, SizeKeepsThePosition) {
    CTvIFile f(4);
    EXPECT_EQ(f.Size(), 0) << "no file open";
    OpenWith(&f, "abcdefghij");
    f.Seek(3);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Tell(), 3);
    EXPECT_EQ(f.GetByte(), 'd');
    // A position past the end is accepted, and Size must restore it; the error comes only with the
    // read.
    f.Seek(25);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Tell(), 25);
    EXPECT_EQ(f.GetByte(), 0);
    EXPECT_EQ(f.GetErr(), kErrEndOfFile);
}

TEST_F(CTvIFileTest, FailedOpenRecordsTheSystemNumberAndTheNextOpenClearsIt) {
    CTvIFile f(64);
    FileSpec missing;
    missing.Set(mDir.Path("none.pgm").c_str());
    f.Open(&missing);
    EXPECT_EQ(f.GetErr(), kErrOpenFailed);
    EXPECT_EQ(f.GetOSErr(), 2);
    EXPECT_EQ(ErrStr(f), "File not found (2)");
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetByte(), 0);

    missing.Set(mDir.Path("nofolder/none.pgm").c_str());
    f.Open(&missing);
    EXPECT_EQ(ErrStr(f), "Path not found (3)");

    // No spec means no system number, and the 0 also shows that the 3 of the open before was
    // cleared.
    f.Open(nullptr);
    EXPECT_EQ(f.GetErr(), kErrOpenFailed);
    EXPECT_EQ(f.GetOSErr(), 0);
    FileSpec empty;
    f.Open(&empty);
    EXPECT_EQ(f.GetErr(), kErrOpenFailed);

    OpenWith(&f, "x");
    EXPECT_TRUE(f.NoErr());
    EXPECT_EQ(ErrStr(f), "No error. (0)");
    f.Seek(1);
    f.GetByte();
    EXPECT_EQ(ErrStr(f), "End of file reached. (-558)") << "no stale system number beside it";
}

TEST_F(CTvIFileTest, OpensFoldedNamesButNoFolderFifoOrDevice) {
    CTvIFile f(64);
    OpenWith(&f, "P5", "walk1.pgm");
    FileSpec spec;
    spec.Set(mDir.Path("walk1.PGM").c_str());
    f.Open(&spec);
    ASSERT_TRUE(f.NoErr());
    EXPECT_EQ(f.GetByte(), 'P');

    std::filesystem::create_directory(mDir.Path("dir"));
    // Opening a FIFO for reading normally blocks until a writer comes, so Open has to refuse it
    // without waiting.
    ASSERT_EQ(mkfifo(mDir.Path("fifo").c_str(), 0600), 0);
    for (const std::string& p : {mDir.Path("dir"), mDir.Path("fifo"), std::string("/dev/zero")}) {
        spec.Set(p.c_str());
        f.Open(&spec);
        EXPECT_EQ(f.GetErr(), kErrOpenFailed) << p;
        EXPECT_EQ(ErrStr(f), "Access denied (5)") << p;
    }
}

TEST_F(CTvIFileTest, OpenKeepsThePositionAndCloseDropsTheBuffer) {
    CTvIFile f(64);
    OpenWith(&f, "abcdef");
    f.Seek(2);
    EXPECT_EQ(f.GetByte(), 'c');
    OpenWith(&f, "ABCDEF", "g");
    // Unlike CTvIOFile, which restarts at 0, the position 3 carries over to the new file, so a
    // caller that wants its start must seek.
    EXPECT_EQ(f.Tell(), 3);
    EXPECT_EQ(f.GetByte(), 'D') << "the old file's buffer is gone";
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    f.Seek(0);
    EXPECT_EQ(f.GetByte(), 0);
    EXPECT_EQ(f.GetErr(), kErrNotOpen);
    f.Close(); // nothing to do
}

TEST(FileSpecTest, SetGetAndDelete) {
    FileSpec s;
    EXPECT_EQ(s.GetPath(), nullptr);
    EXPECT_EQ(s.GetExtra(), 0);
    EXPECT_EQ(s.Delete(), 0) << "an empty path deletes nothing";
    s.Set("a/b", 7);
    EXPECT_STREQ(s.GetPath(), "a/b");
    EXPECT_EQ(s.GetExtra(), 7);
    // With a null path and no extra given the 7 stays, while the 9 passed with a null path below
    // is stored. A real path given alone, as with "c", puts the extra back to 0.
    s.Set(nullptr);
    EXPECT_EQ(s.GetExtra(), 7) << "a null path changes nothing";
    s.Set(nullptr, 9);
    EXPECT_STREQ(s.GetPath(), "a/b");
    EXPECT_EQ(s.GetExtra(), 9);
    s.Set("c");
    EXPECT_STREQ(s.GetPath(), "c");
    EXPECT_EQ(s.GetExtra(), 0);
    s.Set(s.GetPath(), 1); // its own text
    EXPECT_STREQ(s.GetPath(), "c");

    iotest::TempDir dir;
    iotest::WriteBytes(dir.Path("Gone.PGM"), "x");
    s.Set(dir.Path("gone.pgm").c_str());
    EXPECT_EQ(s.Delete(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Gone.PGM")));
    EXPECT_EQ(s.Delete(), -1);
}

} // namespace
