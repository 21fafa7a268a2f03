#pragma once

// The three things the window base asks of its menu bar, kept apart so that the window base does
// not depend on the menu classes' header.

#include <cstdint>

class MenuItemEnabler;
class TvMenuBar;
class ZafWindowObject;

int32_t MenuBarShortcut(TvMenuBar* menuBar, int32_t character);
void MenuBarUpdate(TvMenuBar* menuBar, MenuItemEnabler* enabler);
ZafWindowObject* MenuBarObject(TvMenuBar* menuBar);
