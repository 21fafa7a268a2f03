#pragma once

// The kit's text label: a QLabel peer at (left, top), width given, the kit's one-line height.
// The label never becomes current. Its text is kept by the kit and shown by the peer.
//
// SetLabelFor makes the label the one of a control (a field beside it): assistive technology then
// reads the label's text, without a closing colon, as the control's name, and finds the label
// through the control's label relation.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <string>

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
    // How wide text is in pixels in the label's font, as the label draws it.
    int32_t TextWidth(const char* text) const;
    // The label as a status bar to assistive technology: its name is the text last announced
    // (AnnounceText; its shown text until then), and the accessible name set on it is its
    // description. A label with an accessible name tells no one of each new text it shows, so a
    // status line that changes with every frame of a play says only what the program announces,
    // as often as it chooses. Set it before the window opens.
    void SetStatusBar();
    bool IsStatusBar() const { return mStatusBar; }
    // Makes spoken the status bar's name and tells a listening screen reader it changed.
    void AnnounceText(const char* spoken);
    // The name assistive technology reads now.
    std::string SpokenText() const;

private:
    uint32_t mOptions = 0;
    bool mStatusBar = false;
};
