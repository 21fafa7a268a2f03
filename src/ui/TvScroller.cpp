#include "ui/TvScroller.h"

#include "platform/win32/User.h"
#include "ui/ScrollMath.h"

int32_t ScrollBarWidth = win32::GetSystemMetrics(win32::SM_CXVSCROLL) + 5;
// The arrow width of the horizontal bar stands for its height; on standard metrics they are equal.
int32_t ScrollBarHeight = win32::GetSystemMetrics(win32::SM_CXHSCROLL) + 5;

TvScroller::TvScroller(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafScrolledWindow(left, top, width, height) {}

TvScroller::~TvScroller() = default;

void TvScroller::GetClientSize(int32_t* width, int32_t* height, bool withBars) const {
    const scrollmath::Size size = scrollmath::ClientSize({Region().Width(), Region().Height()},
                                                         withBars, ScrollBarWidth, ScrollBarHeight);
    if (width != nullptr)
        *width = size.width;
    if (height != nullptr)
        *height = size.height;
}

void TvScroller::SetContentSize(int32_t width, int32_t height) {
    SetAutomaticUpdate(false);
    const int32_t oldH = HScroll();
    const int32_t oldV = VScroll();
    SetHScroll(0);
    SetVScroll(0);
    SetVirtualHeight(height);
    SetVirtualWidth(width);
    SetHScroll(oldH);
    SetVScroll(oldV);
    SetAutomaticUpdate(true);
}

void TvScroller::SetVScroll(int32_t position) {
    ZafScrolledWindow::SetVScroll(
        scrollmath::LimitScroll(position, VirtualHeight(), ClientRegion().Height()));
}

void TvScroller::SetHScroll(int32_t position) {
    ZafScrolledWindow::SetHScroll(
        scrollmath::LimitScroll(position, VirtualWidth(), ClientRegion().Width()));
}

void TvScroller::GetVisibleRange(int32_t* h, int32_t* v, int32_t* hEnd, int32_t* vEnd) const {
    const ZafRegionStruct client = ClientRegion();
    *h = HScroll();
    *v = VScroll();
    *hEnd = *h + client.Width() - 1;
    *vEnd = *v + client.Height();
}

void TvScroller::PlaceContent(ZafWindowObject* child, bool centred) {
    ZafRegionStruct region = child->Region();
    const int32_t width = region.Width();
    const int32_t height = region.Height();
    region.left = 0;
    region.top = 0;
    region.right = width - 1;
    region.bottom = height - 1;
    child->SetRegion(region);
    // The content at its own size first: the bars it needs, and so the room, follow from that.
    SetContentSize(width, height);
    if (!centred) {
        return;
    }
    const ZafRegionStruct client = ClientRegion();
    const int32_t left = scrollmath::CentreOffset(width, client.Width());
    const int32_t top = scrollmath::CentreOffset(height, client.Height());
    region.left = left;
    region.top = top;
    region.right = left + width - 1;
    region.bottom = top + height - 1;
    child->SetRegion(region);
    SetContentSize(left + width, top + height);
}

ZafEventType TvScroller::NotifyFocus(ZafWindowObject* focusObject, bool setFocus) {
    // The plain window's focus handling, past the scrolled window's: a scroller does not scroll to
    // bring a newly focused child into view.
    return ZafWindow::NotifyFocus(focusObject, setFocus); // NOLINT(bugprone-parent-virtual-call)
}
