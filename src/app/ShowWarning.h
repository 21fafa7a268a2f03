#pragma once

// The one way user-visible failures are shown: a modal warning box captioned "Tolvane Message"
// with an OK button, brought to the foreground. It returns once the user has closed it; the kit's
// loop (and with it every timer thread) stands still meanwhile.

#include "util/CUtilStr.h"

void ShowWarning(const CUtilStr& message);
void ShowWarning(const char* message);
