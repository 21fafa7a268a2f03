#include "ui/TvWindowBase_menu.h"

#if __has_include("ui/TvMenuBar.h")
#include "ui/TvMenuBar.h"

int32_t MenuBarShortcut(TvMenuBar* menuBar, int32_t character) {
    return menuBar->FindShortcut(character);
}

void MenuBarUpdate(TvMenuBar* menuBar, MenuItemEnabler* enabler) {
    menuBar->UpdateMenuItems(enabler);
}

ZafWindowObject* MenuBarObject(TvMenuBar* menuBar) {
    return menuBar;
}

#else
// Without the menu classes no TvMenuBar can exist, so no window base holds one.
int32_t MenuBarShortcut(TvMenuBar*, int32_t) {
    return 0;
}
void MenuBarUpdate(TvMenuBar*, MenuItemEnabler*) {}
ZafWindowObject* MenuBarObject(TvMenuBar*) {
    return nullptr;
}
#endif
