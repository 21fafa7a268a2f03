#pragma once

// Work off the user-interface thread, under Win32's names: one worker thread that runs the items
// queued for it one after the other, and calls queued to the user-interface thread.
//
// QueueUserWorkItem runs work(context) on the worker, after the items queued before it. Unlike
// Win32's pool there is one worker, so items never run at the same time; they share nothing with
// the user-interface thread but what their context hands over (the caller's own locking). The
// worker is made at the first item and ends at exit, after the item it is running.
//
// QueueUserAPC runs apc(data) on the user-interface thread, from its event loop (the loop's wait
// ends for it, as for any event), in the order queued, from any thread. The user-interface thread
// is the only one that takes such calls here: thread must be the value GetCurrentThread gave on
// it. These calls need the Qt application.

#include "platform/win32/Types.h"

namespace win32 {

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID context);
using PAPCFUNC = void (*)(ULONG_PTR data);

constexpr ULONG WT_EXECUTELONGFUNCTION = 0x10;

// False when the worker cannot be had (no memory, no thread).
BOOL QueueUserWorkItem(LPTHREAD_START_ROUTINE work, LPVOID context, ULONG flags);
// A value that stands for the calling thread, as on Win32.
HANDLE GetCurrentThread();
// 0 when thread is not the user-interface thread's value or there is no application.
DWORD QueueUserAPC(PAPCFUNC apc, HANDLE thread, ULONG_PTR data);

} // namespace win32
