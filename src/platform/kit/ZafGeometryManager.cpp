/*
 * Runs through the attachments in the order they were added; each turns its object's region at
 * that moment and the window's size into a new region, so a later attachment of the same object
 * starts from where the earlier one left it.
 */
#include "platform/kit/ZafGeometryManager.h"

#include "platform/kit/ZafWindow.h"

#include <algorithm>

ZafGeometryManager::ZafGeometryManager() : ZafWindowObject(0, 0, 0, 0, nullptr) {
    SetNoncurrent(true);
}

ZafGeometryManager::~ZafGeometryManager() = default;

void ZafGeometryManager::Add(ZafAttachment* attachment) {
    if (attachment != nullptr) {
        mAttachments.emplace_back(attachment);
    }
}

void ZafGeometryManager::Recompute() {
    ZafWindow* window = ParentWindow();
    if (window == nullptr) {
        return;
    }
    const int32_t width = window->Region().Width();
    const int32_t height = window->Region().Height();
    for (const auto& a : mAttachments) {
        ZafWindowObject* object = a->Object();
        if (object == nullptr) {
            continue;
        }
        const ZafRegionStruct placed = a->Apply(object->Region(), width, height);
        // An object already in its place is not set again.
        if (!(placed == object->Region())) {
            object->SetRegion(placed);
        }
    }
}

void ZafGeometryManager::Forget(const ZafWindowObject* object) {
    // One object may have several attachments; all of them go.
    std::erase_if(mAttachments, [object](const auto& a) { return a->Object() == object; });
}
