/*
 * Forwards to the menu bar; the full class included here lets MenuBarObject convert the pointer
 * upwards.
 */
#include "ui/TvWindowBase_menu.h"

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
