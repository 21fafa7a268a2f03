#pragma once

// Change notifications on a folder, and waits on them, under their Win32 names, over Linux's
// inotify: the viewer learns that a frame was written from the file system, never by asking again
// and again.
//
// A change handle (FindFirstChangeNotificationA) is signalled once a change of the kinds asked for
// happened in the folder (not below it: watchSubtree must be FALSE) since the handle was made or
// last re-armed with FindNextChangeNotification; it stays signalled until then. WaitForSingleObject
// tells, waiting up to the time given.
//
// Unlike Win32, whose handle holds on to the folder it opened, a handle here follows its folder by
// the path it was given, so that a program watching where frames are written goes on when the
// folder is made again:
// - A folder that goes from its path (removed, moved away, or its path no longer names a folder)
//   signals the handle, which then watches the nearest folder on the path that exists for the
//   path's return; a folder moved away is watched no more, wherever it went.
// - When a folder is there at the path again (made anew, moved back, or made several levels deep
//   at once), the handle watches it and is signalled, since files may already be inside it.
// - A handle may be made for a path that does not exist yet (a part of it missing, or a file where
//   a folder is wanted on the way); it is first signalled when the folder appears. Only a path that
//   names something other than a folder is refused (267).
// - Nothing is signalled while the path is missing: changes beside it are not changes in it.
// - The path is looked up as given each time: a relative one from the current folder. A folder on
//   the way that is renamed is not noticed (only the folder itself is watched), until the folder
//   itself goes or the handle is re-made.
// - When no folder at all can be watched any more (too many watches), the handle is signalled and
//   watches nothing from then on.
//
// RegisterWaitForSingleObject runs a callback when a change handle becomes signalled. Unlike
// Win32, which calls it on a pool thread, the callback runs on the user-interface thread, from the
// event loop's wait (the handle's descriptor is watched by the Qt loop, so its readiness ends the
// wait like any event), once for each batch of changes that signals it, whether or not it was
// re-armed in between; timedOut is always FALSE (only INFINITE is taken). The callback may close
// the handle and unregister its wait. These calls need the Qt application and belong to the
// user-interface thread.
//
// Handles are checked like file handles: a closed one is refused (ERROR_INVALID_HANDLE), and no
// value is handed out twice.

#include "platform/win32/Types.h"

namespace win32 {

using BOOLEAN = BYTE;
using WAITORTIMERCALLBACK = void (*)(LPVOID context, BOOLEAN timedOut);

// Change filters.
constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x001; // created, deleted, renamed
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x008;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x010; // written, or closed after writing

// Waits.
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr ULONG WT_EXECUTEDEFAULT = 0;

constexpr DWORD ERROR_DIRECTORY = 267;

// INVALID_HANDLE_VALUE with the last error set when the path cannot be watched (empty: 3; names a
// file: 267; a folder on the way may not be searched: 5; too many watches: 4). A path that does not
// exist yet is watched for (above).
HANDLE FindFirstChangeNotificationA(LPCSTR pathName, BOOL watchSubtree, DWORD notifyFilter);
// Re-arms: the changes seen so far are forgotten and the handle is no longer signalled.
BOOL FindNextChangeNotification(HANDLE change);
// Closes the handle; a wait registered on it is unregistered.
BOOL FindCloseChangeNotification(HANDLE change);
// WAIT_OBJECT_0 when the handle is signalled (at once, or within ms), WAIT_TIMEOUT, or WAIT_FAILED
// for a handle that is not a change handle.
DWORD WaitForSingleObject(HANDLE object, DWORD ms);
// One wait for each change handle; *newWait names it for UnregisterWait. ms must be INFINITE.
BOOL RegisterWaitForSingleObject(HANDLE* newWait, HANDLE object, WAITORTIMERCALLBACK callback,
                                 LPVOID context, ULONG ms, ULONG flags);
BOOL UnregisterWait(HANDLE wait);

} // namespace win32
