#pragma once

// The process environment under its Win32 name.

#include "platform/win32/Types.h"

namespace win32 {

constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;

// Copies the value of the variable `name` with its terminator into buffer and returns its length
// without the terminator; when buffer (size bytes) is too small, copies nothing and returns the
// size needed, terminator included; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

} // namespace win32
