#pragma once

// The framework's one-line text field: the kit's string field, 21 pixels high, in pixel
// coordinates, with text and number accessors in CUtilStr terms. While it has the focus it
// enables cut, copy and paste; other commands are answered by the enablers above it.
//
// Every way of setting the text from the program (SetText, SetNumber, the window base's
// SetFieldText) goes through the kit's set-text operation, which subclasses may override.

#include "platform/kit/ZafString.h"
#include "ui/MenuItemEnabler.h"
#include "util/CUtilStr.h"

#include <cstdint>

class EditField : public ZafString, public MenuItemEnabler {
public:
    EditField(int32_t left, int32_t top, int32_t width);
    ~EditField() override;

    using ZafString::SetText;

    // Nothing when out is null.
    virtual void GetText(CUtilStr* out);
    virtual int32_t GetNumber();
    virtual void SetNumber(int32_t value);
    // Nothing when text is null.
    virtual void SetText(CUtilStr* text);
    // Gives the field the focus afresh when its window is the current window.
    virtual void Activate();

    ZafEventType NotifyFocus(ZafWindowObject* focusObject, bool setFocus) override;
    bool IsItemEnabled(int32_t code, bool* checkMark) override;
    ZafWindowObject* GetEnablerParent() override;
};
