#include "platform/kit/ZafClipboard.h"

#include "platform/kit/ZafWindowObject.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

bool ZafClipboard::CopyImageOf(ZafWindowObject* object) {
    QWidget* peer = object != nullptr ? object->Peer() : nullptr;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (peer == nullptr || clipboard == nullptr || peer->width() <= 0 || peer->height() <= 0)
        return false;
    // The widget renders itself whole, at one device pixel a pixel, so that the copy is the
    // picture as shown at its zoom, not the screen's scaled pixels.
    QPixmap shown(peer->size());
    peer->render(&shown);
    clipboard->setImage(shown.toImage().convertToFormat(QImage::Format_RGB32));
    return true;
}
