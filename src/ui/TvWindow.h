#pragma once

// The framework's main window: the kit window joined with a window base.
//
// Its event handler translates each event into a command and dispatches it (TvWindowBase); what no
// object takes goes to the kit window's usual handling, except cmdClose, which closes the window.
// On a size change it keeps the window between its size limits and moves the focus box after the
// focused object. When the window gets the focus back, the object that last lost it gets it again.
//
// The window is built at (0, 0) with the given size and stays invisible until OpenWindow.

#include "platform/kit/ZafWindow.h"
#include "ui/TvWindowBase.h"

#include <cstdint>

class TvWindow : public ZafWindow, public TvWindowBase {
public:
    TvWindow(int32_t width, int32_t height, const char* title, TvWindowBase* owner);
    ~TvWindow() override;

    ZafEventType Event(const ZafEventStruct& event) override;
    void SetFocus(bool focus) override;
    ZafEventType NotifyFocus(ZafWindowObject* focusObject, bool setFocus) override;
};
