/*
 * Lets the user type a sample window as one of two pairs, and passes it to the movie window. Fill
 * writes the four fields and remembers their texts; Apply compares the fields with those texts to
 * choose a pair, checks it, sets it and calls Fill again. The movie pointer is used without a null
 * check, so it must stay valid while the dialog is in use.
 */
#include "app/WindowLevelDialog.h"

#include "app/MovieWin.h"
#include "platform/kit/ZafPrompt.h"
#include "ui/Commands.h"
#include "ui/EditField.h"

namespace {

// This order is shared by the labels, Fill's values, mFilled and the indexes Apply tests.
constexpr uint32_t fieldIds[4] = {WindowLevelDialog::idLow, WindowLevelDialog::idHigh,
                                  WindowLevelDialog::idLevel, WindowLevelDialog::idWidth};

} // namespace

WindowLevelDialog* WindowLevelDialog::sOpen = nullptr;

WindowLevelDialog::WindowLevelDialog(MovieWin* movie)
    : TvDialogWindow(250, 105, "Window", movie), mMovie(movie) {
    const char* labels[4] = {"Low:", "High:", "Level:", "Width:"};
    for (int i = 0; i < 4; ++i) {
        const int32_t left = (i % 2) * 120 + 5;
        const int32_t top = (i / 2) * 25;
        ZafPrompt* label = AddLabel(left, top, 45, labels[i], 0, 0, 0);
        label->SetLabelFor(AddEditField(left + 50, top, 60, fieldIds[i], 0));
    }
    mComplaint = AddLabel(5, 50, 240, nullptr, 0, 0, 0);
    mComplaint->SetAccessibleName("Window dialog status");
    AddButton(110, 75, 60, 20, "Apply", cmdApply, 0, true);
    AddButton(180, 75, 60, 20, "Close", cmdClose, 0, false);
    BindKey(ZafKeyEscape, 0, cmdClose);
    sOpen = this;
    // Fill needs the fields to exist already, so it comes last.
    Fill();
}

WindowLevelDialog::~WindowLevelDialog() {
    // A dialog that is no longer the registered one must not clear another's entry.
    if (sOpen == this)
        sOpen = nullptr;
}

void WindowLevelDialog::Fill() {
    const SampleWindow window = mMovie->ShownWindow();
    const WindowLevel level = LevelOfWindow(window);
    const uint32_t values[4] = {window.low, window.high, level.level, level.width};
    for (int i = 0; i < 4; ++i) {
        mFilled[i].Wipe();
        mFilled[i].AppendNum(static_cast<int32_t>(values[i]));
        SetFieldText(fieldIds[i], mFilled[i].GetCStr());
    }
}

const char* WindowLevelDialog::Complaint() const {
    return mComplaint->Text();
}

// Takes digits only, so signs and spaces fail; *value is written only on success.
bool WindowLevelDialog::ReadField(uint32_t id, uint32_t* value) {
    CUtilStr text;
    GetFieldText(id, text);
    const char* p = text.GetCStr();
    if (p == nullptr || *p == '\0')
        return false;
    uint32_t v = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + static_cast<uint32_t>(*p - '0');
        // Checking after each digit keeps v at 65535 or less, so the next step cannot overflow.
        if (v > 0xFFFF)
            return false;
    }
    *value = v;
    return true;
}

void WindowLevelDialog::Apply() {
    bool changed[4] = {};
    for (int i = 0; i < 4; ++i) {
        CUtilStr text;
        GetFieldText(fieldIds[i], text);
        changed[i] = text.Compare(&mFilled[i], true) != 0;
    }
    // With no field changed, Low and High are taken. Both fields of the chosen pair are read, even
    // if just one was edited.
    const bool byLevel = changed[2] || changed[3];
    uint32_t a = 0;
    uint32_t b = 0;
    const uint32_t first = byLevel ? idLevel : idLow;
    const uint32_t second = byLevel ? idWidth : idHigh;
    if (!ReadField(first, &a) || !ReadField(second, &b)) {
        mComplaint->SetText("a whole number from 0 to 65535, please");
        return;
    }
    SampleWindow window{a, b};
    if (byLevel) {
        window = WindowOfLevel({a, b}, mMovie->WindowMaximum());
    } else if (window.high <= window.low) {
        mComplaint->SetText("High must be above Low");
        return;
    }
    mComplaint->SetText("");
    mMovie->SetWindow(window);
    // Refilling makes the texts now shown the new baseline. The failing paths return before this,
    // so the user's edits still count as changes at the next Apply.
    Fill();
}

bool WindowLevelDialog::HandleMessage(int32_t code, void* data) {
    if (code == cmdApply) {
        Apply();
        return true;
    }
    if (code == cmdClose) {
        // Gone once this returns: nothing of it is touched after.
        CloseWindow();
        return true;
    }
    return TvDialogWindow::HandleMessage(code, data);
}
