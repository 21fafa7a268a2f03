/*
 * Wraps a Qt line edit whose content is the field's only lasting text: SetText writes it, Text
 * copies it out, and Event runs cut, copy and paste on it, leaving other events to the base class.
 */
#include "platform/kit/ZafString.h"

#include <QLineEdit>

namespace {
QLineEdit* Edit(QWidget* peer) {
    return static_cast<QLineEdit*>(peer);
}
} // namespace

ZafString::ZafString(int32_t left, int32_t top, int32_t width, const char* text)
    : ZafWindowObject(left, top, width, ZafLineHeight, new QLineEdit) {
    SetNoncurrent(false);
    Peer()->setFocusPolicy(Qt::StrongFocus);
    if (text != nullptr) {
        SetText(text);
    }
}

ZafString::~ZafString() = default;

const char* ZafString::Text() {
    // The returned pointer is into mText, which the next call overwrites; callers that keep the
    // text must copy it.
    mText = Edit(Peer())->text().toStdString();
    return mText.c_str();
}

ZafError ZafString::SetText(const char* text) {
    Edit(Peer())->setText(QString::fromUtf8(text != nullptr ? text : ""));
    return ZafErrorNone;
}

// A one-line field edits its line; Up, Down and the page keys mean nothing to it.
bool ZafString::KeepsKey(int32_t key, uint32_t modifiers) const {
    return EditsLine(key, modifiers);
}

ZafEventType ZafString::Event(const ZafEventStruct& event) {
    // Matches the event's own type, without LogicalEvent's mapping.
    switch (event.type) {
    case ZafEvCut:
        Edit(Peer())->cut();
        return event.type;
    case ZafEvCopy:
        Edit(Peer())->copy();
        return event.type;
    case ZafEvPaste:
        Edit(Peer())->paste();
        return event.type;
    default:
        return ZafWindowObject::Event(event);
    }
}
