/*
 * Supplies the default answers by climbing from GetEnablerParent. The first enabler met takes over
 * the question, and its own override or further climb decides, so a chain of enablers is walked by
 * recursion.
 */
#include "ui/MenuItemEnabler.h"

#include "platform/kit/ZafWindowObject.h"
#include "ui/TvWindowBase.h"

bool MenuItemEnabler::IsItemEnabled(int32_t code, bool* checkMark) {
    for (ZafWindowObject* object = GetEnablerParent(); object != nullptr;
         object = object->Parent()) {
        if (auto* enabler = dynamic_cast<MenuItemEnabler*>(object)) {
            return enabler->IsItemEnabled(code, checkMark);
        }
    }
    return false;
}

void MenuItemEnabler::RequestMenuUpdate() {
    if (TvWindowBase* base = FindWindowBase(GetEnablerParent())) {
        base->RequestMenuUpdate();
    }
}

ZafWindowObject* MenuItemEnabler::GetEnablerParent() {
    return nullptr;
}
