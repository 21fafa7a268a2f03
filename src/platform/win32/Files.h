#pragma once

// The Win32 file calls under their Win32 names, with only the parameters the framework passes.
// (There is no sharing mode, no security attributes, no overlapped I/O, no flags and no template:
// every caller passes none.)
//
// Opening. Only regular files open; a folder, a FIFO, a device or a socket is a failed open, and an
// open never blocks. When the exact name does not exist, the last path component is matched
// without regard to ASCII case (the first match in byte order when there are several), so
// "walk1.PGM" opens walk1.pgm; an exact match always wins. DeleteFileA resolves names the same way.
//
// Handles. A handle is a checked, pointer-sized token, never null and never INVALID_HANDLE_VALUE. A
// closed handle, or a value that was never handed out, is refused by every call
// (ERROR_INVALID_HANDLE), and a handle value is never handed out again, so a stale copy can never
// reach another file.
//
// Errors. A failing call returns FALSE (CreateFileA INVALID_HANDLE_VALUE, SetFilePointer
// INVALID_SET_FILE_POINTER) and sets the calling thread's last error to the Win32 number mapped
// from the system's errno: ENOENT on the last component 2, on a folder of the way 3, EACCES and
// EPERM 5, ENOMEM 8, ENOSPC and EDQUOT 39, EROFS 19, EBADF 6, EIO 31, and so on. A successful call
// leaves the last error as it was, as Win32 does.
//
// ReadFile reads until it has the count asked for or the end of the file: it delivers fewer bytes
// only at the end, and 0 bytes with TRUE exactly at the end. WriteFile writes everything or fails.
// Each handle has its own file pointer, kept by the handle rather than the system: SetFilePointer
// makes no system call, except that FILE_END asks the system for the length.
// CloseHandle releases the handle and its descriptor even when it reports a failure.
//
// win32::testing makes chosen calls fail; the framework never calls it.

#include "platform/win32/Types.h"

namespace win32 {

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

// Creation dispositions.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

// SetFilePointer move methods.
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// MoveFileExA flags.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// GetFileAttributesA answers.
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// access is GENERIC_READ, GENERIC_WRITE or both; creation one of the dispositions above.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD creation);
// *bytesRead (when not null) is set to the count delivered, also on failure.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD bytesRead);
// *bytesWritten (when not null) is set to the count written, also on failure.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten);
// Moves the file pointer and returns the new position. A position before the start fails
// (ERROR_NEGATIVE_SEEK), one that does not fit 32 bits fails (ERROR_INVALID_PARAMETER); on failure
// the pointer does not move.
DWORD SetFilePointer(HANDLE file, LONG distance, DWORD moveMethod);
BOOL CloseHandle(HANDLE object);
// Removes a file (not a folder).
BOOL DeleteFileA(LPCSTR fileName);
// Gives a file another name, in one step: anyone who opens newName sees either the file that was
// there or the moved one, never a mix. With MOVEFILE_REPLACE_EXISTING a file of that name is
// replaced; without it the move fails (ERROR_ALREADY_EXISTS) when one is there. Both names are
// taken exactly as given (no matching without regard to case: a move must not land on another
// file), and only a regular file moves; a folder or a device is ERROR_ACCESS_DENIED.
BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);
// What kind of thing a name (resolved as CreateFileA resolves it) is: FILE_ATTRIBUTE_NORMAL for a
// regular file, FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_DEVICE for anything else
// (a FIFO, a device, a socket), INVALID_FILE_ATTRIBUTES with the last error set when there is none.
// Nothing is opened.
DWORD GetFileAttributesA(LPCSTR fileName);
// What GetFileAttributesExA tells of a file (the times are not kept here).
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };
// The attributes and the size of what fileName names, found as CreateFileA finds names; FALSE with
// the last error set when there is nothing of that name.
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// Asks the system to read a regular file into its cache ahead of its use (posix_fadvise
// WILLNEED), found as CreateFileA finds names; returns at once. Not a Win32 call: the player
// hints the frames it will want next, so that reverse play and steps back cost what forward play
// does, from a cold cache too.
BOOL ReadAheadFileA(LPCSTR fileName);
// The name of what fileName opens, its last component spelled as it is on disk: "walk1.PGM" for
// "walk1.pgm" when only walk1.PGM is there (resolved as CreateFileA resolves it). Copies it with
// its terminator into out and returns its length without the terminator; when size is too small,
// copies nothing and returns the size needed, terminator included; 0 with the last error set when
// there is nothing of that name. The folders on the way are given back as they were given.
DWORD GetLongPathNameA(LPCSTR fileName, LPSTR out, DWORD size);
DWORD GetLastError();
void SetLastError(DWORD error);

namespace testing {

// Makes the nth file call from now (1 = the next one) fail as if the system had answered
// errnoValue; with everyCallAfter, that call and every later one fail. A call that fails this way
// does not reach the system, except that CloseHandle still releases the handle. File calls are
// CreateFileA, ReadFile, WriteFile, SetFilePointer, CloseHandle, DeleteFileA, MoveFileExA and
// GetFileAttributesA.
void FailFileCall(unsigned n, int errnoValue, bool everyCallAfter = false);
// Ends any failure set up by FailFileCall and restarts the call count.
void ClearFileFailures();
// File calls made since the last FailFileCall or ClearFileFailures.
unsigned FileCallCount();
// The name of the call the seam failed last ("ReadFile", ...), or null when none has failed since
// the last FailFileCall or ClearFileFailures.
const char* FailedCall();
// Handles currently open.
int OpenFileCount();

} // namespace testing
} // namespace win32
