#include "platform/kit/ZafButton.h"

#include <QPushButton>

namespace {
QPushButton* Button(QWidget* peer) {
    return static_cast<QPushButton*>(peer);
}
} // namespace

ZafButton::ZafButton(int32_t left, int32_t top, int32_t width, int32_t height, const char* text)
    : ZafWindowObject(left, top, width, height, new QPushButton) {
    SetNoncurrent(true);
    QPushButton* button = Button(Peer());
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Select(); });
    SetText(text);
}

ZafButton::~ZafButton() = default;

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
