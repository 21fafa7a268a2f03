/*
 * Opens a real splash window, plays one keyboard or mouse gesture on it, and checks whether the
 * window manager still holds it afterwards. ClosesOn carries this out for each gesture: it drains
 * the event queue before the gesture so that the window is up, and after it so that a requested
 * close has taken effect. A separate test reads the window title without opening anything.
 */
#include "ui/SplashWin.h"

#include "UiFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <QWindow>

#include <functional>

namespace {

// Opens a splash, applies the gesture to its widget and says whether it closed.
bool ClosesOn(const std::function<void(QWidget*)>& gesture) {
    auto* splash = new SplashWin(300, 180, "Welcome", "Heading", "one\ntwo", nullptr);
    splash->OpenWindow();
    Drain();
    gesture(splash->Peer());
    Drain();
    // A gesture that closed the splash may have destroyed it, so from here on the pointer is only
    // looked up, not dereferenced.
    const bool closed = !ZafWindowManager::Instance()->Contains(splash);
    // Removes a splash that ignored its gesture, so the next call does not start with a leftover
    // window.
    ZafWindowManager::Instance()->CloseAll();
    return closed;
}

TEST(SplashWinTest, ClosesOnKeysAndLeftPressesOnly) {
    EXPECT_TRUE(ClosesOn([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
    EXPECT_TRUE(ClosesOn([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }));
    EXPECT_TRUE(ClosesOn([](QWidget* w) { QTest::keyClick(w, Qt::Key_Q); }));
    // Only a release is sent, with no press before it, so a key coming up is enough to close the
    // splash.
    EXPECT_TRUE(ClosesOn([](QWidget* w) { QTest::keyRelease(w, Qt::Key_Shift); }));
    // The mouse through the window, as the windowing system delivers it.
    auto win = [](QWidget* w) { return w->windowHandle(); };
    EXPECT_TRUE(ClosesOn([&](QWidget* w) {
        QTest::mousePress(win(w), Qt::LeftButton, {}, {50, 50});
    }));
    EXPECT_TRUE(ClosesOn([&](QWidget* w) {
        QTest::mouseDClick(win(w), Qt::LeftButton, {}, {50, 50});
    }));
    EXPECT_FALSE(ClosesOn([&](QWidget* w) { QTest::mouseMove(win(w), {60, 60}); }));
    EXPECT_FALSE(ClosesOn([&](QWidget* w) {
        QTest::mouseClick(win(w), Qt::RightButton, {}, {50, 50});
    }));
    EXPECT_FALSE(ClosesOn([&](QWidget* w) {
        QTest::mousePress(win(w), Qt::RightButton, {}, {50, 50});
        QTest::mouseRelease(win(w), Qt::RightButton, {}, {50, 50});
    }));
}

TEST(SplashWinTest, ShowsItsTitleWithTheSuffix) {
    auto* splash = new SplashWin(300, 180, "Welcome", "Heading", "text", nullptr);
    EXPECT_STREQ(splash->Text(), "Welcome - Tolvane");
    // This splash was never opened, so CloseAll would not reach it and the test has to delete it.
    delete splash;
}

} // namespace
