#pragma once
// A dialog window: the kit's dialog window with the framework's window base, so that a dialog has
// controls by identifier, command translation and dispatch, menu enabling and the focus box as a
// main window has. Its event handling is the main window's without the size limits and the focus
// box refresh; the dialog end events pass to the plain window handling like any other event.
//
// Built invisible and not yet taking commands; fill it with the window base's Add operations and
// open it with OpenWindow. cmdClose that nobody takes closes it (and destroys it).

#include "platform/kit/ZafDialogWindow.h"
#include "ui/TvWindowBase.h"

class TvDialogWindow : public ZafDialogWindow, public TvWindowBase {
public:
    // title may be null (no decorations); owner may be null.
    TvDialogWindow(int32_t width, int32_t height, const char* title, TvWindowBase* owner);
    ~TvDialogWindow() override;

    ZafEventType Event(const ZafEventStruct& event) override;
};
