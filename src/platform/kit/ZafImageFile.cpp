/*
 * Renders an object's peer into a pixmap of the widget's full size and writes that as a PNG,
 * reporting failure through the result and the why text.
 */
#include "platform/kit/ZafImageFile.h"

#include "platform/kit/ZafWindowObject.h"

#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QString>
#include <QWidget>

bool ZafImageFile::SaveShownAsPng(ZafWindowObject* object, const std::string& path,
                                  std::string* why) {
    QWidget* peer = object != nullptr ? object->Peer() : nullptr;
    if (peer == nullptr || peer->width() <= 0 || peer->height() <= 0) {
        *why = "nothing is shown";
        return false;
    }
    QPixmap shown(peer->size());
    peer->render(&shown);
    QImageWriter writer(QString::fromStdString(path), "png");
    // RGB32 has no alpha channel, so the picture is written opaque.
    if (!writer.write(shown.toImage().convertToFormat(QImage::Format_RGB32))) {
        *why = writer.errorString().toStdString();
        return false;
    }
    return true;
}
