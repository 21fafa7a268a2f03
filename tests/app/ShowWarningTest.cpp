/*
 * Checks the warning box through a hook that takes the place of the system's message box, records
 * each call and answers OK, so the test does not wait for a click.
 */
#include "app/ShowWarning.h"
#include "platform/win32/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shown {
    std::string text;
    std::string caption;
    win32::UINT type;
};

TEST(ShowWarningTest, BothFormsShowAForegroundWarningBoxWithOk) {
    std::vector<Shown> shown;
    win32::testing::SetMessageBoxHook([&](const char* text, const char* caption, win32::UINT type) {
        shown.push_back({text, caption, type});
        return win32::IDOK;
    });
    ShowWarning("Error opening PGM");
    ShowWarning(CUtilStr("second"));
    ShowWarning(static_cast<const char*>(nullptr));
    // The hook holds a reference to the local shown, so it is removed before shown goes out of
    // scope.
    win32::testing::SetMessageBoxHook(nullptr);

    ASSERT_EQ(shown.size(), 3u);
    const win32::UINT flags = win32::MB_OK | win32::MB_ICONWARNING | win32::MB_SETFOREGROUND;
    EXPECT_EQ(shown[0].text, "Error opening PGM");
    EXPECT_EQ(shown[1].text, "second");
    EXPECT_EQ(shown[2].text, "");
    for (const Shown& s : shown) {
        EXPECT_EQ(s.caption, "Tolvane Message");
        EXPECT_EQ(s.type, flags);
    }
}

} // namespace
