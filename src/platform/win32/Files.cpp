#include "platform/win32/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <unordered_map>

namespace win32 {
namespace {

thread_local DWORD tLastError = ERROR_SUCCESS;

// An open handle keeps its own file pointer and reads and writes at it (pread, pwrite), so that
// moving the pointer costs no system call: a reader that positions before every read, as the
// streams do, pays only for the reads.
struct OpenFile {
    int fd;
    off_t pos;
};

// Handles are numbers from a counter that only grows, so a value is never handed out twice; steps
// of 4 keep them off null and INVALID_HANDLE_VALUE and look like Win32's.
struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, OpenFile> files;
    std::uintptr_t next = 0x1000;
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable; // outlives every static that may still close files
    return *table;
}

// The failure seam. Every file call counts itself; the chosen one (and, when asked, every later
// one) fails with the chosen errno.
struct FailureSeam {
    std::mutex lock;
    unsigned calls = 0;
    unsigned failAt = 0; // 0: no failure planned
    int errnoValue = 0;
    bool everyCallAfter = false;
    const char* failedCall = nullptr;
};

FailureSeam& Seam() {
    static FailureSeam* seam = new FailureSeam;
    return *seam;
}

// Counts one file call; returns the errno the seam chose for it, or 0.
int SeamFailure(const char* call) {
    FailureSeam& s = Seam();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.calls;
    if (s.failAt != 0 && (s.calls == s.failAt || (s.everyCallAfter && s.calls > s.failAt))) {
        s.failedCall = call;
        return s.errnoValue;
    }
    return 0;
}

DWORD MapErrno(int e) {
    switch (e) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_HANDLE_DISK_FULL;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    case EIO:
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL Fail(DWORD error) {
    tLastError = error;
    return FALSE;
}

BOOL FailErrno(int e) {
    return Fail(MapErrno(e));
}

// A copy of the handle's state; fd -1 when the handle is not open.
OpenFile FindFile(HANDLE h) {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.files.find(reinterpret_cast<std::uintptr_t>(h));
    return it == t.files.end() ? OpenFile{-1, 0} : it->second;
}

// Stores the handle's new file pointer, unless the handle was closed meanwhile.
void StorePos(HANDLE h, off_t pos) {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.files.find(reinterpret_cast<std::uintptr_t>(h));
    if (it != t.files.end()) {
        it->second.pos = pos;
    }
}

// ASCII letters folded to lower case, the rest as it stands: the key under which names that match
// without regard to case meet.
std::string Folded(const char* name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The listing of the folder last searched for a name in another case, kept while the folder is
// unchanged, so that every frame of a series named in lower case costs a lookup, not a scan of
// the whole folder. A folder's modification time changes with every name added, removed or
// renamed in it, but only as finely as the file system's clock: two changes within one tick of it
// leave the same time. So a listing is trusted only when it was read well after the folder's last
// change; one read sooner than that is read again at each lookup until it is.
struct FolderListing {
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool trusted = false;
    // The folded name -> the first of its spellings in byte order.
    std::unordered_map<std::string, std::string> names;
};

// Longer than the coarsest time stamps of the file systems a folder may live on (2 s).
constexpr time_t kListingSettleSeconds = 3;

struct ListingCache {
    std::mutex lock;
    FolderListing listing;
};

ListingCache& Listings() {
    static ListingCache* cache = new ListingCache;
    return *cache;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the folder's names into listing; st is the folder's state, taken at readAt or after.
bool ReadListing(const std::string& folder, const struct stat& st, const timespec& readAt,
                 FolderListing* listing) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    listing->names.clear();
    while (dirent* entry = readdir(dir)) {
        auto [it, added] = listing->names.try_emplace(Folded(entry->d_name), entry->d_name);
        // Directory order is arbitrary; byte order makes the pick the same on every run.
        if (!added && std::string_view(entry->d_name) < it->second) {
            it->second = entry->d_name;
        }
    }
    closedir(dir);
    listing->folder = folder;
    listing->device = st.st_dev;
    listing->inode = st.st_ino;
    listing->changed = st.st_mtim;
    // A change after readAt is stamped at readAt or later, so it moves the time away from one
    // that lies well before readAt.
    listing->trusted = readAt.tv_sec - st.st_mtim.tv_sec > kListingSettleSeconds;
    return true;
}

// The spelling in folder of a name matching leaf without regard to case (the first in byte
// order), or false. Sets *folderMissing when the folder itself cannot be found.
bool MatchInFolder(const std::string& folder, const std::string& leaf, std::string* match,
                   bool* folderMissing) {
    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        *folderMissing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *folderMissing = true;
        return false;
    }
    ListingCache& cache = Listings();
    std::lock_guard<std::mutex> guard(cache.lock);
    FolderListing& listing = cache.listing;
    const bool current = listing.trusted && listing.folder == folder &&
                         listing.device == st.st_dev && listing.inode == st.st_ino &&
                         SameTime(listing.changed, st.st_mtim);
    if (!current && !ReadListing(folder, st, readAt, &listing)) {
        const int e = errno;
        listing = FolderListing{};
        *folderMissing = e == ENOENT || e == ENOTDIR;
        return false;
    }
    auto it = listing.names.find(Folded(leaf.c_str()));
    if (it == listing.names.end()) {
        return false;
    }
    *match = it->second;
    return true;
}

// For a name whose exact spelling does not exist: the same path with its last component replaced by
// an entry of the folder that matches it without regard to case. Sets *folderMissing when the
// folder itself cannot be found, which is "path not found" rather than "file not found".
bool ResolveCase(const std::string& path, std::string* resolved, bool* folderMissing) {
    *folderMissing = false;
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") {
        return false;
    }
    std::string match;
    if (!MatchInFolder(folder, leaf, &match, folderMissing)) {
        return false;
    }
    *resolved = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + match;
    return true;
}

// The error of a name that was not found, told apart by whether its folder exists.
DWORD NotFoundError(bool folderMissing) {
    return folderMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
}

// The open(2) flags for an access and a creation disposition; false when either is not one of
// Win32's.
bool OpenFlags(DWORD access, DWORD creation, int* flags) {
    *flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    if (read && write) {
        *flags |= O_RDWR;
    } else if (write) {
        *flags |= O_WRONLY;
    } else if (read) {
        *flags |= O_RDONLY;
    } else {
        return false;
    }
    switch (creation) {
    case OPEN_EXISTING:
        return true;
    case OPEN_ALWAYS:
        *flags |= O_CREAT;
        return true;
    case CREATE_ALWAYS:
        *flags |= O_CREAT | O_TRUNC;
        return true;
    case CREATE_NEW:
        *flags |= O_CREAT | O_EXCL;
        return true;
    case TRUNCATE_EXISTING:
        *flags |= O_TRUNC;
        return true;
    default:
        return false;
    }
}

// The name to open: the exact one when it exists, else the one matching it without regard to
// case. *exists and *st tell about the file found; with O_CREAT a name that matches nothing is
// kept as it is, to be created. Returns the error, or ERROR_SUCCESS.
DWORD ResolveTarget(std::string* path, int flags, struct stat* st, bool* exists) {
    *exists = stat(path->c_str(), st) == 0;
    if (*exists) {
        return ERROR_SUCCESS;
    }
    if (errno != ENOENT) {
        return MapErrno(errno);
    }
    std::string resolved;
    bool folderMissing = false;
    if (ResolveCase(*path, &resolved, &folderMissing)) {
        *path = resolved;
        *exists = stat(path->c_str(), st) == 0;
        return ERROR_SUCCESS;
    }
    if (folderMissing || (flags & O_CREAT) == 0) {
        return NotFoundError(folderMissing);
    }
    return ERROR_SUCCESS;
}

// Opens a regular file only. The kind is checked before the open as well as after it: before, so
// that no device is ever opened (opening some has effects of its own); after, because the name
// may change in between. Returns the descriptor, or -1 with the error in *error.
int OpenRegular(const std::string& path, int flags, bool exists, const struct stat& st,
                DWORD* error) {
    if (exists && !S_ISREG(st.st_mode)) {
        *error = ERROR_ACCESS_DENIED;
        return -1;
    }
    int fd;
    do {
        fd = open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) {
            bool folderMissing = false;
            std::string ignored;
            ResolveCase(path, &ignored, &folderMissing);
            *error = NotFoundError(folderMissing);
        } else {
            *error = MapErrno(e);
        }
        return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        *error = ERROR_ACCESS_DENIED;
        return -1;
    }
    // O_NONBLOCK stays: it only kept the open itself from waiting, and regular files ignore it.
    return fd;
}

HANDLE AddHandle(int fd) {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::uintptr_t value = t.next;
    t.next += 4;
    t.files.emplace(value, OpenFile{fd, 0});
    return reinterpret_cast<HANDLE>(value);
}

HANDLE FailOpen(DWORD error) {
    Fail(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD creation) {
    if (int e = SeamFailure("CreateFileA")) {
        return FailOpen(MapErrno(e));
    }
    if (fileName == nullptr || *fileName == '\0') {
        return FailOpen(ERROR_PATH_NOT_FOUND);
    }
    int flags = 0;
    if (!OpenFlags(access, creation, &flags)) {
        return FailOpen(ERROR_INVALID_PARAMETER);
    }
    std::string path(fileName);
    struct stat st {};
    bool exists = false;
    DWORD error = ResolveTarget(&path, flags, &st, &exists);
    if (error != ERROR_SUCCESS) {
        return FailOpen(error);
    }
    const int fd = OpenRegular(path, flags, exists, st, &error);
    if (fd < 0) {
        return FailOpen(error);
    }
    return AddHandle(fd);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD bytesRead) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    if (int e = SeamFailure("ReadFile")) {
        return FailErrno(e);
    }
    const OpenFile f = FindFile(file);
    if (f.fd < 0) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (buffer == nullptr && toRead > 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    char* dest = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < toRead) {
        const ssize_t n = pread(f.fd, dest + done, toRead - done, f.pos + done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (done > 0) {
                break; // what was read is delivered; the error shows on the next call
            }
            return FailErrno(errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<DWORD>(n);
        if (bytesRead != nullptr) {
            *bytesRead = done;
        }
    }
    StorePos(file, f.pos + done);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten) {
    if (bytesWritten != nullptr) {
        *bytesWritten = 0;
    }
    if (int e = SeamFailure("WriteFile")) {
        return FailErrno(e);
    }
    const OpenFile f = FindFile(file);
    if (f.fd < 0) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (buffer == nullptr && toWrite > 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const char* src = static_cast<const char*>(buffer);
    DWORD done = 0;
    BOOL ok = TRUE;
    while (done < toWrite) {
        const ssize_t n = pwrite(f.fd, src + done, toWrite - done, f.pos + done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = FailErrno(errno);
            break;
        }
        if (n == 0) {
            ok = Fail(ERROR_HANDLE_DISK_FULL);
            break;
        }
        done += static_cast<DWORD>(n);
        if (bytesWritten != nullptr) {
            *bytesWritten = done;
        }
    }
    // What was written stays written, so the pointer passes it also when the rest failed.
    StorePos(file, f.pos + done);
    return ok;
}

DWORD SetFilePointer(HANDLE file, LONG distance, DWORD moveMethod) {
    if (int e = SeamFailure("SetFilePointer")) {
        FailErrno(e);
        return INVALID_SET_FILE_POINTER;
    }
    const OpenFile f = FindFile(file);
    if (f.fd < 0) {
        Fail(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    off_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = f.pos;
    } else if (moveMethod == FILE_END) {
        // Asked each time: other handles and other programs may have changed the length.
        struct stat st {};
        base = fstat(f.fd, &st) == 0 ? st.st_size : -1;
    } else if (moveMethod != FILE_BEGIN) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        FailErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    // Worked out before moving, so that a failure leaves the pointer where it was.
    const long long target = static_cast<long long>(base) + distance;
    if (target < 0) {
        Fail(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (target >= static_cast<long long>(INVALID_SET_FILE_POINTER)) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Any position of a regular file can be taken, so only the handle's own pointer moves.
    StorePos(file, static_cast<off_t>(target));
    return static_cast<DWORD>(target);
}

BOOL CloseHandle(HANDLE object) {
    const int injected = SeamFailure("CloseHandle");
    int fd = -1;
    {
        HandleTable& t = Handles();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.files.find(reinterpret_cast<std::uintptr_t>(object));
        if (it != t.files.end()) {
            fd = it->second.fd;
            t.files.erase(it);
        }
    }
    if (fd < 0) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int rc = close(fd);
    if (injected) {
        return FailErrno(injected);
    }
    if (rc != 0 && errno != EINTR) {
        return FailErrno(errno);
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (int e = SeamFailure("DeleteFileA")) {
        return FailErrno(e);
    }
    if (fileName == nullptr || *fileName == '\0') {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    std::string path(fileName);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            return FailErrno(errno);
        }
        std::string resolved;
        bool folderMissing = false;
        if (!ResolveCase(path, &resolved, &folderMissing)) {
            return Fail(NotFoundError(folderMissing));
        }
        path = resolved;
        if (lstat(path.c_str(), &st) != 0) {
            return FailErrno(errno);
        }
    }
    if (S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (unlink(path.c_str()) != 0) {
        return FailErrno(errno);
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
    if (int e = SeamFailure("MoveFileExA")) {
        return FailErrno(e);
    }
    if (existingName == nullptr || *existingName == '\0' || newName == nullptr ||
        *newName == '\0') {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    struct stat st {};
    if (lstat(existingName, &st) != 0) {
        return FailErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
        if (rename(existingName, newName) != 0) {
            return FailErrno(errno);
        }
        return TRUE;
    }
    // A hard link fails when the new name is taken, so nothing is replaced between a check and
    // the move; the old name then goes.
    if (link(existingName, newName) != 0) {
        return errno == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailErrno(errno);
    }
    if (unlink(existingName) != 0) {
        const int e = errno;
        unlink(newName);
        return FailErrno(e);
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    if (int e = SeamFailure("GetFileAttributesA")) {
        FailErrno(e);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (fileName == nullptr || *fileName == '\0') {
        Fail(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string path(fileName);
    struct stat st {};
    bool exists = false;
    if (const DWORD error = ResolveTarget(&path, 0, &st, &exists); error != ERROR_SUCCESS) {
        Fail(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (!exists) {
        FailErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISREG(st.st_mode)) {
        return FILE_ATTRIBUTE_NORMAL;
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_DEVICE;
}

namespace {

// What an existing name stands for, found as CreateFileA finds names: false with the last error
// set when there is nothing of that name.
bool FindExisting(LPCSTR fileName, std::string* path, struct stat* st) {
    if (fileName == nullptr || *fileName == '\0')
        return Fail(ERROR_PATH_NOT_FOUND) != FALSE;
    path->assign(fileName);
    bool exists = false;
    if (const DWORD error = ResolveTarget(path, 0, st, &exists); error != ERROR_SUCCESS)
        return Fail(error) != FALSE;
    if (!exists)
        return FailErrno(errno) != FALSE;
    return true;
}

} // namespace

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    if (level != GetFileExInfoStandard || info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string path;
    struct stat st {};
    if (!FindExisting(fileName, &path, &st))
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    data.dwFileAttributes = S_ISREG(st.st_mode)   ? FILE_ATTRIBUTE_NORMAL
                            : S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                                                  : FILE_ATTRIBUTE_DEVICE;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(info, &data, sizeof data);
    return TRUE;
}

BOOL ReadAheadFileA(LPCSTR fileName) {
    std::string path;
    struct stat st {};
    if (!FindExisting(fileName, &path, &st))
        return FALSE;
    if (!S_ISREG(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // Never blocks on a FIFO (it is no regular file) or a lock; the hint itself starts the reads
    // and returns.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FailErrno(errno);
    // A file whose last byte is in the cache already is taken to be there whole (a frame is read
    // front to back): asking for it again would cost a walk over all its pages for nothing.
    char last = 0;
    iovec one{&last, 1};
    const bool cached = st.st_size > 0 && preadv2(fd, &one, 1, st.st_size - 1, RWF_NOWAIT) == 1;
    const int advice = cached ? 0 : posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    close(fd);
    return advice == 0 ? TRUE : FailErrno(advice);
}

DWORD GetLongPathNameA(LPCSTR fileName, LPSTR out, DWORD size) {
    if (int e = SeamFailure("GetLongPathNameA")) {
        FailErrno(e);
        return 0;
    }
    std::string path;
    struct stat st {};
    if (!FindExisting(fileName, &path, &st))
        return 0;
    if (out == nullptr || path.size() + 1 > size) {
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

DWORD GetLastError() {
    return tLastError;
}

void SetLastError(DWORD error) {
    tLastError = error;
}

namespace testing {

void FailFileCall(unsigned n, int errnoValue, bool everyCallAfter) {
    FailureSeam& s = Seam();
    std::lock_guard<std::mutex> guard(s.lock);
    s.calls = 0;
    s.failAt = n;
    s.errnoValue = errnoValue;
    s.everyCallAfter = everyCallAfter;
    s.failedCall = nullptr;
}

void ClearFileFailures() {
    FailFileCall(0, 0, false);
}

unsigned FileCallCount() {
    FailureSeam& s = Seam();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.calls;
}

const char* FailedCall() {
    FailureSeam& s = Seam();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.failedCall;
}

int OpenFileCount() {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> guard(t.lock);
    return static_cast<int>(t.files.size());
}

} // namespace testing
} // namespace win32
