#pragma once

// The kit's push button: a QPushButton peer that Tab and Shift+Tab reach and that shows its focus;
// a click leaves the focus where it was (the peer takes the focus from the keyboard only). It may
// be current, so the keys go to it while it has the focus: Space presses it (as the peer does it,
// down at the press, up and pressed at the release) and so does Enter, keypad Enter included.
//
// When the user presses it and send-when-selected is on, the kit queues an event whose type is
// the button's value, aimed at the button; its window's handler receives it first (ZafWindow).
// Select does the same from the program. A disabled button sends nothing.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>

class ZafButton : public ZafWindowObject {
public:
    ZafButton(int32_t left, int32_t top, int32_t width, int32_t height, const char* text);
    ~ZafButton() override;

    ZafEventType Value() const { return mValue; }
    void SetValue(ZafEventType value) { mValue = value; }
    bool SendWhenSelected() const { return mSendWhenSelected; }
    void SetSendWhenSelected(bool send) { mSendWhenSelected = send; }
    // The default option: the button looks like the window's default button.
    bool IsDefault() const { return mDefault; }
    void SetDefault(bool isDefault);
    // What a press does: queues the value when send-when-selected is on and the button enabled.
    void Select();

    ZafError SetText(const char* text) override;
    void SetNoncurrent(bool noncurrent) override;
    ZafEventType Event(const ZafEventStruct& event) override;
    bool KeepsKey(int32_t key, uint32_t modifiers) const override;

private:
    ZafEventType mValue = 0;
    bool mSendWhenSelected = false;
    bool mDefault = false;
};
