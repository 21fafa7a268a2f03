/*
 * Checks folder change notifications against real files in a temporary directory. The first two
 * tests drive a handle directly: a change signals it, waits leave it signalled, and only re-arming
 * clears it; bad folders and closed handles must fail with a definite error. The last test
 * attaches a callback to the handle instead and turns the Qt loop by hand, so the callback runs on
 * the test's own thread. State passes from callback to test through a plain struct, which needs no
 * lock for that reason.
 */
#include "platform/win32/Notify.h"

#include "platform/win32/Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace win32 {
namespace {

constexpr DWORD kAll =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// Generous: the kernel queues the change as the write returns, so it is seen at once.
constexpr DWORD kLong = 5000;

struct Folder {
    QTemporaryDir dir;
    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    // The stream is a temporary, so the file is flushed and closed before this returns and the
    // change is complete by then. Empty bytes still create a missing file.
    void Append(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary | std::ios::app) << bytes;
    }
};

// Lets the Qt loop work until done() or a generous time has passed.
template <typename Done> void PumpUntil(Done done) {
    // Running out of time is not reported here, so callers must check the awaited state
    // afterwards.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kLong) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
}

TEST(NotifyTest, ChangeHandleIsSignalledByEachKindOfChangeUntilReArmed) {
    Folder folder;
    // Made before the watch begins, so its creation cannot count as a change.
    folder.Append("old", "x");
    const HANDLE h =
        FindFirstChangeNotificationA(folder.dir.path().toUtf8().constData(), FALSE, kAll);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    // The order matters, as each step works on the file the one before it left: "new" is created,
    // grows, becomes "b", and "b" is removed.
    const std::function<void()> changes[] = {
        [&] { folder.Append("new", ""); },                                          // created
        [&] { folder.Append("new", "more"); },                                      // written
        [&] { std::rename(folder.Path("new").c_str(), folder.Path("b").c_str()); }, // renamed
        [&] { std::remove(folder.Path("b").c_str()); },                             // deleted
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0); // stays signalled
        // One re-arm must use up everything the step caused, even a rename, which touches two
        // names; otherwise the next wait would not time out.
        EXPECT_EQ(FindNextChangeNotification(h), TRUE);
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    }
    // Reading a file is no change.
    std::ifstream(folder.Path("old")).get();
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    EXPECT_EQ(FindCloseChangeNotification(h), TRUE);
}

TEST(NotifyTest, FoldersThatCannotBeWatchedAndStaleHandlesAreRefused) {
    Folder folder;
    folder.Append("file", "x");
    // The last folder exists and can be watched, so only the subtree flag can be the cause of its
    // refusal.
    const struct {
        std::string path;
        BOOL subtree;
        DWORD error;
    } cases[] = {
        {folder.Path("missing"), FALSE, ERROR_PATH_NOT_FOUND},
        {folder.Path("file"), FALSE, ERROR_DIRECTORY},
        {"", FALSE, ERROR_PATH_NOT_FOUND},
        {folder.dir.path().toStdString(), TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // Clears the code left by the previous case, so that a call which sets none cannot pass.
        SetLastError(0);
        EXPECT_EQ(FindFirstChangeNotificationA(c.path.c_str(), c.subtree, kAll),
                  INVALID_HANDLE_VALUE)
            << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    const HANDLE h =
        FindFirstChangeNotificationA(folder.dir.path().toUtf8().constData(), FALSE, kAll);
    ASSERT_EQ(FindCloseChangeNotification(h), TRUE);
    EXPECT_EQ(FindCloseChangeNotification(h), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(FindNextChangeNotification(h), FALSE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    const HANDLE again =
        FindFirstChangeNotificationA(folder.dir.path().toUtf8().constData(), FALSE, kAll);
    EXPECT_NE(again, h); // a value is never handed out twice
    FindCloseChangeNotification(again);
}

// The registered callback runs from the Qt loop, once per batch of changes, and may close its own
// handle from inside the call.
TEST(NotifyTest, RegisteredWaitRunsFromTheLoopAndMayCloseItsHandle) {
    Folder folder;
    const HANDLE h =
        FindFirstChangeNotificationA(folder.dir.path().toUtf8().constData(), FALSE, kAll);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Handed to the callback as a bare pointer, so it has to outlive the registered wait.
    struct Seen {
        int calls = 0;
        HANDLE change = nullptr;
        bool closeIt = false;
    } seen{0, h, false};
    HANDLE wait = nullptr;
    ASSERT_EQ(RegisterWaitForSingleObject(
                  &wait, h,
                  [](LPVOID context, BOOLEAN timedOut) {
                      auto* s = static_cast<Seen*>(context);
                      EXPECT_EQ(timedOut, FALSE);
                      ++s->calls;
                      if (s->closeIt)
                          FindCloseChangeNotification(s->change);
                  },
                  &seen, INFINITE, WT_EXECUTEDEFAULT),
              TRUE);
    HANDLE second = nullptr;
    EXPECT_EQ(RegisterWaitForSingleObject(
                  &second, h, [](LPVOID, BOOLEAN) {}, nullptr, INFINITE, WT_EXECUTEDEFAULT),
              FALSE); // one wait for each handle
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 0);
    // Three writes before the loop runs: one batch, one call.
    folder.Append("frame", "a");
    folder.Append("frame", "b");
    folder.Append("frame", "c");
    PumpUntil([&] { return seen.calls > 0; });
    EXPECT_EQ(seen.calls, 1);
    // PumpUntil stops at the first call; this further turn would show a second one for the same
    // batch.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 1);
    // Nothing here re-arms the handle after the first call, so the wait itself must do so for this
    // write to be seen.
    seen.closeIt = true;
    folder.Append("frame", "d");
    PumpUntil([&] { return seen.calls > 1; });
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(UnregisterWait(wait), FALSE); // went with its handle
    folder.Append("frame", "e");
    QCoreApplication::processEvents();
    // processEvents alone does not deliver deferred deletions here, so they are forced; the count
    // must hold through them too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seen.calls, 2);
}

} // namespace
} // namespace win32
