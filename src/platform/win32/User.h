#pragma once

// The user-interface calls under their Win32 names: system timers, the message box, cursors and
// system metrics. They need the Qt application (made by the kit's application object) and run on
// the user-interface thread only.
//
// A timer (SetTimer) is a Qt timer. It has no effect of its own beyond waking the event loop's
// wait, unless a timer routine is given, which is then called with the timer's identifier. With a
// null window every call makes a new timer and returns a new identifier (never 0, never reused);
// with a window the caller's identifier names the timer and a second call with it restarts it.
//
// MessageBox shows a real modal Qt message box and runs Qt's own nested loop until the user closes
// it, so nothing of the kit's loop runs meanwhile. Given an owner (a top-level window's handle,
// ZafWindow::WindowHandle), the box is transient for that window and opens over it; a handle that
// names no window counts as none. The box is never narrower than its caption needs, so that a
// window manager's title bar shows the caption whole. MessageBoxDetail adds a further text below
// the message (what failed and why). Tests replace both through win32::testing.
//
// SetCursor(LoadCursor(nullptr, IDC_ARROW)) gives the widgets their own cursors back; any other
// cursor overrides them until the next SetCursor; a null cursor hides it.

#include "platform/win32/Types.h"

#include <functional>

namespace win32 {

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// MessageBox flags and results.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Standard cursors, as LoadCursor names them.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32512));
inline const LPCSTR IDC_IBEAM = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32513));
inline const LPCSTR IDC_WAIT = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32514));
inline const LPCSTR IDC_CROSS = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32515));
inline const LPCSTR IDC_SIZEALL = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32646));
inline const LPCSTR IDC_NO = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32648));
inline const LPCSTR IDC_HAND = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32649));

// GetSystemMetrics indices.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;

// The timer's identifier; 0 when no timer can be made (no Qt application, or a window with
// identifier 0).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC routine);
BOOL KillTimer(HWND window, UINT_PTR id);

// The id of the button pressed (IDOK, ...); 0 when no box can be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// The same with a further text (detail may be null or empty: none).
int MessageBoxDetail(HWND owner, LPCSTR text, LPCSTR detail, LPCSTR caption, UINT type);
// The least width of a box with this caption: the caption's width in the title bar's font, with
// room for the window manager's buttons on either side of it.
int MessageBoxMinWidth(LPCSTR caption);

// Standard cursors only: module must be null and name one of the IDC_ values; null otherwise.
HCURSOR LoadCursor(HINSTANCE module, LPCSTR name);
// Returns the cursor set before (the arrow at start).
HCURSOR SetCursor(HCURSOR cursor);

// Screen size from the primary screen (0 without one); scroll-bar sizes 16, at any time (the
// kit's scrolled windows should make their bars that thick); 0 for other indices.
int GetSystemMetrics(int index);

namespace testing {

// With a hook set, MessageBox calls it instead of showing a box and returns its answer. An empty
// function gives the real box back.
using MessageBoxHook = std::function<int(const char* text, const char* caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);
// While a hook runs: the further text of the box it stands in for ("" for none) and its owner.
const char* MessageBoxDetailText();
HWND MessageBoxOwner();
// The number of live timers (SetTimer minus KillTimer).
int LiveTimerCount();

} // namespace testing
} // namespace win32
