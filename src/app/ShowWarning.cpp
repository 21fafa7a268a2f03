/*
 * Shows all three kinds of call as a win32 message box with one caption and one set of flags; the
 * plain-text overload wraps its argument in a CUtilStr and forwards it.
 */
#include "app/ShowWarning.h"

#include "platform/kit/ZafWindow.h"
#include "platform/win32/User.h"

namespace {

constexpr win32::UINT kType = win32::MB_OK | win32::MB_ICONWARNING | win32::MB_SETFOREGROUND;

} // namespace

void ShowWarning(const CUtilStr& message) {
    win32::MessageBox(nullptr, message.GetCStr(), "Tolvane Message", kType);
}

void ShowWarning(const char* message) {
    const CUtilStr text(message);
    ShowWarning(text);
}

void ShowWarning(const char* message, const CUtilStr& detail, const ZafWindow* owner) {
    // A null owner is accepted and gives a box without an owner window.
    win32::MessageBoxDetail(owner != nullptr ? owner->WindowHandle() : nullptr, message,
                            detail.GetCStr(), "Tolvane Message", kType);
}
