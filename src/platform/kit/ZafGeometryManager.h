#pragma once

// The kit's geometry manager: a window child with no peer that holds attachments and applies them
// whenever its window's size changes (the window's usual handling of ZafEvSize). It owns its
// attachments; attachments of an object that leaves the window are dropped.

#include "platform/kit/ZafAttachment.h"
#include "platform/kit/ZafWindowObject.h"

#include <memory>
#include <vector>

class ZafGeometryManager : public ZafWindowObject {
public:
    ZafGeometryManager();
    ~ZafGeometryManager() override;

    // Takes ownership.
    void Add(ZafAttachment* attachment);
    int32_t AttachmentCount() const { return static_cast<int32_t>(mAttachments.size()); }
    // Moves every attached object of the parent window to its place for the window's size.
    void Recompute();
    // Drops the attachments of object.
    void Forget(const ZafWindowObject* object);

private:
    std::vector<std::unique_ptr<ZafAttachment>> mAttachments;
};
