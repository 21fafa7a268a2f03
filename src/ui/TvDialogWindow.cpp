#include "ui/TvDialogWindow.h"

#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"

TvDialogWindow::TvDialogWindow(int32_t width, int32_t height, const char* title,
                               TvWindowBase* owner)
    : ZafDialogWindow(0, 0, width, height), TvWindowBase(this, title, owner) {}

TvDialogWindow::~TvDialogWindow() = default;

ZafEventType TvDialogWindow::Event(const ZafEventStruct& event) {
    const ZafEventType code = LogicalEvent(event);
    const int32_t command = TranslateEvent(event);
    // A handler may close the window; then nothing of it may be touched.
    ZafWindowManager* windows = ZafWindowManager::Instance();
    const bool managed = windows->Contains(this);
    if (DispatchCommand(command) || (managed && !windows->Contains(this)))
        return code;
    if (code == cmdClose) {
        // The window is gone once this returns; nothing of it may be touched.
        CloseWindow();
        return code;
    }
    // Past the dialog layer, which would hand the end events back unchanged.
    return ZafWindow::Event(event); // NOLINT(bugprone-parent-virtual-call)
}
