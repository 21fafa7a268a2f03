#pragma once
// The kit's dialog window: a top-level window shown as a dialog. Its own handling returns the
// dialog end events (ZafEvDialogFirst to ZafEvDialogLast) as they come, so that the code running
// the dialog sees which one ended it; everything else is the plain window's handling.

#include "platform/kit/ZafWindow.h"

class ZafDialogWindow : public ZafWindow {
public:
    ZafDialogWindow(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafDialogWindow() override;

    ZafEventType Event(const ZafEventStruct& event) override;
};
