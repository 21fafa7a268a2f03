/*
 * Checks timer, message box, cursor and screen metric calls by their visible effect on Qt: event
 * loop wake-ups, the active modal widget, the override cursor and the primary screen. Timers, the
 * message box hook and the cursor outlive a single test, so the tests kill their timers, clear the
 * hook and go back to the arrow before they end. Message boxes are tested in two ways: a hook that
 * answers in place of the box, and a real box whose button is clicked from a timer started
 * beforehand.
 */
#include "platform/win32/User.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace win32 {
namespace {

TEST(UserTest, TimersWithoutAWindowGetFreshIdentifiersAndDie) {
    // Counting from this baseline keeps the test independent of timers that were alive before it.
    const int before = testing::LiveTimerCount();
    std::set<UINT_PTR> ids;
    for (int i = 0; i < 3; ++i) {
        // With no window the requested identifier is not used as a key: asking for 12666 three
        // times must give three different timers, not one timer replaced twice.
        const UINT_PTR id = SetTimer(nullptr, 12666, 100, nullptr);
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(testing::LiveTimerCount(), before + 3);
    for (UINT_PTR id : ids) {
        EXPECT_EQ(KillTimer(nullptr, id), TRUE);
        EXPECT_EQ(KillTimer(nullptr, id), FALSE); // already gone
    }
    EXPECT_EQ(testing::LiveTimerCount(), before);
}

// The wake-up timer's whole effect: a wait for Qt events ends about every period.
TEST(UserTest, TimerEndsTheEventLoopsWait) {
    const UINT_PTR id = SetTimer(nullptr, 1, 50, nullptr);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> wakes;
    while (clock.elapsed() < 500) {
        // This blocks until some event arrives, so the timer is what lets the loop get back to its
        // 500 ms check.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wakes.push_back(clock.elapsed());
    }
    KillTimer(nullptr, id);
    // About ten. The wait in the middle of them lasts about the period: neither a loop that never
    // waits nor a timer of another period passes, and one wait held up by the machine does not
    // count.
    ASSERT_GE(wakes.size(), 4u);
    std::vector<qint64> waits;
    for (std::size_t i = 1; i < wakes.size(); ++i) {
        waits.push_back(wakes[i] - wakes[i - 1]);
    }
    // The median. Ten wakes give nine waits, and index 4 is the fifth smallest; a single 300 ms
    // stall sorts to the end and leaves it unchanged. The assertion above guarantees at least
    // three waits, so the iterator is valid.
    const auto middle = waits.begin() + static_cast<std::ptrdiff_t>(waits.size() / 2);
    std::nth_element(waits.begin(), middle, waits.end());
    EXPECT_GE(*middle, 40);
    EXPECT_LT(*middle, 100);
}

TEST(UserTest, TimerRoutineIsCalledWithItsIdentifier) {
    // Static because the routine is a plain function pointer: a lambda converts to one only
    // without captures. The reset below matters when the test is repeated in one process.
    static UINT_PTR calledWith = 0;
    calledWith = 0;
    const UINT_PTR id =
        SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR timer, DWORD) { calledWith = timer; });
    QElapsedTimer clock;
    clock.start();
    while (calledWith == 0 && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    KillTimer(nullptr, id);
    EXPECT_EQ(calledWith, id);
}

TEST(UserTest, MessageBoxSeamSeesTextCaptionAndFlags) {
    std::string seen;
    testing::SetMessageBoxHook([&](const char* text, const char* caption, UINT type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type);
        return IDYES;
    });
    EXPECT_EQ(MessageBox(nullptr, "Body", "Title", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The hook holds a reference to a local string, so it is removed before that string goes out
    // of scope.
    testing::SetMessageBoxHook(nullptr);
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32): the flags arrive combined and unchanged.
    EXPECT_EQ(seen, "Title|Body|36");
}

TEST(UserTest, RealMessageBoxIsModalAndAnswersTheButtonPressed) {
    struct Case {
        UINT type;
        QMessageBox::StandardButton press;
        int result;
    };
    const Case cases[] = {{MB_OK | MB_ICONWARNING, QMessageBox::Ok, IDOK},
                          {MB_YESNO, QMessageBox::No, IDNO},
                          {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL}};
    for (const Case& c : cases) {
        QString title;
        // Scheduled before the call because MessageBox does not return until the box is answered;
        // the timer fires in the box's own event loop. The captured locals are still alive then,
        // as the call is still on the stack.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            box->button(c.press)->click();
        });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.result);
        EXPECT_EQ(title, "Caption");
    }
}

TEST(UserTest, BoxWithAnOwnerOpensOverItShowsItsFurtherTextAndItsWholeCaption) {
    QWidget owner;
    owner.resize(350, 350);
    owner.show();
    // A window handle here is the address of a QWidget.
    const auto handle = reinterpret_cast<HWND>(&owner);
    // A short message and a long caption: the box is as wide as the caption needs, whose text is
    // far wider in the title font than the 4-letter message would make it.
    const char* caption = "A Long Caption That Must Show Whole";
    QFont title = QApplication::font();
    title.setBold(true);
    const int captionWidth = QFontMetrics(title).horizontalAdvance(caption);
    ASSERT_GT(MessageBoxMinWidth(caption), captionWidth);
    // Its address serves as a handle that is not null and yet belongs to no widget.
    int notAWindow = 0;
    struct Case {
        HWND owner;
        const char* detail;
        QWidget* parent;
    } cases[] = {{handle, "walk3.PGM: the file ends before its last row", &owner},
                 // A handle that names no window is no owner, and no detail leaves none.
                 {reinterpret_cast<HWND>(&notAWindow), nullptr, nullptr}};
    for (const Case& c : cases) {
        // The starting values differ from what the second case expects, so a click handler that
        // never ran cannot pass for a box with no parent and no further text.
        QWidget* parent = &owner;
        QString informative = QStringLiteral("unset");
        int width = 0;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            informative = box->informativeText();
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(MessageBoxDetail(c.owner, "Oops", c.detail, caption, MB_OK | MB_ICONWARNING),
                  IDOK);
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(informative, QString::fromUtf8(c.detail != nullptr ? c.detail : ""));
        EXPECT_GE(width, MessageBoxMinWidth(caption));
    }
    // The seam hears the further text and the owner while its hook runs.
    std::string detail;
    HWND seenOwner = nullptr;
    testing::SetMessageBoxHook([&](const char*, const char*, UINT) {
        detail = testing::MessageBoxDetailText();
        seenOwner = testing::MessageBoxOwner();
        return IDOK;
    });
    MessageBoxDetail(handle, "Oops", "why", "Caption", MB_OK);
    testing::SetMessageBoxHook(nullptr);
    EXPECT_EQ(detail, "why");
    EXPECT_EQ(seenOwner, handle);
}

TEST(UserTest, CursorsOverrideUntilTheArrowComesBack) {
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(1))), nullptr);
    // A standard cursor is found only with a null instance, even for a valid name.
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(1), IDC_ARROW), nullptr);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);

    // Puts the cursor in a known state, since the next call is checked for returning the previous
    // one.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_IBEAM)), wait);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Qt keeps override cursors on a stack. One return to the arrow must empty it after both the
    // wait and the I-beam cursor, so changing shape may not leave an older entry underneath.
    SetCursor(arrow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(UserTest, SystemMetricsGiveTheScreenAndAFixedScrollBar) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
    for (int index : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CXHSCROLL, SM_CYVSCROLL}) {
        EXPECT_EQ(GetSystemMetrics(index), 16) << index;
    }
    // An index that is not supported yields 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

} // namespace
} // namespace win32
