// Two pointers here are process-wide state, shared by every scrollable: PendingDragSource (the
// scrollable that agreed to be the source of the drag in progress) and PressedScrollable (where
// the left button went down). A drag or a press starts on one scrollable and ends on whichever one
// the pointer is over then, so no single object can hold them; the kit delivers one event at a time
// and at most one drag and one press are under way in the process. A scrollable that goes clears
// them (destructor), so they never name a destroyed object.

#include "ui/TvScrollable.h"

#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/User.h"
#include "ui/ScrollMath.h"
#include "ui/TvScroller.h"
#include "ui/TvWindowBase.h"
#include "util/ListClipboard.h"

TvScrollable* PendingDragSource = nullptr;
TvScrollable* PressedScrollable = nullptr;

TvScrollable::TvScrollable(bool showFocusBox, int32_t scrollMargin, bool draggable)
    : ZafWindowObject(0, 0, 1, 1), mShowFocusBox(showFocusBox), mScrollMargin(scrollMargin),
      mDraggable(draggable) {
    // The content takes the keys: it may become the current object.
    SetNoncurrent(false);
}

TvScrollable::~TvScrollable() {
    // The process-wide pointers must not outlive what they name.
    if (PendingDragSource == this)
        PendingDragSource = nullptr;
    if (PressedScrollable == this)
        PressedScrollable = nullptr;
}

TvScroller* TvScrollable::Scroller() const {
    return dynamic_cast<TvScroller*>(Parent());
}

ZafWindowObject* TvScrollable::GetEnablerParent() {
    return Parent();
}

void TvScrollable::Resync(bool redraw) {
    TvScroller* scroller = Scroller();
    if (scroller == nullptr)
        return;
    const int32_t cw = Region().Width();
    const int32_t ch = Region().Height();
    scrollmath::Size withBars{};
    scrollmath::Size noBars{};
    scroller->GetClientSize(&withBars.width, &withBars.height, true);
    scroller->GetClientSize(&noBars.width, &noBars.height, false);
    int32_t w = withBars.width;
    int32_t h = withBars.height;
    AdjustContentSize(&w, &h);
    const scrollmath::Size edge = scrollmath::FitContent({w, h}, withBars, noBars);
    int32_t right = edge.width;
    int32_t bottom = edge.height;
    // Tells the subclass the size it will get; its answer is not used.
    AdjustContentSize(&right, &bottom);
    right = edge.width;
    bottom = edge.height;
    const int32_t nw = right + 1;
    const int32_t nh = bottom + 1;
    if (nw == cw && nh == ch) {
        if (redraw)
            Event(ZafEventStruct(ZafEvRedisplay, this));
        return;
    }
    SetAutomaticUpdate(false);
    ZafEventStruct region(ZafEvRegion, this);
    region.region = {0, 0, right, bottom};
    SetCoordinateType(ZafCoordPixels);
    Event(region);
    scroller->SetContentSize(nw, nh);
    ContentResized(nw - cw, nh - ch);
    SetAutomaticUpdate(true);
}

void TvScrollable::AdjustContentSize(int32_t*, int32_t*) {}
void TvScrollable::ContentResized(int32_t, int32_t) {}
void TvScrollable::KeyTyped(uint8_t, uint32_t) {}
void TvScrollable::MousePressed(int32_t, int32_t, uint32_t) {}
void TvScrollable::MouseClicked(int32_t, int32_t, bool, uint32_t) {}
void TvScrollable::FocusLost() {}
void TvScrollable::EndDragTracking(int32_t, int32_t) {}
void TvScrollable::Drop(TvScrollable*) {}

void TvScrollable::BeginDrag() {
    PendingDragSource = mDraggable ? this : nullptr;
}

void TvScrollable::FocusGained() {
    if (!mShowFocusBox)
        return;
    if (TvWindowBase* base = FindWindowBase(this))
        base->SetFocusBox(Scroller());
}

bool TvScrollable::CopySelection(ListClipboard* clipboard) {
    if (clipboard != nullptr)
        clipboard->Empty();
    return false;
}

void TvScrollable::GetVisibleRange(int32_t* h, int32_t* v, int32_t* hEnd, int32_t* vEnd) const {
    if (TvScroller* scroller = Scroller())
        scroller->GetVisibleRange(h, v, hEnd, vEnd);
    else
        *h = *v = *hEnd = *vEnd = 0;
}

void TvScrollable::ScrollBy(int32_t dx, int32_t dy) {
    TvScroller* scroller = Scroller();
    if (scroller == nullptr)
        return;
    int32_t h, v, hEnd, vEnd;
    scroller->GetVisibleRange(&h, &v, &hEnd, &vEnd);
    const int32_t newH = scrollmath::ScrollStep(h, hEnd, Region().Width(), dx);
    if (newH != h)
        scroller->SetHScroll(newH);
    const int32_t newV = scrollmath::ScrollStep(v, vEnd, Region().Height(), dy);
    if (newV != v)
        scroller->SetVScroll(newV);
}

void TvScrollable::AutoScroll(int32_t x, int32_t y) {
    if (Scroller() == nullptr)
        return;
    int32_t h, v, hEnd, vEnd;
    GetVisibleRange(&h, &v, &hEnd, &vEnd);
    const int32_t dx = scrollmath::AutoScrollDelta(x, h, hEnd, mScrollMargin);
    const int32_t dy = scrollmath::AutoScrollDelta(y, v, vEnd, mScrollMargin);
    ScrollBy(dx / 2, dy / 2);
}

ZafEventType TvScrollable::Event(const ZafEventStruct& event) {
    ZafEventType code = LogicalEvent(event);
    bool handled = OnKitEvent(code, event.position.x, event.position.y);
    if (event.IsKey())
        OnKey(event);
    else if (event.IsMouse())
        handled = OnLeftButton(event, code) || handled;
    if (!handled)
        code = ZafWindowObject::Event(event);
    if (code == ZafEvSize && Focus())
        FocusGained();
    return code;
}

bool TvScrollable::OnKitEvent(ZafEventType code, int32_t x, int32_t y) {
    switch (code) {
    case ZafEvSize:
        if (Focus())
            if (TvWindowBase* base = FindWindowBase(this))
                base->SetFocusBox(nullptr);
        return false;
    case ZafEvFocusGained:
        FocusGained();
        return false;
    case ZafEvFocusLost:
        FocusLost();
        return false;
    case ZafEvGeometry:
        Resync(false);
        return false;
    case ZafEvDragBegin:
        BeginDrag();
        return false;
    case ZafEvDragMove:
        win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_SIZEALL));
        AutoScroll(x, y);
        return true;
    case ZafEvDragLeave:
        EndDragTracking(x, y);
        return false;
    case ZafEvDragEnd:
        OnDragEnd(x, y);
        return false;
    case ZafEvDrop:
        OnDrop(x, y);
        return false;
    default:
        return false;
    }
}

void TvScrollable::OnDragEnd(int32_t x, int32_t y) {
    if (PendingDragSource != nullptr) {
        EndDragTracking(x, y);
        PendingDragSource = nullptr;
    }
    RequestMenuUpdate();
}

void TvScrollable::OnDrop(int32_t x, int32_t y) {
    EndDragTracking(x, y);
    if (PendingDragSource != nullptr) {
        TvScrollable* source = PendingDragSource;
        PendingDragSource = nullptr;
        Drop(source);
    }
    RequestMenuUpdate();
}

void TvScrollable::OnKey(const ZafEventStruct& event) {
    if ((event.modifiers & ZafModKeyPress) == 0)
        return;
    KeyTyped(static_cast<uint8_t>(event.key), event.modifiers);
    RequestMenuUpdate();
}

bool TvScrollable::OnLeftButton(const ZafEventStruct& event, ZafEventType code) {
    if (ZafWindowManager::Instance()->DragInProgress() ||
        (event.mouseFlags & ZafMouseLeftChange) == 0)
        return false;
    const int32_t x = event.position.x;
    const int32_t y = event.position.y;
    if ((event.mouseFlags & ZafMouseLeftDown) == 0) {
        if (PressedScrollable == this)
            MouseClicked(x, y, false, event.modifiers);
        PressedScrollable = nullptr;
        RequestMenuUpdate();
        return false;
    }
    if (code == ZafEvDoubleClick) {
        // The second press of a double click is the click; nothing else sees it.
        MouseClicked(x, y, true, event.modifiers);
        PressedScrollable = nullptr;
        return true;
    }
    MousePressed(x, y, event.modifiers);
    PressedScrollable = this;
    return false;
}
