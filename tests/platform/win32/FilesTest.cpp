/*
 * Exercises the Win32-style file calls against real files on Linux: opening, reading, writing,
 * seeking, deleting, moving, attributes and read-ahead. The tests share a fixture that gives each
 * one a fresh temporary folder and, at the end, checks that no handle or descriptor is still open.
 * Most tests put files there with the standard library, call the win32 functions, then compare the
 * result, the last-error number and what the folder really holds. Some arm the win32::testing
 * seam, which makes a chosen call fail with a given errno; teardown disarms it, so one test's
 * failures cannot reach the next.
 */
#include "platform/win32/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace win32;

namespace {

// Counts the entries of /proc/self/fd, which lists this process's descriptors. The iterator's own
// descriptor on that folder is counted too, but it is there in both counts the fixture compares,
// so it cancels out.
int CountOpenFds() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

// SetUp must run before Path or Write is used, since both build on mDir. A test has to close each
// handle it opens, even on paths it expects to fail, or TearDown reports it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/win32_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        mFdsBefore = CountOpenFds();
    }
    void TearDown() override {
        // The seam's state lives outside the fixture object, so it is cleared here; an armed
        // failure would otherwise carry over into the next test.
        win32::testing::ClearFileFailures();
        EXPECT_EQ(win32::testing::OpenFileCount(), 0);
        // Checked apart from the handle count: a handle can be gone from the table while its
        // descriptor is still open, for example after a failed open or close.
        EXPECT_EQ(CountOpenFds(), mFdsBefore) << "a descriptor was left open";
        fs::remove_all(mDir);
    }
    std::string Path(const std::string& name) const { return mDir + "/" + name; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement; the
    // bytes are on disk and no descriptor remains when the next line runs.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Reads from the handle's present position to the end, leaving the pointer there. The
    // seven-byte buffer makes longer content take several reads, which tests that each goes on
    // from the last. A failed read ends the loop as the end of the file does, so it shows up as a
    // string that is too short.
    static std::string ReadAll(HANDLE h) {
        std::string out;
        char buf[7];
        DWORD got = 0;
        while (ReadFile(h, buf, sizeof buf, &got) && got > 0) {
            out.append(buf, got);
        }
        return out;
    }

    std::string mDir;
    int mFdsBefore = 0;
};

TEST_F(FilesTest, ReadsWritesAndSeeksARegularFile) {
    HANDLE h = CreateFileA(Path("a.bin").c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(SetFilePointer(h, 0, FILE_END), 11u);
    EXPECT_EQ(SetFilePointer(h, 6, FILE_BEGIN), 6u);
    // Two back from 6 is 4, the 'o' of "hello", so the read below gives "o world".
    EXPECT_EQ(SetFilePointer(h, -2, FILE_CURRENT), 4u);
    EXPECT_EQ(ReadAll(h), "o world");
    char c;
    EXPECT_TRUE(ReadFile(h, &c, 1, &n)) << "the end of a file is not a failure";
    EXPECT_EQ(n, 0u);

    // Cleared first, so that the number checked below can only come from the failed seek.
    SetLastError(0);
    EXPECT_EQ(SetFilePointer(h, -1, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // ReadAll left the pointer at 11, the file's length, and the refused seek must leave it there.
    EXPECT_EQ(SetFilePointer(h, 0, FILE_CURRENT), 11u) << "a failed seek does not move";
    EXPECT_TRUE(CloseHandle(h));
}

// Each handle's pointer is its own, moved only by its own calls, while the length is the file's as
// it is now, whoever changed it.
TEST_F(FilesTest, HandlesKeepTheirOwnPointersAndSeeTheCurrentLength) {
    HANDLE w = CreateFileA(Path("f").c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(w, "0123456789", 10, &n));
    HANDLE r = CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(r, INVALID_HANDLE_VALUE);
    char buf[8] = {};
    ASSERT_TRUE(ReadFile(r, buf, 3, &n));
    EXPECT_EQ(std::string(buf, n), "012");

    // The write turns the file into 01ab456789 and leaves w at 4, so w reads "45" next. r stopped
    // at 3 and reads "b45": its old position, but the new bytes.
    EXPECT_EQ(SetFilePointer(w, 2, FILE_BEGIN), 2u);
    ASSERT_TRUE(WriteFile(w, "ab", 2, &n));
    EXPECT_EQ(SetFilePointer(w, 0, FILE_CURRENT), 4u) << "a write moves its own handle";
    ASSERT_TRUE(ReadFile(w, buf, 2, &n));
    EXPECT_EQ(std::string(buf, n), "45") << "and the next read goes on from there";
    ASSERT_TRUE(ReadFile(r, buf, 3, &n));
    EXPECT_EQ(std::string(buf, n), "b45") << "the other handle reads on from where it was";

    EXPECT_EQ(SetFilePointer(w, 0, FILE_END), 10u);
    ASSERT_TRUE(WriteFile(w, "XY", 2, &n));
    // Appended through a separate stream, so neither handle takes part: 10 bytes, two from w and
    // this one make the 13 that r must see.
    std::ofstream(Path("f"), std::ios::binary | std::ios::app) << "Z";
    EXPECT_EQ(SetFilePointer(r, 0, FILE_END), 13u) << "growth by others is seen";
    EXPECT_EQ(SetFilePointer(r, -3, FILE_CURRENT), 10u);
    EXPECT_EQ(ReadAll(r), "XYZ");

    EXPECT_EQ(SetFilePointer(r, 20, FILE_BEGIN), 20u) << "past the end is a position too";
    EXPECT_TRUE(ReadFile(r, buf, 1, &n));
    EXPECT_EQ(n, 0u);
    // The file has 13 bytes, so writing at 15 leaves 13 and 14 unwritten; they read back as zeros
    // between the 'Z' at 12 and the '!'.
    EXPECT_EQ(SetFilePointer(w, 15, FILE_BEGIN), 15u);
    ASSERT_TRUE(WriteFile(w, "!", 1, &n));
    EXPECT_EQ(SetFilePointer(r, 12, FILE_BEGIN), 12u);
    // The length is given because a string built from the bare literal would stop at its first
    // zero byte.
    EXPECT_EQ(ReadAll(r), std::string("Z\0\0!", 4)) << "a write past the end leaves zeros";
    EXPECT_TRUE(CloseHandle(r));
    EXPECT_TRUE(CloseHandle(w));
}

TEST_F(FilesTest, OpenExistingRefusesMissingNamesWithTheRightNumber) {
    Write("file", "x");
    struct Case {
        std::string name;
        DWORD error;
    } cases[] = {
        {"missing", ERROR_FILE_NOT_FOUND},
        {"nofolder/missing", ERROR_PATH_NOT_FOUND},
        {"file/below", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        // The empty name goes in as it is; Path would turn it into the test folder with a slash
        // after it, which exists.
        const std::string path = c.name.empty() ? "" : Path(c.name);
        EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE)
            << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // A refused OPEN_EXISTING must not leave a new file behind.
    EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(FilesTest, OpenAlwaysCreatesButNotInAMissingFolder) {
    HANDLE h = CreateFileA(Path("new").c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(fs::is_regular_file(Path("new")));
    EXPECT_EQ(CreateFileA(Path("no/new").c_str(), GENERIC_WRITE, OPEN_ALWAYS),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, LastComponentMatchesWithoutCaseAndExactWins) {
    Write("walk1.pgm", "lower");
    Write("Walk2.PGM", "mixed");
    // Differs from the file above only in case, so a lookup of walk2.pgm has two candidates; the
    // content read tells which one was opened.
    Write("walk2.pgm", "exact");
    HANDLE h = CreateFileA(Path("walk1.PGM").c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(h), "lower");
    CloseHandle(h);
    h = CreateFileA(Path("walk2.pgm").c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(h), "exact");
    CloseHandle(h);
    // Only the last component folds; a folder must be spelt as it is.
    fs::create_directory(Path("Sub"));
    Write("Sub/f", "f");
    EXPECT_EQ(CreateFileA(Path("sub/f").c_str(), GENERIC_READ, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Writing through a folded name reaches the existing file, not a new one.
    h = CreateFileA(Path("WALK1.pgm").c_str(), GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // OPEN_ALWAYS would have created this spelling had the lookup missed walk1.pgm, so its absence
    // shows that the existing file was opened.
    EXPECT_FALSE(fs::exists(Path("WALK1.pgm")));
}

// The folder's listing is remembered between lookups in another case; it must never hide a name
// added, removed or renamed since, also when the change leaves the folder's time as it was (two
// changes within one tick of the file system's clock).
TEST_F(FilesTest, CaseLookupSeesEveryChangeToTheFolder) {
    // Gives the file's content, so a caller can tell which of several similar names was opened, or
    // "missing". Other failures come back as "error" and so cannot pass for a missing file.
    auto opens = [&](const std::string& name) -> std::string {
        HANDLE h = CreateFileA(Path(name).c_str(), GENERIC_READ, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
            return GetLastError() == ERROR_FILE_NOT_FOUND ? "missing" : "error";
        }
        std::string bytes = ReadAll(h);
        CloseHandle(h);
        return bytes;
    };
    // Keeps the full timespec, as whole seconds would not put the folder's time back exactly.
    // EXPECT is used because ASSERT cannot return from a function that gives a value.
    auto folderTime = [&] {
        struct stat st {};
        EXPECT_EQ(stat(mDir.c_str(), &st), 0);
        return st.st_mtim;
    };
    // Sets access and modification time alike. A failed ASSERT here leaves only the lambda, not
    // the test.
    auto setFolderTime = [&](timespec t) {
        const timespec times[2] = {t, t};
        ASSERT_EQ(utimensat(AT_FDCWD, mDir.c_str(), times, 0), 0);
    };

    // A folder changed just now: a file added right after a lookup is found, even when the
    // folder's time stays the same.
    Write("a1.pgm", "a1");
    EXPECT_EQ(opens("A1.PGM"), "a1");
    const timespec before = folderTime();
    Write("a2.pgm", "a2");
    // Undoes the stamp the new file gave the folder, so a lookup that trusted the time alone would
    // still use the listing without a2.
    setFolderTime(before);
    EXPECT_EQ(opens("A2.PGM"), "a2");
    fs::rename(Path("a2.pgm"), Path("b2.pgm"));
    setFolderTime(before);
    EXPECT_EQ(opens("A2.PGM"), "missing");
    EXPECT_EQ(opens("B2.PGM"), "a2");

    // A folder that has not changed for a while: its listing is kept, and still every change
    // (which stamps the folder anew) is seen at the next lookup.
    timespec old = before;
    // A minute back, well clear of the present, so the folder counts as settled and not as just
    // changed.
    old.tv_sec -= 60;
    setFolderTime(old);
    EXPECT_EQ(opens("A1.PGM"), "a1");
    EXPECT_EQ(opens("A3.PGM"), "missing");
    Write("a3.pgm", "a3");
    EXPECT_EQ(opens("A3.PGM"), "a3");
    // Gives the folder the same time it had when the listing without a3 was read.
    setFolderTime(old);
    EXPECT_EQ(opens("A1.PGM"), "a1");
    fs::remove(Path("a1.pgm"));
    EXPECT_EQ(opens("A1.PGM"), "missing");
    // Spellings that match each other: the exact one wins, else the first in byte order.
    Write("Walk3.PGM", "mixed");
    // Neither name is spelt like walk3.pgm or wALK3.PGm, so byte order decides: 'A' is 0x41 and
    // 'a' is 0x61, which puts WALK3.pgm before Walk3.PGM.
    Write("WALK3.pgm", "upper");
    setFolderTime(old);
    EXPECT_EQ(opens("walk3.pgm"), "upper");
    EXPECT_EQ(opens("Walk3.PGM"), "mixed");
    EXPECT_EQ(opens("wALK3.PGm"), "upper");
    // The same name in another folder is looked up there.
    fs::create_directory(Path("sub"));
    Write("sub/a1.pgm", "sub");
    EXPECT_EQ(opens("sub/A1.PGM"), "sub");
    // a1.pgm was removed from this folder above, so the file of that name in sub must not answer
    // for it.
    EXPECT_EQ(opens("A1.PGM"), "missing");
}

TEST_F(FilesTest, OnlyRegularFilesOpenAndNothingBlocks) {
    fs::create_directory(Path("folder"));
    // Nothing ever opens the other end. A plain blocking open of it for reading or for writing
    // would wait for good, so finishing the test is part of the check.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const std::string& p : {Path("folder"), Path("fifo"), std::string("/dev/null")}) {
        for (DWORD access : {GENERIC_READ, GENERIC_READ | GENERIC_WRITE, GENERIC_WRITE}) {
            SetLastError(0);
            EXPECT_EQ(CreateFileA(p.c_str(), access, OPEN_EXISTING), INVALID_HANDLE_VALUE) << p;
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << p;
        }
    }
}

TEST_F(FilesTest, StaleHandlesAreRefusedAndValuesNeverReturn) {
    Write("f", "abc");
    HANDLE first = CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CloseHandle(first));
    HANDLE second = CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    // The system may well hand the same descriptor number out again, so a handle value cannot
    // simply be that number.
    EXPECT_NE(second, first);

    char buf[4];
    // Starts at a value other than zero, so the check below shows that a refused read sets the
    // count itself.
    DWORD n = 99;
    for (HANDLE bad : {first, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, buf, 3, &n));
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(WriteFile(bad, "x", 1, &n));
        EXPECT_EQ(SetFilePointer(bad, 0, FILE_END), INVALID_SET_FILE_POINTER);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(ReadAll(second), "abc") << "the stale copy did not touch the live file";
    EXPECT_TRUE(CloseHandle(second));
}

TEST_F(FilesTest, WritingAReadOnlyHandleFails) {
    Write("f", "abc");
    HANDLE h = CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING);
    // Not zero, so the check below proves that the failed write resets the count.
    DWORD n = 7;
    EXPECT_FALSE(WriteFile(h, "x", 1, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE); // EBADF from the system
    CloseHandle(h);
}

TEST_F(FilesTest, DeleteResolvesCaseAndRefusesFolders) {
    Write("Frame1.PGM", "x");
    EXPECT_TRUE(DeleteFileA(Path("frame1.pgm").c_str()));
    EXPECT_FALSE(fs::exists(Path("Frame1.PGM")));
    EXPECT_FALSE(DeleteFileA(Path("frame1.pgm").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    fs::create_directory(Path("d"));
    EXPECT_FALSE(DeleteFileA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::is_directory(Path("d")));
}

TEST_F(FilesTest, SeamFailsTheChosenCallWithTheMappedNumber) {
    Write("f", "abc");
    // err is the errno the seam injects and win32 the number the caller must then see. The mapping
    // is not one to one: EACCES and EPERM both give ERROR_ACCESS_DENIED.
    struct Case {
        int err;
        DWORD win32;
    } cases[] = {{EIO, ERROR_GEN_FAILURE},          {ENOSPC, ERROR_HANDLE_DISK_FULL},
                 {EBADF, ERROR_INVALID_HANDLE},     {EACCES, ERROR_ACCESS_DENIED},
                 {EPERM, ERROR_ACCESS_DENIED},      {ENOENT, ERROR_FILE_NOT_FOUND},
                 {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EROFS, ERROR_WRITE_PROTECT}};
    for (const Case& c : cases) {
        HANDLE h = CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        // Armed after the open, so counting starts with the reads: the first succeeds, the second
        // fails, the third succeeds. That is why the count below is 3.
        win32::testing::FailFileCall(2, c.err);
        char buf[3];
        DWORD n = 0;
        EXPECT_TRUE(ReadFile(h, buf, 1, &n)) << "the first call is not the chosen one";
        EXPECT_FALSE(ReadFile(h, buf + 1, 2, &n));
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(GetLastError(), c.win32) << c.err;
        // Reads "bc", which also shows that the failed read did not move the pointer past 'a'.
        EXPECT_TRUE(ReadFile(h, buf + 1, 2, &n)) << "only the one call fails";
        EXPECT_EQ(std::string(buf, 3), "abc");
        EXPECT_EQ(win32::testing::FileCallCount(), 3u);

        // Arming starts the count afresh, so the close is call 1 despite the three reads before
        // it.
        win32::testing::FailFileCall(1, c.err);
        EXPECT_FALSE(CloseHandle(h));
        EXPECT_EQ(GetLastError(), c.win32);
        EXPECT_EQ(win32::testing::OpenFileCount(), 0) << "a failed close still releases the handle";
    }
    // With true as the last argument the failure persists from the second call on. The first
    // delete still gets its real answer, while the open and the delete after it both fail.
    win32::testing::FailFileCall(2, EIO, true);
    EXPECT_TRUE(DeleteFileA(Path("nothing-here").c_str()) == FALSE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CreateFileA(Path("f").c_str(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    EXPECT_FALSE(DeleteFileA(Path("f").c_str()));
    EXPECT_TRUE(fs::exists(Path("f"))) << "a failed call does not reach the system";
}

TEST_F(FilesTest, MoveReplacesInOneStepOrRefusesATakenName) {
    Write("new", "new bytes");
    Write("old", "old bytes");
    // Without the flag a taken name stays as it was.
    EXPECT_FALSE(MoveFileExA(Path("new").c_str(), Path("old").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(fs::exists(Path("new")));
    EXPECT_TRUE(MoveFileExA(Path("new").c_str(), Path("old").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::exists(Path("new")));
    // Stays open until the test body ends, which is before TearDown counts descriptors, so it is
    // not taken for a leak.
    std::ifstream in(Path("old"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new bytes");
    // A free name takes the file without the flag too.
    EXPECT_TRUE(MoveFileExA(Path("old").c_str(), Path("free").c_str(), 0));
    EXPECT_TRUE(fs::exists(Path("free")));
    EXPECT_FALSE(fs::exists(Path("old")));

    // A missing source, a missing folder on the way, a folder, and names are taken exactly.
    EXPECT_FALSE(MoveFileExA(Path("gone").c_str(), Path("x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The file is called free; unlike an open or a delete, a move does not fold the case of its
    // source.
    EXPECT_FALSE(MoveFileExA(Path("FREE").c_str(), Path("x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(
        MoveFileExA(Path("free").c_str(), Path("no/x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(fs::exists(Path("free")));
    fs::create_directory(Path("d"));
    EXPECT_FALSE(MoveFileExA(Path("d").c_str(), Path("e").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // The seam fails it like any file call, and nothing moves.
    win32::testing::FailFileCall(1, EROFS);
    EXPECT_FALSE(MoveFileExA(Path("free").c_str(), Path("x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_WRITE_PROTECT);
    EXPECT_STREQ(win32::testing::FailedCall(), "MoveFileExA");
    EXPECT_TRUE(fs::exists(Path("free")));
    EXPECT_FALSE(fs::exists(Path("x")));
}

} // namespace

TEST_F(FilesTest, AttributesTellTheKindOfANameResolvedLikeAnOpen) {
    Write("walk1.pgm", "P5");
    fs::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {Path("walk1.pgm"), FILE_ATTRIBUTE_NORMAL, 0},
        {Path("walk1.PGM"), FILE_ATTRIBUTE_NORMAL, 0}, // another case of the last component
        {Path("folder"), FILE_ATTRIBUTE_DIRECTORY, 0},
        {Path("fifo"), FILE_ATTRIBUTE_DEVICE, 0}, // never opened, so it cannot block
        {Path("walk2.PGM"), INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {Path("nofolder/walk1.PGM"), INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {"", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // The rows that succeed expect 0 as well, so this also checks that a successful call
        // leaves the last error alone.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(c.path.c_str()), c.attributes) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
}

// A hint asked for the files a play wants next: found as opens find names, only for regular
// files, and no descriptor is left behind (the fixture counts them).
TEST_F(FilesTest, ReadAheadFindsTheFileAsAnOpenDoesAndKeepsNothingOpen) {
    Write("walk1.pgm", "P5 1 1 255\n\x07");
    fs::create_directory(Path("folder.PGM"));
    ASSERT_EQ(mkfifo(Path("fifo.PGM").c_str(), 0600), 0);
    const struct {
        const char* name;
        BOOL result;
        DWORD error;
    } cases[] = {
        {"walk1.pgm", TRUE, 0},
        {"walk1.PGM", TRUE, 0}, // the case of the last component does not
                                // matter
        {"walk2.PGM", FALSE, 2},
        {"no/walk1.PGM", FALSE, 3},
        {"folder.PGM", FALSE, 5},
        {"fifo.PGM", FALSE, 5}, // no writer: an open that blocked would hang here
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(ReadAheadFileA(Path(c.name).c_str()), c.result) << c.name;
        // The error number is compared only for refused names; for a success just the result
        // counts.
        if (!c.result) {
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    // Passed directly, as Path would turn the empty name into the test folder and cannot take a
    // null pointer.
    EXPECT_FALSE(ReadAheadFileA(""));
    EXPECT_FALSE(ReadAheadFileA(nullptr));
}
