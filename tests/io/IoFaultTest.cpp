// Every file call of a read and of a write session fails in turn, with each errno the system may
// give. Whatever fails, nothing is thrown, the error state names the failure with the right code,
// system number and message, what was delivered is a prefix of the file, the end of the file stays
// distinct from a failed read, and no descriptor is left open.
#include "IoTestSupport.h"
#include "io/CTvIFile.h"
#include "io/CTvIOFile.h"
#include "io/FileSpec.h"
#include "platform/win32/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

using iotest::ErrStr;

namespace {

struct Errno {
    int value;
    int win32;
    const char* text;
} const kErrnos[] = {
    {EIO, 31, "OS Error (31)"},       {ENOSPC, 39, "Disk Full (39)"},    {EBADF, 6, "OS Error (6)"},
    {EACCES, 5, "Access denied (5)"}, {ENOENT, 2, "File not found (2)"},
};

// The code each failing call records, and whether its system number is kept beside it.
struct Row {
    int16_t code;
    bool keepsNumber;
};
const std::map<std::string, Row> kRows = {
    {"CreateFileA", {kErrOpenFailed, true}},     {"ReadFile", {kErrReadFailed, true}},
    {"SetFilePointer", {kErrSeekFailed, false}}, {"CloseHandle", {kErrCloseFailed, true}},
    {"WriteFile", {kErrWriteFailed, true}},
};

// Whether part is where whole starts; big strings are not printed when it fails.
::testing::AssertionResult IsPrefix(const std::string& part, const std::string& whole) {
    const std::size_t n = std::min(part.size(), whole.size());
    const auto diff =
        std::mismatch(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(n), whole.begin());
    if (part.size() <= whole.size() && diff.first == part.end()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << part.size() << " bytes differ from the file at offset "
                                         << (diff.first - part.begin()) << " of " << whole.size();
}

std::string Pattern(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += static_cast<char>((i * 31 + i / 251) & 0xFF);
    }
    return s;
}

class IoFaultTest : public ::testing::Test {
protected:
    void SetUp() override { mFds = iotest::CountOpenFds(); }
    void TearDown() override { win32::testing::ClearFileFailures(); }

    // Checks what a session that met the failure planned for call n left behind.
    void CheckFailure(const CTvErr& state, const Errno& e, unsigned n) {
        const char* failed = win32::testing::FailedCall();
        ASSERT_NE(failed, nullptr) << "call " << n << " was not made";
        const Row row = kRows.at(failed);
        const std::string where = std::string(failed) + " as call " + std::to_string(n) + " with " +
                                  std::strerror(e.value);
        EXPECT_EQ(state.GetErr(), row.code) << where;
        if (row.keepsNumber) {
            EXPECT_EQ(state.GetOSErr(), e.win32) << where;
            EXPECT_EQ(ErrStr(state), e.text) << where;
        } else {
            EXPECT_EQ(state.GetOSErr(), 0) << where;
            EXPECT_EQ(ErrStr(state), "Internal error. (" + std::to_string(row.code) + ")") << where;
        }
        EXPECT_EQ(win32::testing::OpenFileCount(), 0) << where;
        EXPECT_EQ(iotest::CountOpenFds(), mFds) << where;
    }

    iotest::TempDir mDir;
    int mFds = 0;
};

// Reads a file the way the viewer reads a frame: words, then a large block straight into place,
// then bytes to the end. Returns what was delivered while no error was recorded.
std::string ReadSession(const std::string& path, int16_t* code, CTvIFile* f) {
    FileSpec spec;
    spec.Set(path.c_str());
    f->Open(&spec);
    std::string got;
    CUtilStr word;
    for (int i = 0; i < 4 && f->NoErr(); ++i) {
        f->GetToken(&word);
        if (f->NoErr()) {
            got += iotest::Str(word) + " ";
        }
    }
    CUtilStr block;
    const uint32_t n = f->GetBlock(&block, 20000);
    got += iotest::Str(block).substr(0, n);
    const int32_t size = f->Size();
    if (f->NoErr()) {
        EXPECT_EQ(size, 30016);
    }
    while (f->NoErr()) {
        const uint8_t c = f->GetByte();
        if (f->NoErr()) {
            got += static_cast<char>(c);
        }
    }
    *code = static_cast<int16_t>(f->GetErr());
    f->Close();
    return got;
}

TEST_F(IoFaultTest, EveryReadFailureIsReportedAndNothingIsLost) {
    const std::string header = "P5 100 300 255\n"; // 15 bytes, then the pixel bytes
    const std::string file = header + Pattern(30016 - header.size());
    const std::string path = mDir.Path("frame.pgm");
    iotest::WriteBytes(path, file);
    // As the words come back: the separators read as one blank.
    const std::string whole = "P5 100 300 255 " + file.substr(header.size());

    win32::testing::ClearFileFailures();
    int16_t code = 0;
    {
        CTvIFile f(5500);
        EXPECT_EQ(ReadSession(path, &code, &f), whole);
        EXPECT_EQ(code, kErrEndOfFile) << "a clean read ends at the end of the file";
    }
    const unsigned calls = win32::testing::FileCallCount();
    ASSERT_GT(calls, 8u);

    for (const Errno& e : kErrnos) {
        for (unsigned n = 1; n <= calls; ++n) {
            win32::testing::FailFileCall(n, e.value);
            CTvIFile f(5500);
            std::string got;
            EXPECT_NO_THROW(got = ReadSession(path, &code, &f));
            EXPECT_TRUE(IsPrefix(got, whole)) << "call " << n;
            const char* failed = win32::testing::FailedCall();
            ASSERT_NE(failed, nullptr);
            if (std::string(failed) == "CloseHandle") {
                // Everything was read; the close is the only failure, the end was reached first.
                EXPECT_EQ(got, whole);
                EXPECT_EQ(f.GetErr(), kErrEndOfFile);
                EXPECT_EQ(ErrStr(f), "End of file reached. (-558)")
                    << "the close's number does not stand beside the end of the file";
                EXPECT_EQ(iotest::CountOpenFds(), mFds);
                continue;
            }
            // Even when it struck the read that would have found the end, after every byte.
            EXPECT_NE(code, kErrEndOfFile) << "a failure is not the end of the file, call " << n;
            CheckFailure(f, e, n);
        }
    }
}

// Writes a file in the sizes that exercise each path (buffered, flushed, direct), then closes it.
void WriteSession(const std::string& path, CTvIOFile* f, const std::string& content) {
    FileSpec spec;
    spec.Set(path.c_str());
    f->Open(&spec);
    f->PutBlock(content.data(), 1000);
    f->PutBlock(content.data() + 1000, 60000);
    f->PutBlock(content.data() + 61000, 20000); // flush, then direct
    f->PutLong(0x01020304u);
    f->PutGap(30000);                           // buffered zeros
    f->PutBlock(content.data() + 81000, 50000); // overflows: flush, then direct
    f->Close();
}

TEST_F(IoFaultTest, EveryWriteFailureIsReportedAndTheFileIsAPrefix) {
    const std::string content = Pattern(131000);
    const std::string path = mDir.Path("out.bin");
    win32::testing::ClearFileFailures();
    {
        CTvIOFile f;
        WriteSession(path, &f, content);
        EXPECT_TRUE(f.NoErr()) << ErrStr(f);
    }
    const std::string clean = iotest::ReadBytes(path);
    ASSERT_EQ(clean.size(), 131000u + 4 + 30000);
    const unsigned calls = win32::testing::FileCallCount();

    for (const Errno& e : kErrnos) {
        for (unsigned n = 1; n <= calls; ++n) {
            std::remove(path.c_str());
            win32::testing::FailFileCall(n, e.value);
            {
                CTvIOFile f;
                EXPECT_NO_THROW(WriteSession(path, &f, content));
                CheckFailure(f, e, n);
            }
            const std::string written = iotest::ReadBytes(path);
            EXPECT_TRUE(IsPrefix(written, clean)) << "call " << n;
            if (std::string(win32::testing::FailedCall()) != "CloseHandle") {
                EXPECT_LT(written.size(), clean.size()) << "call " << n;
            }
        }
    }
}

} // namespace
