#include "platform/win32/FindFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace win32 {
namespace {

struct Search {
    DIR* dir;
    std::string pattern;
};

// Search handles count up in steps of 4 from a value 2 above a multiple of 4, so they never meet
// the file and change handles, which are multiples of 4.
struct SearchTable {
    std::mutex lock;
    std::map<std::uintptr_t, Search> searches;
    std::uintptr_t next = 0x1002;
};

SearchTable& Searches() {
    static SearchTable* table = new SearchTable; // outlives every static that may still close one
    return *table;
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether name matches pattern ('*' any run, '?' any one character), without regard to case. A
// '*' that failed is retried one character further on; only the last '*' needs retrying, since an
// earlier one can take what a later one would.
bool Matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            retry = name;
        } else if (*pattern != '\0' && (*pattern == '?' || Folded(*pattern) == Folded(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++retry;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

DWORD KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return FILE_ATTRIBUTE_NORMAL;
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_DEVICE;
}

// What an entry is. The entry's own type answers without a system call for most entries; a link,
// or a file system that does not say, is asked about the thing itself.
DWORD Attributes(DIR* dir, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return FILE_ATTRIBUTE_NORMAL;
    case DT_DIR:
        return FILE_ATTRIBUTE_DIRECTORY;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0)
            return FILE_ATTRIBUTE_DEVICE;
        return KindOf(st);
    }
    default:
        return FILE_ATTRIBUTE_DEVICE;
    }
}

// The next entry of the search that matches, into *data; false at the end of the folder.
bool NextMatch(Search& search, WIN32_FIND_DATAA* data) {
    while (const dirent* entry = readdir(search.dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!Matches(search.pattern.c_str(), name))
            continue;
        data->dwFileAttributes = Attributes(search.dir, entry);
        // Names on Linux are at most 255 bytes, so every one fits.
        std::strncpy(data->cFileName, name, MAX_PATH - 1);
        data->cFileName[MAX_PATH - 1] = '\0';
        return true;
    }
    return false;
}

DWORD OpenError(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    default:
        return ERROR_GEN_FAILURE;
    }
}

HANDLE FailFind(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData) {
    if (fileName == nullptr || *fileName == '\0' || findFileData == nullptr)
        return FailFind(ERROR_INVALID_PARAMETER);
    const std::string path(fileName);
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    Search search{nullptr, slash == std::string::npos ? path : path.substr(slash + 1)};
    if (search.pattern.empty())
        return FailFind(ERROR_FILE_NOT_FOUND);
    search.dir = opendir(folder.c_str());
    if (search.dir == nullptr)
        return FailFind(OpenError(errno));
    if (!NextMatch(search, findFileData)) {
        closedir(search.dir);
        return FailFind(ERROR_FILE_NOT_FOUND);
    }
    SearchTable& t = Searches();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::uintptr_t value = t.next;
    t.next += 4;
    t.searches.emplace(value, std::move(search));
    return reinterpret_cast<HANDLE>(value);
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData) {
    SearchTable& t = Searches();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.searches.find(reinterpret_cast<std::uintptr_t>(findFile));
    if (it == t.searches.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (findFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!NextMatch(it->second, findFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    DIR* dir = nullptr;
    {
        SearchTable& t = Searches();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.searches.find(reinterpret_cast<std::uintptr_t>(findFile));
        if (it == t.searches.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        dir = it->second.dir;
        t.searches.erase(it);
    }
    closedir(dir);
    return TRUE;
}

} // namespace win32
