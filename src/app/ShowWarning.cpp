#include "app/ShowWarning.h"

#include "platform/win32/User.h"

void ShowWarning(const CUtilStr& message) {
    win32::MessageBox(nullptr, message.GetCStr(), "Tolvane Message",
                      win32::MB_OK | win32::MB_ICONWARNING | win32::MB_SETFOREGROUND);
}

void ShowWarning(const char* message) {
    const CUtilStr text(message);
    ShowWarning(text);
}
