#pragma once
// A multi-line text editor that tells its listeners (Messager) when the kit marks its text as
// changed: mChangeCode is sent, with a null data pointer, when the user leaves the editor after
// changing its text, once per such visit and never per key stroke. BeginEditing takes the focus and
// clears the changed flag without a message.

#include "platform/kit/ZafText.h"
#include "ui/Messager.h"

#include <cstdint>

class TvTextEdit : public ZafText, public Messager {
public:
    // changeCode 0 sends nothing.
    TvTextEdit(int32_t left, int32_t top, int32_t width, int32_t height, int32_t changeCode);
    ~TvTextEdit() override;

    bool SetChanged(bool changed) override;
    virtual void BeginEditing();

protected:
    int32_t mChangeCode;
};
