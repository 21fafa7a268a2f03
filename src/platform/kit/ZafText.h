#pragma once
// The kit's text window: a multi-line text pane.
//
// The text lives in the peer; Text reads it back, SetText replaces it (and makes it the text the
// pane holds, so it is no change). The pane marks itself changed when it loses the focus and its
// text then differs from the text it held before: SetChanged(true) is called from the handling of
// ZafEvFocusLost, once per visit with an edit, never per key stroke.
//
// Cut, copy and paste (ZafEvCut, ZafEvCopy, ZafEvPaste, whether keys or events sent to the pane)
// are carried out on the peer; paste inserts the clipboard's text in place of the selection, and
// does nothing when the clipboard holds no text.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <string>

class QPlainTextEdit;

class ZafText : public ZafWindowObject {
public:
    ZafText(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafText() override;

    const char* Text() override;
    ZafError SetText(const char* text) override;
    // A text to read, not to edit (a help text): the keys move through it but change nothing, and
    // it is set in the system's fixed-pitch font without wrapping, so that columns of blanks line
    // up.
    void SetReadOnly(bool readOnly);
    ZafEventType Event(const ZafEventStruct& event) override;
    bool KeepsKey(int32_t key, uint32_t modifiers) const override;

private:
    QPlainTextEdit* Edit() const;

    std::string mHeld; // the text as it was when the pane last took or was given it
    std::string mRead;
};
