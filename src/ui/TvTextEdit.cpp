#include "ui/TvTextEdit.h"

TvTextEdit::TvTextEdit(int32_t left, int32_t top, int32_t width, int32_t height, int32_t changeCode)
    : ZafText(left, top, width, height), mChangeCode(changeCode) {}

TvTextEdit::~TvTextEdit() = default;

bool TvTextEdit::SetChanged(bool changed) {
    if (changed && mChangeCode != 0) {
        // A listener may close the window, and the editor with it: its flag is then nobody's.
        const Messager::Watch alive(this);
        Send(mChangeCode, nullptr);
        if (!alive.Alive())
            return changed;
    }
    return ZafText::SetChanged(changed);
}

void TvTextEdit::BeginEditing() {
    // Taking the focus makes the object that had it report its change, and a listener may close
    // the window then.
    const Messager::Watch alive(this);
    SetFocus(true);
    if (!alive.Alive())
        return;
    SetSelected(true);
    SetChanged(false);
}
