#pragma once

// The kit's text label: a QLabel peer at (left, top), width given, the kit's one-line height.
// The label never becomes current. Its text is kept by the kit and shown by the peer.
//
// SetLabelFor makes the label the one of a control (a field beside it): assistive technology then
// reads the label's text, without a closing colon, as the control's name, and finds the label
// through the control's label relation.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>

// Prompt options (SetOptions).
constexpr uint32_t ZafPromptFrame = 1;      // a sunken frame around the text
constexpr uint32_t ZafPromptAlignRight = 2; // the text is right-aligned

class ZafPrompt : public ZafWindowObject {
public:
    ZafPrompt(int32_t left, int32_t top, int32_t width, const char* text = nullptr);
    ~ZafPrompt() override;

    ZafError SetText(const char* text) override;
    uint32_t Options() const { return mOptions; }
    void SetOptions(uint32_t options);
    // control may be null (the label labels nothing); it must outlive the link or be unlinked.
    void SetLabelFor(ZafWindowObject* control);

private:
    uint32_t mOptions = 0;
};
