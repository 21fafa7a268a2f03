#pragma once

// The kit's window manager: owns the open top-level windows and routes events to them.
//
// Add takes a window (the manager owns it from then on), creates it on the screen (shown when the
// window is visible) and makes it the current window with the focus. Event handles the close
// event ZafEvClose itself (the target window, or the current one, is removed and destroyed at
// once; the caller must not touch it afterwards) and the exit request ZafEvExit (answered
// ZafEvExit); every other event goes to the handler of its target's top-level window, or of the
// current window when it has no target, and events for windows the manager does not hold are
// dropped. After any event it answers ZafEvNoWindow when no window is left.
//
// Process-wide, made on first use; single-threaded.

#include "platform/kit/ZafEvent.h"

#include <cstdint>
#include <vector>

class ZafWindow;
class ZafWindowObject;

class ZafWindowManager {
public:
    static ZafWindowManager* Instance();

    void Add(ZafWindow* window);
    // Cuts the window's size to the screen and puts it in the middle.
    void Center(ZafWindow* window);
    ZafEventType Event(const ZafEventStruct& event);

    ZafWindow* CurrentWindow() const { return mCurrent; }
    bool Contains(const ZafWindow* window) const;
    int32_t Count() const { return static_cast<int32_t>(mWindows.size()); }
    // By index from 0, null out of range.
    ZafWindow* Window(int32_t index) const;
    // Destroys every window (the application's end; tests).
    void CloseAll();

    // The object being dragged, or null; the kit's drag machinery sets it.
    ZafWindowObject* DragObject() const { return mDragObject; }
    void SetDragObject(ZafWindowObject* object) { mDragObject = object; }
    bool DragInProgress() const { return mDragObject != nullptr; }

    // Kit-internal: a window that Qt activated, and a window being destroyed.
    void WindowActivated(ZafWindow* window);
    void Forget(ZafWindowObject* object);

private:
    std::vector<ZafWindow*> mWindows;
    ZafWindow* mCurrent = nullptr;
    ZafWindowObject* mDragObject = nullptr;
};
