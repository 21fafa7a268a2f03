/*
 * Paints one line from its own origin to an end point given in the pane's own coordinates, so
 * moving the pane moves the line with it.
 */
#include "ui/LinePane.h"

#include "platform/kit/ZafDisplay.h"

LinePane::LinePane(const ZafRegionStruct& region, int32_t endX, int32_t endY)
    : ZafWindowObject(region.left, region.top, region.Width(), region.Height()), mEndX(endX),
      mEndY(endY) {
    SetCoordinateType(ZafCoordPixels);
}

LinePane::~LinePane() = default;

ZafEventType LinePane::Draw(const ZafEventStruct&, ZafEventType ccode) {
    if (BeginDraw()) {
        Display()->SetForeground(ZafColorDarkGray);
        Display()->Line(0, 0, mEndX, mEndY, -1);
        EndDraw();
    }
    return ccode;
}
