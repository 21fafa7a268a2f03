#pragma once

#include "ui/Commands.h"
#include "ui/TvDialogWindow.h"

#include <cstdint>
#include <functional>

// "Go to frame": a small dialog with a field for a frame number and the buttons "Go" and
// "Cancel". Go (or Enter in the field) hands the number to the window through go, and closes the
// dialog; a text that is no whole number says so in the dialog's label and keeps it open. The
// dialog is the window manager's once opened; gone says when it is destroyed, so that its owner
// can forget it.
class GoToDialog : public TvDialogWindow {
public:
    static constexpr int32_t idFrame = FourCC("frme");
    static constexpr int32_t idNote = FourCC("note");
    static constexpr int32_t cmdGo = FourCC("GoTo");
    static constexpr int32_t cmdCancel = FourCC("Cncl");

    GoToDialog(TvWindowBase* owner, int32_t current, std::function<void(int32_t)> go,
               std::function<void()> gone);
    ~GoToDialog() override;
    bool HandleMessage(int32_t code, void* data) override;

private:
    std::function<void(int32_t)> mGo;
    std::function<void()> mGone;
};
