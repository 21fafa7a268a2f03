#pragma once

// The one way user-visible failures are shown: a modal warning box captioned "Tolvane Message"
// with an OK button, brought to the foreground. It returns once the user has closed it; the kit's
// loop (and with it every timer thread) stands still meanwhile. Given a window, the box belongs to
// it (it opens over it); given a further text (what failed and why), the box shows it below the
// message.

#include "util/CUtilStr.h"

class ZafWindow;

void ShowWarning(const CUtilStr& message);
void ShowWarning(const char* message);
void ShowWarning(const char* message, const CUtilStr& detail, const ZafWindow* owner);
