#pragma once
// The kit's drag and drop between window objects.
//
// A drag starts when the left button, pressed on an object, moves the pointer further than the
// platform's drag distance: the object is sent ZafEvDragBegin and becomes the window manager's
// drag object. Each move then sends ZafEvDragMove to the object under the pointer (and
// ZafEvDragLeave to the one it left); the release sends ZafEvDrop to the object under the pointer,
// or ZafEvDragEnd to the source when there is none. Every position is in the receiving object's
// own coordinates. The events go through the queue like any other; the drag is over for the
// window manager as soon as the release has been seen.
//
// Files and folders dragged from another program (a file manager) onto a window that takes them
// (ZafWindow::SetAcceptFileDrops) are accepted over any of its objects, a text field too (which
// would otherwise take the names as text), and arrive as one ZafEvDrop aimed at the window, its
// position in the window's coordinates; ZafDroppedFiles reads their paths from the event. A drag
// that carries no local file is refused.
//
// ZafTrackDrag is the hook: the usual handling of a mouse event calls it with the object that got
// the event.

#include "platform/kit/ZafEvent.h"

#include <string>
#include <vector>

void ZafTrackDrag(ZafWindowObject* object, const ZafEventStruct& event);
// Forgets an object that is going away, so that no drag event is aimed at it afterwards.
void ZafForgetDragObject(const ZafWindowObject* object);
// The local paths a drop from another program carried, in its order; none for any other event.
std::vector<std::string> ZafDroppedFiles(const ZafEventStruct& event);
