/*
 * Asks for a frame number and passes it on through the go callback. A text that fails the check
 * stays in the field while a message goes to the idNote label, so the user can correct it. A good
 * number closes the dialog before the callback runs.
 */
#include "app/GoToDialog.h"

#include "platform/kit/ZafPrompt.h"
#include "ui/EditField.h"
#include "util/CUtilStr.h"

#include <utility>

GoToDialog::GoToDialog(TvWindowBase* owner, int32_t current, std::function<void(int32_t)> go,
                       std::function<void()> gone)
    : TvDialogWindow(260, 80, "Go to frame", owner), mGo(std::move(go)), mGone(std::move(gone)) {
    ZafPrompt* label = AddLabel(5, 5, 60, "Frame:", 0, 0, 0);
    label->SetLabelFor(AddEditField(70, 5, 90, idFrame, 0));
    AddButton(170, 5, 80, 20, "Go", cmdGo, 0, true);
    AddButton(170, 30, 80, 20, "Cancel", cmdCancel, 0, false);
    // Without text until HandleMessage writes a refusal into it.
    AddLabel(5, 55, 250, nullptr, idNote, 0, 0);
    if (current >= 0) {
        CUtilStr text;
        text.AppendNum(current);
        SetFieldText(idFrame, text.GetCStr());
    }
    OpenWindow();
    GetControl(idFrame)->SetFocus(true);
}

GoToDialog::~GoToDialog() {
    if (mGone)
        mGone();
}

bool GoToDialog::HandleMessage(int32_t code, void* data) {
    switch (code) {
    case cmdEnter:
    case cmdGo: {
        CUtilStr text;
        GetFieldText(idFrame, text);
        bool digits = text.Length() > 0;
        // Characters count from 1. An empty text has already failed, and -5 fails at its minus
        // sign, so GetValue is asked about digits only.
        for (uint32_t i = 1; i <= text.Length(); ++i)
            digits = digits && IsDigit(text.GetChar(i));
        int32_t frame = 0;
        if (!digits || !text.GetValue(1, &frame)) {
            CUtilStr note("'");
            note.Append(&text);
            note.Append("' is not a frame number");
            SetFieldText(idNote, note.GetCStr());
            return true;
        }
        // The window may do anything with the number; the dialog is closed first, so that
        // nothing of it is touched after.
        const std::function<void(int32_t)> go = mGo;
        // From here on mGo may be gone with the dialog, so the call below uses the copy.
        CloseWindow();
        go(frame);
        return true;
    }
    case cmdCancel:
        CloseWindow();
        return true;
    default:
        return TvWindowBase::HandleMessage(code, data);
    }
}
