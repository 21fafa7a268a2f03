/*
 * Lets callers exchange text and numbers with the kit's string field. GetNumber and SetNumber go
 * through the virtual GetText and SetText, so overriding those changes the number calls too.
 */
#include "ui/EditField.h"

#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"
#include "ui/TvWindowBase.h"

EditField::EditField(int32_t left, int32_t top, int32_t width)
    : ZafString(left, top, width, nullptr) {
    SetCoordinateType(ZafCoordPixels);
    ZafRegionStruct region = Region();
    // The bottom edge is inclusive: top 10 gives bottom 30, which is 21 rows.
    region.bottom = region.top + 20;
    SetRegion(region);
}

EditField::~EditField() = default;

void EditField::GetText(CUtilStr* out) {
    if (out == nullptr) {
        return;
    }
    out->Wipe();
    out->Append(Text());
}

int32_t EditField::GetNumber() {
    CUtilStr text;
    GetText(&text);
    return text.GetValue(1);
}

void EditField::SetNumber(int32_t value) {
    CUtilStr text(value);
    SetText(&text);
}

void EditField::SetText(CUtilStr* text) {
    if (text != nullptr) {
        SetText(text->GetCStr());
    }
}

void EditField::Activate() {
    TvWindowBase* mine = FindWindowBase(this);
    ZafWindow* current = ZafWindowManager::Instance()->CurrentWindow();
    if (current == nullptr || mine != FindWindowBase(current)) {
        return;
    }
    // Dropping the focus first lets a field that already holds it gain it afresh.
    SetFocus(false);
    SetFocus(true);
}

ZafEventType EditField::NotifyFocus(ZafWindowObject* focusObject, bool setFocus) {
    const ZafEventType result = ZafString::NotifyFocus(focusObject, setFocus);
    if (setFocus) {
        RequestMenuUpdate();
    }
    return result;
}

bool EditField::IsItemEnabled(int32_t code, bool* checkMark) {
    if (code == cmdCut || code == cmdCopy || code == cmdPaste) {
        return true;
    }
    return MenuItemEnabler::IsItemEnabled(code, checkMark);
}

// The search must start above the field: starting at the field itself would find this same enabler
// again and recurse without end.
ZafWindowObject* EditField::GetEnablerParent() {
    return Parent();
}
