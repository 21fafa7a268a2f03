#pragma once

// One constraint of a geometry manager: keeps an edge of an object at a fixed distance from the
// same edge of its window's client area. Right (2): the object's right edge stays at window width
// minus offset; bottom (3): its bottom edge at window height minus offset. Left (0) and top (1)
// keep the left or top edge at offset. Without stretch the object moves and keeps its size; with
// stretch only the attached edge moves.
//
// The attachment does not own its object; the geometry manager owns the attachment.

#include "platform/kit/ZafEvent.h"

#include <cstdint>

class ZafWindowObject;

constexpr int32_t ZafAttachLeft = 0;
constexpr int32_t ZafAttachTop = 1;
constexpr int32_t ZafAttachRight = 2;
constexpr int32_t ZafAttachBottom = 3;

class ZafAttachment {
public:
    ZafAttachment(ZafWindowObject* object, int32_t type, int32_t offset);

    ZafWindowObject* Object() const { return mObject; }
    int32_t Type() const { return mType; }
    int32_t Offset() const { return mOffset; }
    bool Stretch() const { return mStretch; }
    void SetStretch(bool stretch) { mStretch = stretch; }

    // The object's region once this attachment is applied in a client area width x height.
    ZafRegionStruct Apply(const ZafRegionStruct& region, int32_t width, int32_t height) const;

private:
    friend class ZafGeometryManager;
    ZafWindowObject* mObject;
    int32_t mType;
    int32_t mOffset;
    bool mStretch = false;
};
