/*
 * Directory change notifications are built on inotify, with one descriptor per change handle.
 * FindFirstChangeNotificationA opens the descriptor and files a ChangeWatch under a new handle
 * value. From then on a change is noticed either by WaitForSingleObject, which polls, or by a Qt
 * notifier that runs the registered callback from the event loop. Both go through Drain, so events
 * read by one are gone for the other, and the signalled flag it sets stays up until
 * FindNextChangeNotification clears it.
 */
#include "platform/win32/Notify.h"

#include "platform/win32/Files.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {
namespace {

struct ChangeWatch {
    // Owned by the watch but not closed by a destructor: FindCloseChangeNotification closes it
    // before erasing the entry.
    int fd = -1;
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

// Reads every change waiting on the descriptor; any one signals the handle (the watch's mask
// already holds only the kinds asked for). True when there was one.
bool Drain(ChangeWatch& w) {
    // The events are discarded unparsed, but read fails if the buffer cannot hold the next one;
    // the longest takes 16 + 255 + 1 = 272 bytes.
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    for (;;) {
        const ssize_t n = read(w.fd, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        break; // EAGAIN: nothing more now
    }
    if (any) {
        w.signalled = true;
    }
    return any;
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
    struct stat st {};
    if (stat(pathName, &st) != 0) {
        Fail(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISDIR(st.st_mode)) {
        Fail(ERROR_DIRECTORY);
        return INVALID_HANDLE_VALUE;
    }
    // Non-blocking, because Drain reads until EAGAIN and would otherwise hang once the queue is
    // empty.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        Fail(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    if (inotify_add_watch(fd, pathName, MaskOf(notifyFilter)) < 0) {
        // Saved before close, which may overwrite errno.
        const int e = errno;
        close(fd);
        Fail(e == ENOSPC || e == ENOMEM ? ERROR_TOO_MANY_OPEN_FILES
             : e == EACCES              ? ERROR_ACCESS_DENIED
                                        : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h = NewValue();
    State().watches[reinterpret_cast<std::uintptr_t>(h)].fd = fd;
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
    pollfd p{w->fd, POLLIN, 0};
    // Larger values are clamped, since 0xFFFFFFFE cast to int would be -2 and poll takes any
    // negative timeout as endless.
    const int timeout = ms == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(ms, 0x7FFFFFFF));
    int rc;
    do {
        rc = poll(&p, 1, timeout);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && Drain(*w) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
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
