/*
 * Answers from getenv and reports a missing variable through the calling thread's last error.
 */
#include "platform/win32/Environment.h"

#include "platform/win32/Files.h"

#include <cstdlib>
#include <cstring>

namespace win32 {

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::size_t length = std::strlen(value);
    // A value of length 3 needs size 4; size 3 returns 4.
    if (buffer == nullptr || length >= size) {
        return static_cast<DWORD>(length + 1);
    }
    std::memcpy(buffer, value, length + 1);
    // An empty value also returns 0 here, but leaves the last error untouched.
    return static_cast<DWORD>(length);
}

} // namespace win32
