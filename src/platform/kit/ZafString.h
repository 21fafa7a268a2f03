#pragma once

// The kit's one-line text field: a QLineEdit peer at (left, top), width given, the kit's one-line
// height. The text lives in the peer: Text reads it (UTF-8) and SetText replaces it. Key input
// reaches the peer through the kit's queue (PeerEvent, then the usual handling hands it on), so a
// window's handler sees every key before the field does. The usual handling also carries out the
// kit's cut, copy and paste events on the peer.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>

class ZafString : public ZafWindowObject {
public:
    // text may be null (an empty field).
    ZafString(int32_t left, int32_t top, int32_t width, const char* text = nullptr);
    ~ZafString() override;

    const char* Text() override;
    ZafError SetText(const char* text) override;
    ZafEventType Event(const ZafEventStruct& event) override;
    bool KeepsKey(int32_t key, uint32_t modifiers) const override;
};
