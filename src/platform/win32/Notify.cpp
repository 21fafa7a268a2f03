#include "platform/win32/Notify.h"

#include "platform/win32/Files.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win32 {
namespace {

// One inotify instance per handle, so that the descriptor the Qt loop watches stays the same while
// the watch inside it moves between the folder and the nearest folder above it that exists.
struct ChangeWatch {
    int fd = -1;
    std::string path;      // as given: the folder is followed by this name
    uint32_t mask = 0;     // what the folder itself is watched for
    int wd = -1;           // the one watch of the instance, on path or on an ancestor; -1 none
    bool attached = false; // wd watches path itself
    bool signalled = false;
    // Null while no callback is registered, which is also the test that limits a change handle to
    // one wait at a time.
    HANDLE wait = nullptr;
    WAITORTIMERCALLBACK callback = nullptr;
    LPVOID context = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
};

// Change handles and wait handles come from one counter that only grows, in steps of 4 like the
// file handles, so that no value is handed out twice; waits are found through their change handle.
// A notifier may go from inside its own activation (a callback that closes its handle), so it is
// switched off at once and deleted by the loop afterwards.
void Retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (notifier) {
        notifier->setEnabled(false);
        // release() gives up ownership first, so the later deletion is the only one and the
        // watch's pointer is already empty.
        notifier.release()->deleteLater();
    }
}

struct NotifyState {
    // Map nodes do not move, so a pointer from Find stays good while other watches come and go,
    // until its own entry is erased.
    std::map<std::uintptr_t, ChangeWatch> watches;
    std::map<std::uintptr_t, std::uintptr_t> waits; // wait -> change handle
    std::uintptr_t next = 0x7000000;
};

NotifyState& State() {
    // Allocated once and not destroyed at exit, so no notifier is torn down by static destructors
    // after the Qt application has gone.
    static NotifyState* state = new NotifyState;
    return *state;
}

ChangeWatch* Find(HANDLE h) {
    auto& watches = State().watches;
    auto it = watches.find(reinterpret_cast<std::uintptr_t>(h));
    return it == watches.end() ? nullptr : &it->second;
}

HANDLE NewValue() {
    NotifyState& s = State();
    // The first handle is 0x7000000, the next 0x7000004, whether it names a change or a wait.
    const std::uintptr_t value = s.next;
    s.next += 4;
    return reinterpret_cast<HANDLE>(value);
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// What an ancestor is watched for: the next folder on the path coming in, or the ancestor going.
constexpr uint32_t kAncestorMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// What tells that the watched folder itself has gone from where it was.
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

uint32_t MaskOf(DWORD filter) {
    // Removal or renaming of the directory itself is reported whatever the filter. IN_ONLYDIR
    // makes the add fail if the path has stopped being a directory since the stat check.
    uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if ((filter & FILE_NOTIFY_CHANGE_FILE_NAME) != 0) {
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    }
    if ((filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0) {
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    }
    return mask;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder that holds path: "." for a bare name, "/" at the top; trailing slashes do not count.
std::string ParentOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// path itself when it is a folder, else the nearest folder above it that exists; empty when none.
std::string NearestFolder(const std::string& path) {
    std::string folder = path;
    while (!IsFolder(folder)) {
        const std::string up = ParentOf(folder);
        if (up == folder) {
            return {};
        }
        folder = up;
    }
    return folder;
}

DWORD WatchError(int e) {
    return e == ENOSPC || e == ENOMEM ? ERROR_TOO_MANY_OPEN_FILES
           : e == EACCES              ? ERROR_ACCESS_DENIED
                                      : ERROR_PATH_NOT_FOUND;
}

// Points the watch at the folder when it is there, else at the nearest folder above it that
// exists. ERROR_SUCCESS when it watches something, else why it watches nothing.
DWORD Follow(ChangeWatch& w) {
    DWORD error = ERROR_PATH_NOT_FOUND;
    // Each round looks again once the new watch is in place: a folder made between the look and
    // the watch (mkdir -p makes a whole chain at once) would otherwise go unseen.
    for (int round = 0; round < 64; ++round) {
        const std::string folder = NearestFolder(w.path);
        if (folder.empty()) {
            break;
        }
        const bool self = folder == w.path;
        const int wd = inotify_add_watch(w.fd, folder.c_str(), self ? w.mask : kAncestorMask);
        if (wd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                continue; // gone again since the look
            }
            error = WatchError(errno);
            break;
        }
        if (w.wd >= 0 && w.wd != wd) {
            inotify_rm_watch(w.fd, w.wd);
        }
        w.wd = wd;
        w.attached = self;
        if (self || NearestFolder(w.path) == folder) {
            return ERROR_SUCCESS;
        }
    }
    if (w.wd >= 0) {
        inotify_rm_watch(w.fd, w.wd);
    }
    w.wd = -1;
    w.attached = false;
    return error;
}

// What one batch of events means for the handle.
struct Batch {
    bool any = false;    // events were read
    bool change = false; // a change in the folder, or the folder gone
    bool moved = false;  // the watch must be pointed again
};

void Take(const ChangeWatch& w, const inotify_event& event, Batch& batch) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        batch.change = true;
        batch.moved = true;
        return;
    }
    if (event.wd != w.wd) {
        return; // a watch given up already
    }
    if (w.attached) {
        batch.change = true;
        batch.moved = batch.moved || (event.mask & kGone) != 0;
    } else {
        batch.moved = true; // the path may be back, or its ancestor gone
    }
}

// Reads every change waiting on the descriptor and follows the folder when it went or came back.
// True when the handle was signalled by them.
bool Drain(ChangeWatch& w) {
    alignas(inotify_event) char buffer[4096];
    Batch batch;
    for (;;) {
        const ssize_t n = read(w.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // EAGAIN: nothing more now
        }
        batch.any = true;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            Take(w, event, batch);
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (batch.moved && w.wd >= 0) {
        const bool wasAttached = w.attached;
        // Back at its path, the folder may hold files already: that is a change to look at.
        if (Follow(w) != ERROR_SUCCESS || (w.attached && !wasAttached)) {
            batch.change = true;
        }
    }
    if (batch.change) {
        w.signalled = true;
    }
    return batch.change;
}

void OnReadable(HANDLE change) {
    ChangeWatch* w = Find(change);
    // Emptying the descriptor also quiets the notifier, which would otherwise fire again on each
    // turn of the loop.
    if (w == nullptr || !Drain(*w) || w->callback == nullptr) {
        return;
    }
    // Copied first: the callback may close the handle.
    const WAITORTIMERCALLBACK callback = w->callback;
    LPVOID context = w->context;
    callback(context, FALSE);
}

} // namespace

HANDLE FindFirstChangeNotificationA(LPCSTR pathName, BOOL watchSubtree, DWORD notifyFilter) {
    if (watchSubtree != FALSE || notifyFilter == 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (pathName == nullptr || *pathName == '\0') {
        Fail(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The path names a folder, or something that may become one (a missing part, or a file on the
    // way that may be replaced); a file at the path itself is not waited for.
    struct stat st {};
    const bool there = stat(pathName, &st) == 0;
    if (!there && errno == EACCES) {
        Fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (there && !S_ISDIR(st.st_mode)) {
        Fail(ERROR_DIRECTORY);
        return INVALID_HANDLE_VALUE;
    }
    ChangeWatch w;
    w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (w.fd < 0) {
        Fail(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    w.path = pathName;
    w.mask = MaskOf(notifyFilter);
    const DWORD error = Follow(w);
    if (error != ERROR_SUCCESS) {
        close(w.fd);
        Fail(error);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h = NewValue();
    State().watches[reinterpret_cast<std::uintptr_t>(h)] = std::move(w);
    return h;
}

BOOL FindNextChangeNotification(HANDLE change) {
    ChangeWatch* w = Find(change);
    if (w == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // Changes already queued are dropped with the old signal, so only later ones signal the handle
    // again.
    Drain(*w);
    w->signalled = false;
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE change) {
    ChangeWatch* w = Find(change);
    if (w == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    NotifyState& s = State();
    // With its entry gone, a later UnregisterWait on this wait is refused as an invalid handle.
    if (w->wait != nullptr) {
        s.waits.erase(reinterpret_cast<std::uintptr_t>(w->wait));
    }
    // The notifier is switched off before its descriptor closes, so that Qt never watches a
    // closed one.
    Retire(w->notifier);
    close(w->fd);
    s.watches.erase(reinterpret_cast<std::uintptr_t>(change));
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD ms) {
    ChangeWatch* w = Find(object);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (w->signalled || Drain(*w)) {
        return WAIT_OBJECT_0;
    }
    // Events beside a missing folder are read and are no change in it: the wait goes on to its end.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int timeout = -1;
        if (ms != INFINITE) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
        }
        pollfd p{w->fd, POLLIN, 0};
        const int rc = poll(&p, 1, timeout);
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc <= 0) {
            return WAIT_TIMEOUT;
        }
        if (Drain(*w)) {
            return WAIT_OBJECT_0;
        }
    }
}

BOOL RegisterWaitForSingleObject(HANDLE* newWait, HANDLE object, WAITORTIMERCALLBACK callback,
                                 LPVOID context, ULONG ms, ULONG flags) {
    ChangeWatch* w = Find(object);
    if (w == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // Only an endless wait with default flags is supported, and the notifier needs a Qt
    // application to deliver its activations.
    if (newWait == nullptr || callback == nullptr || ms != INFINITE || flags != WT_EXECUTEDEFAULT ||
        w->wait != nullptr || QCoreApplication::instance() == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const HANDLE wait = NewValue();
    w->wait = wait;
    w->callback = callback;
    w->context = context;
    w->notifier = std::make_unique<QSocketNotifier>(w->fd, QSocketNotifier::Read);
    QObject::connect(w->notifier.get(), &QSocketNotifier::activated,
                     [object] { OnReadable(object); });
    State().waits[reinterpret_cast<std::uintptr_t>(wait)] =
        reinterpret_cast<std::uintptr_t>(object);
    *newWait = wait;
    return TRUE;
}

BOOL UnregisterWait(HANDLE wait) {
    NotifyState& s = State();
    auto it = s.waits.find(reinterpret_cast<std::uintptr_t>(wait));
    if (it == s.waits.end()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // The change handle is read from the entry before the erase invalidates the iterator.
    ChangeWatch* w = Find(reinterpret_cast<HANDLE>(it->second));
    s.waits.erase(it);
    if (w != nullptr) {
        Retire(w->notifier);
        // The descriptor stays open, so the change handle can still be polled or registered again.
        w->wait = nullptr;
        w->callback = nullptr;
        w->context = nullptr;
    }
    return TRUE;
}

} // namespace win32
