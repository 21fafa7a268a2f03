/*
 * Keeps the label's text twice, in the kit's own string and in the Qt label that shows it. SetText
 * writes both, while SetLabelFor and SpokenText read the kit's copy. AnnounceText does nothing
 * until SetStatusBar has been called.
 */
#include "platform/kit/ZafPrompt.h"

#include "platform/kit/ZafPeer.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <string>

namespace {
QLabel* Label(QWidget* peer) {
    return static_cast<QLabel*>(peer);
}
} // namespace

ZafPrompt::ZafPrompt(int32_t left, int32_t top, int32_t width, const char* text)
    : ZafWindowObject(left, top, width, ZafLineHeight, new QLabel) {
    SetNoncurrent(true);
    Peer()->setFocusPolicy(Qt::NoFocus);
    SetOptions(0);
    SetText(text);
}

ZafPrompt::~ZafPrompt() = default;

ZafError ZafPrompt::SetText(const char* text) {
    mText = text != nullptr ? text : "";
    Label(Peer())->setText(QString::fromUtf8(mText.c_str()));
    return ZafErrorNone;
}

void ZafPrompt::SetLabelFor(ZafWindowObject* control) {
    QLabel* label = Label(Peer());
    label->setBuddy(control != nullptr ? control->Peer() : nullptr);
    // Null only drops the buddy; a name given earlier to a control stays on it.
    if (control == nullptr) {
        return;
    }
    // The name is copied once, so a later SetText does not reach the control. "Size: " becomes
    // "Size", and a text of only colons and blanks gives an empty name.
    std::string name = mText;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) {
        name.pop_back();
    }
    control->SetAccessibleName(name.c_str());
}

void ZafPrompt::SetOptions(uint32_t options) {
    // Replaces the whole set: passing ZafPromptAlignRight alone takes the frame off.
    mOptions = options;
    QLabel* label = Label(Peer());
    label->setFrameStyle((options & ZafPromptFrame) != 0 ? QFrame::Panel | QFrame::Sunken
                                                         : QFrame::NoFrame);
    label->setAlignment(Qt::AlignVCenter |
                        ((options & ZafPromptAlignRight) != 0 ? Qt::AlignRight : Qt::AlignLeft));
}

int32_t ZafPrompt::TextWidth(const char* text) const {
    const QFontMetrics metrics(Peer()->font());
    return metrics.horizontalAdvance(QString::fromUtf8(text != nullptr ? text : ""));
}

void ZafPrompt::SetStatusBar() {
    mStatusBar = true;
    zafpeer::SetAccessRole(Peer(), static_cast<int>(ZafAccessRole::StatusBar));
}

void ZafPrompt::AnnounceText(const char* spoken) {
    if (!mStatusBar)
        return;
    // Stored before the event goes out, so a listener that asks for the name gets the new one.
    Peer()->setProperty(zafpeer::kSpokenProperty,
                        QString::fromUtf8(spoken != nullptr ? spoken : ""));
    QAccessibleEvent event(Peer(), QAccessible::NameChanged);
    zafpeer::Announce(&event);
}

std::string ZafPrompt::SpokenText() const {
    const QVariant spoken = Peer()->property(zafpeer::kSpokenProperty);
    // An announced empty text still counts as valid and hides mText.
    return spoken.isValid() ? spoken.toString().toStdString() : mText;
}
