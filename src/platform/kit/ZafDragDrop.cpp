/*
 * Turns left-button mouse events into a drag between kit objects, and files dropped from other
 * programs into one kit event. ZafTrackDrag drives the first path from press through moves to
 * release, keeping its progress in the file-level variables below. FileDropEvent is the second
 * path and touches none of that state. Both only queue events, so receivers act on them later.
 */
#include "platform/kit/ZafDragDrop.h"

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/kit/ZafWindowObject.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QUrl>
#include <QWidget>

namespace {

ZafWindowObject* pressed = nullptr; // where the left button went down
QPoint pressedAt;                   // there, on the screen
bool dragging = false;
ZafWindowObject* over = nullptr; // the object the drag is over

ZafWindowObject* ObjectAt(const QPoint& global) {
    QWidget* widget = QApplication::widgetAt(global);
    return widget != nullptr ? ZafWindowObject::ObjectOfWidget(widget) : nullptr;
}

// The position is converted when the event is queued: with the peer's corner at (300, 200) on the
// screen, a pointer at (310, 225) becomes (10, 25). Without a peer it stays (0, 0).
void Send(ZafEventType type, ZafWindowObject* to, const QPoint& global) {
    ZafEventStruct event(type, to);
    if (to->Peer() != nullptr) {
        const QPoint local = to->Peer()->mapFromGlobal(global);
        event.position = ZafPositionStruct{local.x(), local.y()};
    }
    ZafEventManager::Instance()->Put(event);
}

void Reset() {
    pressed = nullptr;
    over = nullptr;
    // A plain click never set the drag object, so it is cleared only after a real drag.
    if (dragging)
        ZafWindowManager::Instance()->SetDragObject(nullptr);
    dragging = false;
}

} // namespace

namespace {

// The pointer moved with the button held: the drag starts past the drag distance, then follows it.
void DragMoved(ZafWindowObject* object, const QPoint& global) {
    if (!dragging) {
        // The distance is horizontal plus vertical travel: with a limit of 10, 6 across and 3 down
        // is still a click, 6 and 4 starts the drag.
        if ((global - pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        dragging = true;
        ZafWindowManager::Instance()->SetDragObject(object);
        // Carries the press point, not the current one, so the source can tell what was grabbed.
        // The same move then goes on to report the object under the pointer.
        Send(ZafEvDragBegin, object, pressedAt);
    }
    ZafWindowObject* target = ObjectAt(global);
    if (over != nullptr && over != target)
        Send(ZafEvDragLeave, over, global);
    over = target;
    if (target != nullptr)
        Send(ZafEvDragMove, target, global);
}

// The button came up: a drag in progress drops on what is under the pointer, or ends at the source.
void DragReleased(ZafWindowObject* object, const QPoint& global) {
    if (dragging) {
        ZafWindowObject* target = ObjectAt(global);
        // The release can land on an object that no move has reported, so the previous one still
        // has to get its leave first.
        if (over != nullptr && over != target)
            Send(ZafEvDragLeave, over, global);
        if (target != nullptr)
            Send(ZafEvDrop, target, global);
        else
            Send(ZafEvDragEnd, object, global);
    }
    Reset();
}

} // namespace

void ZafTrackDrag(ZafWindowObject* object, const ZafEventStruct& event) {
    if (!event.IsMouse() || object == nullptr || object->Peer() == nullptr)
        return;
    const QPoint global = object->Peer()->mapToGlobal(QPoint(event.position.x, event.position.y));
    const bool leftChange = (event.mouseFlags & ZafMouseLeftChange) != 0;
    const bool leftDown = (event.mouseFlags & ZafMouseLeftDown) != 0;

    if (leftChange && leftDown) {
        Reset();
        pressed = object;
        pressedAt = global;
        return;
    }
    // Also stops moves that follow no tracked press, since pressed is then null and object is not.
    if (pressed != object)
        return;
    if (!leftChange && leftDown)
        DragMoved(object, global);
    else if (leftChange && !leftDown)
        DragReleased(object, global);
}

// Losing the source abandons the whole drag; losing only the object under the pointer lets it
// continue, without a later leave aimed at that object.
void ZafForgetDragObject(const ZafWindowObject* object) {
    if (object == nullptr)
        return;
    if (pressed == object)
        Reset();
    if (over == object)
        over = nullptr;
}

namespace {

// The kit window whose peer is widget's top-level widget, when it takes file drops.
ZafWindow* FileDropWindow(QWidget* widget) {
    auto* window = dynamic_cast<ZafWindow*>(ZafWindowObject::ObjectOfWidget(widget->window()));
    return window != nullptr && window->AcceptsFileDrops() ? window : nullptr;
}

std::vector<std::string> LocalFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (mime == nullptr || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

} // namespace

namespace zafpeer {

// The cast holds for drag enter, drag move and drop events, but not for drag leave, which is no
// QDropEvent. False leaves the event unhandled here.
bool FileDropEvent(QWidget* receiver, QEvent* event) {
    auto* drag = static_cast<QDropEvent*>(event);
    ZafWindow* window = FileDropWindow(receiver);
    if (window == nullptr || !ZafWindowManager::Instance()->Contains(window))
        return false;
    std::vector<std::string> files = LocalFiles(drag->mimeData());
    if (files.empty()) {
        // Nothing the window would take; a field under the pointer may still take text.
        return false;
    }
    // Forcing a copy keeps the source program from treating the drop as a move and removing its
    // files.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    // Enter and move events only need the acceptance; the paths are queued once, on the drop.
    if (event->type() != QEvent::Drop)
        return true;
    const QPoint at = receiver->mapTo(window->Peer(), drag->position().toPoint());
    ZafEventStruct dropped(ZafEvDrop, window);
    dropped.position = ZafPositionStruct{at.x(), at.y()};
    // The event owns its own list of paths, because Qt's mime data need not outlive this call
    // while the event waits in the queue.
    auto native = std::make_shared<ZafNativeEvent>();
    native->files = std::move(files);
    dropped.native = std::move(native);
    ZafEventManager::Instance()->Put(dropped);
    return true;
}

} // namespace zafpeer

std::vector<std::string> ZafDroppedFiles(const ZafEventStruct& event) {
    // Drops between kit objects share this event type but carry no native part, so they yield an
    // empty list.
    if (event.type != ZafEvDrop || !event.native)
        return {};
    return event.native->files;
}
