/*
 * Sets Qt's dialog flag on a plain window's peer and answers the dialog end codes itself, before
 * ZafWindow::Event can see them.
 */
#include "platform/kit/ZafDialogWindow.h"

#include <QWidget>

ZafDialogWindow::ZafDialogWindow(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindow(left, top, width, height) {
    Peer()->setWindowFlag(Qt::Dialog, true);
}

ZafDialogWindow::~ZafDialogWindow() = default;

ZafEventType ZafDialogWindow::Event(const ZafEventStruct& event) {
    if (event.type >= ZafEvDialogFirst && event.type <= ZafEvDialogLast)
        return event.type;
    return ZafWindow::Event(event);
}
