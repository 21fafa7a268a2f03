#pragma once
// The content of a scrolling view: a plain kit object, the only child of a TvScroller, which sizes
// itself to what its subclass shows (never smaller than the frame's visible area) and turns the
// kit's key, mouse, focus and drag-and-drop events into simple hooks.
//
// Content coordinates are the object's own: its region starts at 0, 0 in the frame's virtual area.
// Without a TvScroller as parent, Resync, ScrollBy and AutoScroll do nothing.
//
// Clicks: MousePressed at a left press; MouseClicked(false) at the release only when the press was
// on this same scrollable (PressedScrollable); a double click gives MouseClicked(true) at its
// second press, which it consumes. Drags: the kit starts one on a left press and move; BeginDrag
// agrees to be its source when mDraggable (PendingDragSource); each drag move over a scrollable
// auto-scrolls it near its visible edges; a drop calls Drop on the target with the pending source.

#include "platform/kit/ZafWindowObject.h"
#include "ui/MenuItemEnabler.h"

#include <cstdint>

class ListClipboard;
class TvScroller;
class TvScrollable;

// The scrollable that agreed to be the source of the drag in progress, or null.
extern TvScrollable* PendingDragSource;
// The scrollable on which the left button was last pressed, until a release reaches a scrollable.
extern TvScrollable* PressedScrollable;

class TvScrollable : public ZafWindowObject, public MenuItemEnabler {
public:
    // showFocusBox: the window's focus box surrounds the frame while this has the focus;
    // scrollMargin: the width of the auto-scroll bands along the visible edges;
    // draggable: a drag that starts here has this as its source.
    TvScrollable(bool showFocusBox, int32_t scrollMargin, bool draggable);
    ~TvScrollable() override;

    ZafEventType Event(const ZafEventStruct& event) override;
    ZafWindowObject* GetEnablerParent() override;

    // Fits the content to the frame (see the class comment); redraw repaints when nothing changed.
    virtual void Resync(bool redraw);
    // The subclass's wanted size; the offered size (the room beside the bars) by default.
    virtual void AdjustContentSize(int32_t* width, int32_t* height);
    virtual void ContentResized(int32_t dw, int32_t dh);
    virtual void KeyTyped(uint8_t key, uint32_t modifiers);
    virtual void MousePressed(int32_t x, int32_t y, uint32_t modifiers);
    virtual void BeginDrag();
    virtual void MouseClicked(int32_t x, int32_t y, bool doubleClick, uint32_t modifiers);
    virtual void FocusGained();
    virtual void FocusLost();
    // Empties the clipboard and says nothing was copied.
    virtual bool CopySelection(ListClipboard* clipboard);
    virtual void AutoScroll(int32_t x, int32_t y);
    virtual void EndDragTracking(int32_t x, int32_t y);
    virtual void Drop(TvScrollable* source);

    void ScrollBy(int32_t dx, int32_t dy);
    void GetVisibleRange(int32_t* h, int32_t* v, int32_t* hEnd, int32_t* vEnd) const;
    TvScroller* Scroller() const;

private:
    // The steps of Event: the kit's size, focus, geometry and drag events (true: the event is
    // consumed), then key presses, then changes of the left button (true: a double click's second
    // press, which is consumed).
    bool OnKitEvent(ZafEventType code, int32_t x, int32_t y);
    void OnDragEnd(int32_t x, int32_t y);
    void OnDrop(int32_t x, int32_t y);
    void OnKey(const ZafEventStruct& event);
    bool OnLeftButton(const ZafEventStruct& event, ZafEventType code);

protected:
    bool mShowFocusBox;
    int32_t mScrollMargin;
    bool mDraggable;
};
