#pragma once

// The frame that the window base puts around the focused control: a drawn kit object that paints
// a 2-pixel black frame from (2, 2) to (width - 2, height - 2) of its own region. Given the
// control's region widened by 3, the frame runs 1 to 2 pixels outside the control. Clicks pass
// through it to what lies below.

#include "platform/kit/ZafWindowObject.h"

class FocusBox : public ZafWindowObject {
public:
    FocusBox();
    ~FocusBox() override;

    ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode) override;
};
