#pragma once

// Listing a folder under Win32's names: FindFirstFileA, FindNextFileA and FindClose, over
// opendir/readdir, so that the layers above read a folder once without seeing POSIX.
//
// The name given is a folder and a pattern in its last component ("frames/*", "walk*.pgm"; a bare
// pattern lists the current folder). '*' matches any run of characters and '?' any one; letters
// match without regard to ASCII case, as names open (Files.h). The entries come in the folder's
// own order, which is no order at all: callers sort what they need. "." and ".." are never
// listed. Each entry tells its name and what it is: FILE_ATTRIBUTE_NORMAL for a regular file (a
// link is followed), FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_DEVICE for anything
// that cannot be opened as either (a FIFO, a device, a socket, a link to nothing).
//
// FindFirstFileA returns INVALID_HANDLE_VALUE with the last error ERROR_PATH_NOT_FOUND when the
// folder is not there (or is no folder), ERROR_ACCESS_DENIED when it cannot be read, and
// ERROR_FILE_NOT_FOUND when nothing in it matches. FindNextFileA returns FALSE with
// ERROR_NO_MORE_FILES after the last entry. Search handles are checked like file handles: a closed
// one is refused (ERROR_INVALID_HANDLE) and no value is handed out twice, nor one that a file or a
// change handle may have.

#include "platform/win32/Files.h"
#include "platform/win32/Types.h"

namespace win32 {

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;
    CHAR cFileName[MAX_PATH] = {};
};

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData);
BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData);
BOOL FindClose(HANDLE findFile);

} // namespace win32
