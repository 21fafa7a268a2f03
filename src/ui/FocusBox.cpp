/*
 * Paints an unfilled black frame measured from its current region at each draw, so whoever places
 * it only has to change the region and redisplay it.
 */
#include "ui/FocusBox.h"

#include "platform/kit/ZafDisplay.h"

FocusBox::FocusBox() : ZafWindowObject(0, 0, 0, 0) {
    SetMouseTransparent(true);
}

FocusBox::~FocusBox() = default;

ZafEventType FocusBox::Draw(const ZafEventStruct&, ZafEventType ccode) {
    if (BeginDraw()) {
        ZafDisplay* display = Display();
        display->SetForeground(ZafColorBlack);
        const int32_t w = Region().Width();
        const int32_t h = Region().Height();
        display->Rectangle(2, 2, w - 2, h - 2, 2, false);
        EndDraw();
    }
    return ccode;
}
