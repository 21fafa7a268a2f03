#include "platform/kit/ZafText.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>

ZafText::ZafText(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, new QPlainTextEdit) {
    Edit()->setTabChangesFocus(true);
}

ZafText::~ZafText() = default;

QPlainTextEdit* ZafText::Edit() const {
    return static_cast<QPlainTextEdit*>(Peer());
}

const char* ZafText::Text() {
    mRead = Edit()->toPlainText().toStdString();
    return mRead.c_str();
}

ZafError ZafText::SetText(const char* text) {
    mHeld = text != nullptr ? text : "";
    Edit()->setPlainText(QString::fromStdString(mHeld));
    return ZafErrorNone;
}

// A text pane edits its lines and moves between them and through its pages.
bool ZafText::KeepsKey(int32_t key, uint32_t modifiers) const {
    switch (key) {
    case ZafKeyUp:
    case ZafKeyDown:
    case ZafKeyPageUp:
    case ZafKeyPageDown:
        return true;
    default:
        return EditsLine(key, modifiers);
    }
}

ZafEventType ZafText::Event(const ZafEventStruct& event) {
    const ZafLogicalEvent code = LogicalEvent(event);
    switch (code) {
    case ZafEvCut:
        Edit()->cut();
        return code;
    case ZafEvCopy:
        Edit()->copy();
        return code;
    case ZafEvPaste: {
        // The clipboard's text, and nothing when it holds none: the editor's own paste of an empty
        // clipboard (the usual state after a login) ends the program under X with Qt 6.4.
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty()) {
            Edit()->insertPlainText(text);
        }
        return code;
    }
    default:
        break;
    }
    if (event.type == ZafEvFocusGained) {
        mHeld = Text();
    } else if (event.type == ZafEvFocusLost) {
        const std::string now = Text();
        if (now != mHeld) {
            mHeld = now;
            // Whoever is told of the change may close the window, and this object with it.
            const Watch alive(this);
            SetChanged(true);
            if (!alive.Alive()) {
                return code;
            }
        }
    }
    return ZafWindowObject::Event(event);
}

void ZafText::SetReadOnly(bool readOnly) {
    Edit()->setReadOnly(readOnly);
    Edit()->setLineWrapMode(readOnly ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    Edit()->setFont(readOnly ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont());
}
