/*
 * Runs FindFirstFileA, FindNextFileA and FindClose against real files in a temporary folder. The
 * fixture gives each test a fresh folder and, once the test is done, checks that no file
 * descriptor stayed open before it removes the folder. List drives a whole search from first match
 * to close, while tests about errors, handle values or the current folder make the calls
 * themselves.
 */
#include "platform/win32/FindFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace win32;

namespace {

// The iterator's own descriptor on /proc/self/fd is counted too, but equally in each call, so it
// cancels out when two counts are compared.
int CountOpenFds() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/win32_find_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        mFdsBefore = CountOpenFds();
    }
    void TearDown() override {
        EXPECT_EQ(CountOpenFds(), mFdsBefore) << "a search left its folder open";
        fs::remove_all(mDir);
    }
    // The stream is a temporary, closed at the end of the statement, so it adds nothing to the
    // descriptor count checked in TearDown.
    void Touch(const std::string& name) const { std::ofstream(mDir + "/" + name) << "x"; }

    // Every entry the search names, with its attributes; empty when the first call fails.
    std::map<std::string, DWORD> List(const std::string& pattern) const {
        std::map<std::string, DWORD> out;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((mDir + "/" + pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return out;
        // FindFirstFileA has already filled data with the first match, so the body runs before
        // FindNextFileA is asked for another.
        do {
            EXPECT_TRUE(out.emplace(data.cFileName, data.dwFileAttributes).second)
                << data.cFileName << " listed twice";
        } while (FindNextFileA(h, &data));
        // Read before FindClose, since a later call may replace the last error.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return out;
    }

    std::string mDir;
    int mFdsBefore = 0;
};

TEST_F(FindFilesTest, ListsEveryEntryOnceWithWhatItIs) {
    Touch("walk1.pgm");
    fs::create_directory(mDir + "/walk2.pgm");
    ASSERT_EQ(mkfifo((mDir + "/walk3.pgm").c_str(), 0600), 0);
    // Links are reported as what they lead to: walk4 as a file, walk6 as a folder. The target of
    // walk5 does not exist, so it gets the same attribute as the fifo.
    fs::create_symlink(mDir + "/walk1.pgm", mDir + "/walk4.pgm");
    fs::create_symlink(mDir + "/nothing", mDir + "/walk5.pgm");
    fs::create_symlink(mDir + "/walk2.pgm", mDir + "/walk6.pgm");
    const std::map<std::string, DWORD> expected = {
        {"walk1.pgm", FILE_ATTRIBUTE_NORMAL}, {"walk2.pgm", FILE_ATTRIBUTE_DIRECTORY},
        {"walk3.pgm", FILE_ATTRIBUTE_DEVICE}, {"walk4.pgm", FILE_ATTRIBUTE_NORMAL},
        {"walk5.pgm", FILE_ATTRIBUTE_DEVICE}, {"walk6.pgm", FILE_ATTRIBUTE_DIRECTORY},
    };
    EXPECT_EQ(List("*"), expected); // and neither "." nor ".."
}

TEST_F(FindFilesTest, PatternsMatchWithoutRegardToCase) {
    for (const char* name : {"walk1.pgm", "WALK2.PGM", "walk10.pgm", "run1.pgm", "walk.txt", "a"})
        Touch(name);
    // A pattern must cover the whole name, so "walk" finds nothing. "?" takes exactly one
    // character: "WALK?.pgm" leaves out walk10.pgm. "**a*k*" needs a k somewhere after an a, which
    // rules out "a" and run1.pgm.
    const struct {
        const char* pattern;
        std::set<std::string> names;
    } cases[] = {
        {"walk*.pgm", {"walk1.pgm", "WALK2.PGM", "walk10.pgm"}},
        {"WALK?.pgm", {"walk1.pgm", "WALK2.PGM"}},
        {"*1*", {"walk1.pgm", "walk10.pgm", "run1.pgm"}},
        {"*.PGM", {"walk1.pgm", "WALK2.PGM", "walk10.pgm", "run1.pgm"}},
        {"**a*k*", {"walk1.pgm", "WALK2.PGM", "walk10.pgm", "walk.txt"}},
        {"a", {"a"}},
        {"?", {"a"}},
        {"walk", {}},
        {"*.pgmx", {}},
    };
    for (const auto& c : cases) {
        std::set<std::string> got;
        for (const auto& [name, attributes] : List(c.pattern))
            got.insert(name);
        EXPECT_EQ(got, c.names) << c.pattern;
    }
}

TEST_F(FindFilesTest, FailuresSayWhy) {
    Touch("walk1.pgm");
    WIN32_FIND_DATAA data;
    // The error tells a bad folder, missing or really a file, from a good folder where no name
    // matches.
    const struct {
        std::string name;
        DWORD error;
    } cases[] = {
        {mDir + "/missing/*", ERROR_PATH_NOT_FOUND},
        {mDir + "/walk1.pgm/*", ERROR_PATH_NOT_FOUND},
        {mDir + "/run*", ERROR_FILE_NOT_FOUND},
        {mDir + "/", ERROR_FILE_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same error, so without this reset one left by the previous
        // case could pass for a new one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindFirstFileA(c.name.c_str(), &data), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST_F(FindFilesTest, ClosedHandlesAreRefusedAndNeverHandedOutAgain) {
    Touch("walk1.pgm");
    WIN32_FIND_DATAA data;
    HANDLE first = FindFirstFileA((mDir + "/*").c_str(), &data);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "walk1.pgm");
    ASSERT_TRUE(FindClose(first));
    EXPECT_FALSE(FindNextFileA(first, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Opened once the first search is closed, when its place could be reused; a differing value
    // keeps the stale handle from reaching this search.
    HANDLE second = FindFirstFileA((mDir + "/*").c_str(), &data);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_NE(second, first);
    // Off the multiples of 4 that file and change handles take.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % 4, 2u);
    EXPECT_TRUE(FindClose(second));
}

TEST_F(FindFilesTest, BareNamesListTheCurrentFolder) {
    Touch("walk1.pgm");
    const fs::path before = fs::current_path();
    fs::current_path(mDir);
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA("walk*", &data);
    // The current folder belongs to the whole process, so it is restored before any assertion can
    // leave the test, and before TearDown removes mDir.
    fs::current_path(before);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "walk1.pgm");
    EXPECT_TRUE(FindClose(h));
}

} // namespace
