/*
 * Runs UserPath over a table of typed paths and HOME values. A tilde at the start of the path is
 * replaced by HOME when it stands alone or a slash follows it, and HOME is not empty; otherwise
 * the path comes back as typed.
 */
#include "io/FileSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets HOME for one test and puts it back.
class HomeScope {
public:
    explicit HomeScope(const char* home) {
        if (const char* old = std::getenv("HOME")) {
            // The text is copied because setenv may invalidate the pointer that getenv returned.
            mOld = old;
            mHad = true;
        }
        if (home != nullptr)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
    }
    ~HomeScope() {
        if (mHad)
            setenv("HOME", mOld.c_str(), 1);
        else
            unsetenv("HOME");
    }
    HomeScope(const HomeScope&) = delete;
    HomeScope& operator=(const HomeScope&) = delete;

private:
    std::string mOld;
    // Tells a HOME that was unset from one that was empty, which mOld alone cannot.
    bool mHad = false;
};

} // namespace

TEST(FileSpec, UserPathTakesALeadingTildeAsTheHomeFolder) {
    const struct {
        const char* home;
        const char* typed;
        const char* path;
    } cases[] = {
        {"/home/ann", "~/shots/walk", "/home/ann/shots/walk"},
        {"/home/ann", "~", "/home/ann"},
        {"/home/ann", "~ann/walk", "~ann/walk"}, // another user's home is not looked up
        {"/home/ann", "shots/~/walk", "shots/~/walk"},
        {"/home/ann", "/abs/walk", "/abs/walk"},
        {"/home/ann", "walk", "walk"},
        {"/home/ann", "", ""},
        {"", "~/walk", "~/walk"}, // no home folder: the name as typed
        {nullptr, "~/walk", "~/walk"},
    };
    for (const auto& c : cases) {
        HomeScope scope(c.home);
        const CUtilStr path = UserPath(c.typed);
        EXPECT_EQ(std::string(path.GetCStr(), path.Length()), c.path)
            << c.typed << " with HOME " << (c.home != nullptr ? c.home : "unset");
    }
}
