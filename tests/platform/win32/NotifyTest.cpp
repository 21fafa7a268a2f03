#include "platform/win32/Notify.h"

#include "platform/win32/Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// Lets the Qt loop work until done() or a generous time (or the time given) has passed.
template <typename Done> void PumpUntil(Done done, qint64 ms = kLong) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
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
    const struct {
        std::string path;
        BOOL subtree;
        DWORD error;
    } cases[] = {
        {folder.Path("file"), FALSE, ERROR_DIRECTORY},
        {"", FALSE, ERROR_PATH_NOT_FOUND},
        {folder.dir.path().toStdString(), TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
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

// The handle follows its folder by name: gone, it is signalled, changes beside the path or in the
// folder where it went are not its own, and once a folder is at the path again the handle watches
// it (signalled at once, since files may be inside already).
TEST(NotifyTest, HandleFollowsItsFolderByNameWhenItGoesAndComesBack) {
    namespace fs = std::filesystem;
    Folder folder;
    const std::string out = folder.Path("out");
    const std::string away = folder.Path("away");
    const struct {
        const char* what;
        std::function<void()> go;
        std::function<void()> comeBack;
    } cases[] = {
        {"removed and made again", [&] { fs::remove_all(out); },
         [&] { fs::create_directory(out); }},
        {"moved away and back", [&] { fs::rename(out, away); }, [&] { fs::rename(away, out); }},
        {"moved away, another moved in", [&] { fs::rename(out, away); },
         [&] {
             fs::create_directory(folder.Path("other"));
             fs::rename(folder.Path("other"), out);
         }},
        {"a file in its place, then a folder again",
         [&] {
             fs::remove_all(out);
             folder.Append("out", "x");
         },
         [&] {
             fs::remove(out);
             fs::create_directory(out);
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(away);
        fs::create_directory(out);
        const HANDLE h = FindFirstChangeNotificationA(out.c_str(), FALSE, kAll);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.what;
        c.go();
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.what;
        EXPECT_EQ(FindNextChangeNotification(h), TRUE);
        folder.Append("beside", "x"); // beside the path: no change in it
        if (fs::is_directory(away))
            folder.Append("away/f1", "x"); // in the folder where it went
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT) << c.what;
        c.comeBack();
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.what;
        EXPECT_EQ(FindNextChangeNotification(h), TRUE);
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT) << c.what;
        folder.Append("out/f2", "x");
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.what;
        // And it goes on following: gone once more, it is signalled again.
        EXPECT_EQ(FindNextChangeNotification(h), TRUE);
        fs::remove_all(out);
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.what;
        EXPECT_EQ(FindCloseChangeNotification(h), TRUE);
    }
}

// A handle may be made before its folder: nothing is signalled until the whole path is a folder,
// made at once (mkdir -p) or a level at a time, or in place of a file on the way.
TEST(NotifyTest, HandleForAPathNotThereYetIsSignalledOnceItsFolderAppears) {
    namespace fs = std::filesystem;
    Folder folder;
    const struct {
        const char* path;
        std::vector<std::function<void()>> steps; // the last one makes the folder
    } cases[] = {
        {"fy", {[&] { fs::create_directory(folder.Path("fy")); }}},
        {"a/b/c", {[&] { fs::create_directories(folder.Path("a/b/c")); }}},
        {"d/e/f",
         {[&] { fs::create_directory(folder.Path("d")); }, [&] { folder.Append("d/beside", "x"); },
          [&] { fs::create_directory(folder.Path("d/e")); },
          [&] { fs::create_directory(folder.Path("d/e/f")); }}},
        {"file/sub",
         {[&] { fs::remove(folder.Path("file")); },
          [&] { fs::create_directories(folder.Path("file/sub")); }}},
    };
    folder.Append("file", "x");
    for (const auto& c : cases) {
        const std::string path = folder.Path(c.path);
        SetLastError(0);
        const HANDLE h = FindFirstChangeNotificationA(path.c_str(), FALSE, kAll);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT) << c.path;
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i) {
            c.steps[i]();
            EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT) << c.path << " step " << i;
        }
        c.steps.back()();
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.path;
        EXPECT_EQ(FindNextChangeNotification(h), TRUE);
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT) << c.path;
        folder.Append(std::string(c.path) + "/frame", "x");
        EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0) << c.path;
        EXPECT_EQ(FindCloseChangeNotification(h), TRUE);
    }
}

// mkdir -p racing the handle: a folder made on the path while the handle moves its watch down to
// the folder above it is still seen, whenever it comes.
TEST(NotifyTest, FolderMadeWhileTheHandleMovesDownThePathIsSeen) {
    namespace fs = std::filesystem;
    Folder folder;
    for (int round = 0; round < 100; ++round) {
        const std::string path = folder.Path("r" + std::to_string(round) + "/a/b/c/d");
        const HANDLE h = FindFirstChangeNotificationA(path.c_str(), FALSE, kAll);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::thread maker([&] { fs::create_directories(path); });
        const DWORD got = WaitForSingleObject(h, kLong);
        maker.join();
        FindCloseChangeNotification(h);
        ASSERT_EQ(got, WAIT_OBJECT_0) << "round " << round;
    }
}

// A wait on a missing folder reads the changes beside it and goes on waiting; the registered
// callback runs when the folder comes, not for them.
TEST(NotifyTest, WaitsForAMissingFolderGoOnPastChangesBesideIt) {
    namespace fs = std::filesystem;
    Folder folder;
    const std::string path = folder.Path("later");
    const HANDLE h = FindFirstChangeNotificationA(path.c_str(), FALSE, kAll);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread writer([&] {
        folder.Append("beside", "x");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fs::create_directory(path);
    });
    EXPECT_EQ(WaitForSingleObject(h, kLong), WAIT_OBJECT_0);
    writer.join();
    EXPECT_TRUE(fs::is_directory(path));
    FindCloseChangeNotification(h);
    fs::remove_all(path);

    const HANDLE again = FindFirstChangeNotificationA(path.c_str(), FALSE, kAll);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    int calls = 0;
    HANDLE wait = nullptr;
    ASSERT_EQ(RegisterWaitForSingleObject(
                  &wait, again, [](LPVOID context, BOOLEAN) { ++*static_cast<int*>(context); },
                  &calls, INFINITE, WT_EXECUTEDEFAULT),
              TRUE);
    folder.Append("beside2", "x");
    fs::create_directory(folder.Path("sibling"));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
    fs::create_directory(path);
    PumpUntil([&] { return calls > 0; });
    QCoreApplication::processEvents(); // the watch given up above it tells nothing more
    EXPECT_EQ(calls, 1);
    folder.Append("later/frame", "x");
    PumpUntil([&] { return calls > 1; });
    EXPECT_EQ(calls, 2);
    FindCloseChangeNotification(again);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace win32
