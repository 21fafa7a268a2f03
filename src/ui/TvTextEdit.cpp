#include "ui/TvTextEdit.h"

TvTextEdit::TvTextEdit(int32_t left, int32_t top, int32_t width, int32_t height, int32_t changeCode)
    : ZafText(left, top, width, height), mChangeCode(changeCode) {}

TvTextEdit::~TvTextEdit() = default;

bool TvTextEdit::SetChanged(bool changed) {
    if (changed && mChangeCode != 0)
        Send(mChangeCode, nullptr);
    return ZafText::SetChanged(changed);
}

void TvTextEdit::BeginEditing() {
    SetFocus(true);
    SetSelected(true);
    SetChanged(false);
}
