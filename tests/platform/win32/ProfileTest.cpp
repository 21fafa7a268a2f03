/*
 * These tests pin down how the private-profile calls store settings as text in a file below the
 * folder named by XDG_CONFIG_HOME. Each test gets a fresh temporary folder through that variable,
 * so nothing carries over from one test to the next. Values are written with
 * WritePrivateProfileStringA and read back through the Get helper or GetPrivateProfileIntA. The
 * cases cover round trips, removal, short buffers, unreadable numbers and a folder that cannot be
 * created.
 */
#include "platform/win32/Profile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace win32;

namespace {

constexpr const char* kFile = "pgmmovie/pgmmovie.conf";

// Each test's own configuration folder, put back as it was afterwards.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Kept apart from the value because a variable set to nothing differs from one not set:
        // TearDown must unset it in the second case.
        had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    }
    void TearDown() override {
        if (had)
            qputenv("XDG_CONFIG_HOME", before);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // The size must not exceed 256, the room in the local buffer. Filling it with 'x' first means
    // a zero at the returned count was put there by the call. The string is built from that count,
    // so a wrong count fails the comparison too.
    static std::string Get(const char* section, const char* key, const char* def = "none",
                           DWORD size = 256) {
        char out[256];
        std::memset(out, 'x', sizeof out);
        const DWORD n = GetPrivateProfileStringA(section, key, def, out, size, kFile);
        EXPECT_EQ(out[n], '\0');
        return {out, n};
    }
    QTemporaryDir folder;
    bool had = false;
    QByteArray before;
};

TEST_F(ProfileTest, WhatIsWrittenIsReadBackFromTheUsersConfigurationFolder) {
    EXPECT_EQ(Get("Window", "Width"), "none"); // nothing there yet, not even the file
    // The read above must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(folder.path() + "/pgmmovie/pgmmovie.conf"));
    EXPECT_EQ(WritePrivateProfileStringA("Window", "Width", "640", kFile), TRUE);
    EXPECT_TRUE(QFile::exists(folder.path() + "/pgmmovie/pgmmovie.conf")); // written at once
    EXPECT_EQ(WritePrivateProfileStringA("Play", "Delay", "40", kFile), TRUE);
    // These values hold separators, quotes, brackets and multi-byte letters that a careless file
    // format would split or alter. The last is empty and must come back as "", not as the default
    // "none".
    const char* folders[] = {"/home/ann/shots", "~/walk, run", "/tmp/żółw = \"x\"; [y]", ""};
    for (int i = 0; i < 4; ++i) {
        const std::string key = "Folder" + std::to_string(i);
        EXPECT_EQ(WritePrivateProfileStringA("Recent", key.c_str(), folders[i], kFile), TRUE);
    }
    EXPECT_EQ(Get("Window", "Width"), "640");
    EXPECT_EQ(GetPrivateProfileIntA("Window", "Width", -1, kFile), 640u);
    EXPECT_EQ(GetPrivateProfileIntA("Play", "Delay", -1, kFile), 40u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Get("Recent", ("Folder" + std::to_string(i)).c_str()), folders[i]) << i;
    // Written again, a value replaces the one before; a null value removes the key, a null key
    // the whole section.
    EXPECT_EQ(WritePrivateProfileStringA("Window", "Width", "800", kFile), TRUE);
    EXPECT_EQ(Get("Window", "Width"), "800");
    EXPECT_EQ(WritePrivateProfileStringA("Window", "Width", nullptr, kFile), TRUE);
    EXPECT_EQ(Get("Window", "Width"), "none");
    EXPECT_EQ(WritePrivateProfileStringA("Recent", nullptr, nullptr, kFile), TRUE);
    EXPECT_EQ(Get("Recent", "Folder0"), "none");
    EXPECT_EQ(Get("Play", "Delay"), "40"); // the rest stays
}

TEST_F(ProfileTest, ShortRoomCutsAtACharacterAndBadNumbersGiveTheDefault) {
    ASSERT_EQ(WritePrivateProfileStringA("Recent", "Folder0", "/tmp/żółw", kFile), TRUE);
    // The prefix takes 5 bytes and the terminator 1, so room for 7 leaves one byte, half the
    // letter; room for 8 fits it whole.
    EXPECT_EQ(Get("Recent", "Folder0", "", 7), "/tmp/"); // ż is two bytes: not half of it
    EXPECT_EQ(Get("Recent", "Folder0", "", 8), "/tmp/ż");
    EXPECT_EQ(Get("Recent", "Folder0", "", 1), "");
    EXPECT_EQ(Get("Recent", "Other", nullptr), ""); // a null default reads as ""
    EXPECT_EQ(Get(nullptr, "Folder0"), "none");     // no listing of sections
    const struct {
        const char* text;
        // Trailing letters spoil the whole number, and 4294967296 is 2^32, which would wrap to 0
        // in 32 bits.
        int value;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"-3", -3}, {"12px", 99}, {"", 99}, {"4294967296", 99}};
    for (const auto& c : cases) {
        ASSERT_EQ(WritePrivateProfileStringA("Window", "Height", c.text, kFile), TRUE);
        // The cast turns the unsigned result back into a signed one, so that -3 compares equal.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Window", "Height", 99, kFile)), c.value)
            << c.text;
    }
}

TEST_F(ProfileTest, AFolderThatCannotBeMadeIsAFailedWrite) {
    // The configuration folder is a plain file: nothing can be made inside it.
    QFile blocker(folder.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // TearDown still puts back the value saved before the test.
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/blocked").toUtf8());
    EXPECT_EQ(WritePrivateProfileStringA("Window", "Width", "640", kFile), FALSE);
    EXPECT_EQ(Get("Window", "Width"), "none");
    EXPECT_EQ(WritePrivateProfileStringA(nullptr, "Width", "640", kFile), FALSE);
}

} // namespace
