#include "platform/kit/ZafButton.h"

#include <QPushButton>

namespace {
QPushButton* Button(QWidget* peer) {
    return static_cast<QPushButton*>(peer);
}
} // namespace

ZafButton::ZafButton(int32_t left, int32_t top, int32_t width, int32_t height, const char* text)
    : ZafWindowObject(left, top, width, height, new QPushButton) {
    QPushButton* button = Button(Peer());
    button->setAutoDefault(false);
    SetNoncurrent(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Select(); });
    SetText(text);
}

ZafButton::~ZafButton() = default;

void ZafButton::SetNoncurrent(bool noncurrent) {
    ZafWindowObject::SetNoncurrent(noncurrent);
    // Tab focus only: the keyboard reaches the button, a click does not move the focus to it.
    Peer()->setFocusPolicy(noncurrent ? Qt::NoFocus : Qt::TabFocus);
}

// The keys that press the button, alone; with a modifier they are the window's.
bool ZafButton::KeepsKey(int32_t key, uint32_t modifiers) const {
    return (key == ' ' || key == ZafKeyEnter) &&
           (modifiers & (ZafModShift | ZafModCtrl | ZafModAlt)) == 0;
}

ZafEventType ZafButton::Event(const ZafEventStruct& event) {
    // Enter presses the focused button; the peer itself answers Enter only as a default button.
    if (event.type == ZafEvKey && event.key == ZafKeyEnter && event.target == this &&
        (event.modifiers & (ZafModCtrl | ZafModAlt)) == 0) {
        if ((event.modifiers & ZafModKeyPress) != 0) {
            Select();
        }
        return ZafEvSelect;
    }
    return ZafWindowObject::Event(event);
}

void ZafButton::SetDefault(bool isDefault) {
    mDefault = isDefault;
    Button(Peer())->setDefault(isDefault);
}

void ZafButton::Select() {
    if (mSendWhenSelected && !Disabled()) {
        Queue(ZafEventStruct(mValue, this));
    }
}

ZafError ZafButton::SetText(const char* text) {
    mText = text != nullptr ? text : "";
    Button(Peer())->setText(QString::fromUtf8(mText.c_str()));
    return ZafErrorNone;
}
