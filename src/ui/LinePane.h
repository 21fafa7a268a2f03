#pragma once

// Draws one dark gray line, the thinnest the display has, from its own top-left corner to
// (mEndX, mEndY), end point included.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>

class LinePane : public ZafWindowObject {
public:
    LinePane(const ZafRegionStruct& region, int32_t endX, int32_t endY);
    ~LinePane() override;

    ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode) override;

    int32_t mEndX;
    int32_t mEndY;
};
