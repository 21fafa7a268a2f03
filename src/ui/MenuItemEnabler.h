#pragma once

// Answers whether a command is enabled, so that a menu bar can grey out its items. The defaults
// ask upward: the nearest MenuItemEnabler among GetEnablerParent and its kit ancestors answers
// (false with none), and a menu-update request goes to the nearest window base above
// GetEnablerParent. It has no state and no destructor of its own.

#include <cstdint>

class ZafWindowObject;

class MenuItemEnabler {
public:
    // checkMark may be set to ask for a check mark beside the item; it is left alone otherwise.
    virtual bool IsItemEnabled(int32_t code, bool* checkMark);
    virtual void RequestMenuUpdate();
    // Where the upward search starts; none by default.
    virtual ZafWindowObject* GetEnablerParent();
};
