/*
 * Works out the region that one attached edge dictates, on a copy, leaving it to the caller to use
 * the result.
 */
#include "platform/kit/ZafAttachment.h"

ZafAttachment::ZafAttachment(ZafWindowObject* object, int32_t type, int32_t offset)
    : mObject(object), mType(type), mOffset(offset) {}

ZafRegionStruct ZafAttachment::Apply(const ZafRegionStruct& region, int32_t width,
                                     int32_t height) const {
    ZafRegionStruct r = region;
    int32_t* edge = nullptr; // the attached edge
    int32_t* other = nullptr;
    int32_t place = 0;
    switch (mType) {
    case ZafAttachLeft:
        edge = &r.left;
        other = &r.right;
        place = mOffset;
        break;
    case ZafAttachTop:
        edge = &r.top;
        other = &r.bottom;
        place = mOffset;
        break;
    case ZafAttachRight:
        edge = &r.right;
        other = &r.left;
        place = width - mOffset;
        break;
    case ZafAttachBottom:
        edge = &r.bottom;
        other = &r.top;
        place = height - mOffset;
        break;
    default:
        // An unknown type leaves the region unchanged and returns before the null edge pointers
        // would be dereferenced.
        return r;
    }
    // Taken before the edge is overwritten. Right attachment, offset 10, width 200: place is 190,
    // so a region from 100 to 150 shifts by 40 to 140 to 190, or becomes 100 to 190 with stretch.
    const int32_t shift = place - *edge;
    *edge = place;
    if (!mStretch) {
        *other += shift;
    }
    return r;
}
