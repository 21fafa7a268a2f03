/*
 * Runs a main window's events through a fixed order: size limits first, then command dispatch,
 * then closing or the kit's own handling, and last the focus box. Dispatch and the kit's handling
 * may end the window, so membership in the window manager is tested after each before a member is
 * used again. NotifyFocus remembers the object that lost the focus, and SetFocus gives the focus
 * back to it.
 */
#include "ui/TvWindow.h"

#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"

TvWindow::TvWindow(int32_t width, int32_t height, const char* title, TvWindowBase* owner)
    : ZafWindow(0, 0, width, height), TvWindowBase(this, title, owner) {}

TvWindow::~TvWindow() = default;

ZafEventType TvWindow::Event(const ZafEventStruct& event) {
    ZafEventType code = LogicalEvent(event);
    const int32_t command = TranslateEvent(event);

    if (code == ZafEvSize) {
        ZafRegionStruct region = Region();
        const int32_t width = region.Width();
        const int32_t height = region.Height();
        // The right edge is inclusive, hence the - 1: with left 10 and a maximum width of 300,
        // right becomes 309.
        if (width > mMaxWidth) {
            region.right = region.left + mMaxWidth - 1;
        } else if (width < mMinWidth) {
            region.right = region.left + mMinWidth - 1;
        }
        if (height > mMaxHeight) {
            region.bottom = region.top + mMaxHeight - 1;
        } else if (height < mMinHeight) {
            region.bottom = region.top + mMinHeight - 1;
        }
        if (!(region == Region())) {
            SetAutomaticUpdate(false);
            ZafEventStruct change(ZafEvRegion, this);
            change.region = region;
            // Goes straight to the kit's handler, so the correction does not pass through this
            // method again.
            ZafWindow::Event(change);
            SetAutomaticUpdate(true);
        }
    }

    // Dispatch may close the window: afterwards only locals are touched unless it is still there.
    ZafWindowManager* windows = ZafWindowManager::Instance();
    // Taken before dispatch, because a window the manager never held would otherwise look as if it
    // had just been closed.
    const bool managed = windows->Contains(this);
    const bool handled = DispatchCommand(command);
    if (managed && !windows->Contains(this)) {
        return code;
    }
    if (!handled) {
        if (command == cmdClose) {
            CloseWindow();
            return code;
        }
        // The kit's answer replaces code, so the focus box test below depends on it unless a
        // handler took the command.
        code = ZafWindow::Event(event);
        if (managed && !windows->Contains(this)) {
            return code;
        }
    }
    if (code == ZafEvSize) {
        // The remembered object is used only if the window still holds it; otherwise the box is
        // cleared.
        SetFocusBox(HoldsObject(mFocused) ? mFocused : nullptr);
    }
    return code;
}

void TvWindow::SetFocus(bool focus) {
    // The objects that lose and gain the focus report to their listeners, which may close the
    // window.
    const ZafWindowObject::Watch alive(this);
    // The test against this keeps the call below from coming back here without end.
    if (focus && HoldsObject(mLastFocused) && mLastFocused != this) {
        SetFocusFlag(true);
        mLastFocused->SetFocus(true);
    } else {
        ZafWindow::SetFocus(focus);
    }
    if (alive.Alive())
        RequestMenuUpdate();
}

ZafEventType TvWindow::NotifyFocus(ZafWindowObject* focusObject, bool setFocus) {
    const ZafEventType result = ZafWindow::NotifyFocus(focusObject, setFocus);
    if (setFocus) {
        // Objects whose nearest window base is another window are not remembered on losing the
        // focus.
        RequestMenuUpdate();
    } else if (FindWindowBase(focusObject) == static_cast<TvWindowBase*>(this)) {
        mLastFocused = focusObject;
    }
    return result;
}
