// The movie window's view of the picture: the window's size for a picture just opened, the place
// of the picture in its room, fullscreen, panning by keys, and the status row (the line fitted to
// its width, the readout beside it, what a screen reader is told).

#include "app/MovieWin.h"

#include "app/StatusFit.h"
#include "app/WindowFit.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafDragDrop.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Files.h"
#include "ui/BitmapPane.h"
#include "ui/TvScroller.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The view's frame, outside the picture's room on every side (as the constructor places it).
constexpr int32_t viewFrame = 2;
// Between the status line and the readout, and the row's margins.
constexpr int32_t readoutGap = 12;
constexpr int32_t rowMargin = 3;
constexpr int32_t black = 0x000000;

} // namespace

bool MovieWin::OpenEvent(const ZafEventStruct& event, ZafEventType* result) {
    if (event.type == ZafEvDrop && event.target == this) {
        const std::vector<std::string> files = ZafDroppedFiles(event);
        if (files.empty())
            return false;
        // One thing is opened: the first of several, the others said to be left.
        OpenPath(CUtilStr(files.front().c_str()));
        if (files.size() > 1) {
            mState.note.Append(mState.note.Length() > 0 ? "; " : "");
            mState.note.AppendNum(static_cast<int32_t>(files.size() - 1));
            mState.note.Append(files.size() == 2 ? " more dropped name left unopened"
                                                 : " more dropped names left unopened");
            UpdateStatus();
        }
        *result = ZafEvDrop;
        return true;
    }
    if (event.type == ZafEvSize && event.target == this) {
        // The attachments place the children first; then what depends on the room.
        *result = TvWindow::Event(event);
        if (mFullScreen)
            PlaceFullScreenView();
        if (mFitted)
            HandleMessage(cmdZoomFit, nullptr);
        else
            PlaceView();
        ShowStatus();
        return true;
    }
    if (event.type == ZafEvMouse && event.target == mPane &&
        (event.mouseFlags & ZafMouseLeave) != 0 && mState.readout.Length() > 0) {
        mState.readout.Wipe();
        UpdateStatus();
    }
    return false;
}

void MovieWin::PlaceView() {
    const ZafRegionStruct pane = mPane->Region();
    const int32_t width = mPane->BitmapWidth();
    const int32_t height = mPane->BitmapHeight();
    const bool newPicture = width != mPlacedWidth || height != mPlacedHeight;
    if (newPicture && mFitted && width > 0) {
        // A fitted view fits each new size of picture, as it does each new size of room.
        const ZafRegionStruct frame = mView->Region();
        const PaneZoom zoom =
            FitZoom(width, height, frame.Width() - 2 * viewFrame, frame.Height() - 2 * viewFrame);
        if (!(zoom == mPane->Zoom())) {
            mPane->SetZoom(zoom);
            mState.zoomNum = zoom.num;
            mState.zoomDen = zoom.den;
        }
    }
    const bool centred = mFitted || mFullScreen;
    const ZafRegionStruct now = mPane->Region();
    if (newPicture || centred || mView->VirtualWidth() < now.Width() ||
        mView->VirtualHeight() < now.Height() || !(now == pane) ||
        mView->VirtualWidth() != now.right + 1 || mView->VirtualHeight() != now.bottom + 1)
        mView->PlaceContent(mPane, centred);
    if (newPicture) {
        // A picture of another size starts at its top-left, not where the last one was scrolled.
        mView->SetHScroll(0);
        mView->SetVScroll(0);
        mPlacedWidth = width;
        mPlacedHeight = height;
    }
    if (mSizeToNextPicture && width > 0) {
        mSizeToNextPicture = false;
        SizeWindowToPicture();
    }
}

void MovieWin::SizeWindowToPicture() {
    if (mFullScreen || mPane->BitmapWidth() <= 0)
        return;
    const ZafRegionStruct window = Region();
    const ZafRegionStruct view = mView->Region();
    WindowLayout layout;
    // What lies above and below the picture's room as the window stands, whatever rows it has.
    layout.controlsHeight = view.top + viewFrame;
    layout.statusHeight = window.Height() - (view.bottom - viewFrame + 1);
    layout.scrollBar = ScrollBarWidth;
    layout.minWidth = minWidth;
    layout.minHeight = minHeight;
    FrameExtents(&layout.frameWidth, &layout.frameHeight);
    const ZafRegionStruct screen = AvailableArea();
    if (screen.Width() <= 0 || screen.Height() <= 0)
        return;
    const WindowArea area{screen.left, screen.top, screen.Width(), screen.Height()};
    const ZafRegionStruct pane = mPane->Region();
    // The column beside the picture (histogram, colour bar) is room the picture does not get.
    const WindowSize size =
        FitWindowToPicture(pane.Width() + mColumnWidth, pane.Height(), layout, area);
    const WindowArea placed = PlaceWindow(size, window.left, window.top, layout, area);
    Resize(ZafRegionStruct{placed.left, placed.top, placed.left + size.width - 1,
                           placed.top + size.height - 1});
}

void MovieWin::Resize(const ZafRegionStruct& region) {
    const ZafRegionStruct before = Region();
    SetRegion(region);
    // The kit reports only the sizes the window system gives; one set here is handled at once.
    if (before.Width() != region.Width() || before.Height() != region.Height())
        Event(ZafEventStruct(ZafEvSize, this));
}

void MovieWin::SetFullScreenView(bool on) {
    if (on == mFullScreen)
        return;
    mFullScreen = on;
    if (on) {
        // Keys go to the window, not to a field that is about to be hidden.
        SetCurrent(nullptr);
        mWindowedView = mView->Region();
        mWindowedWidth = Region().Width();
        mWindowedHeight = Region().Height();
    } else {
        // The attachments move only the view's right and bottom edges with the window, so the
        // fullscreen place would otherwise keep its top over the controls once they show again.
        const ZafRegionStruct window = Region();
        mView->SetRegion(
            ZafRegionStruct{mWindowedView.left, mWindowedView.top,
                            window.Width() - (mWindowedWidth - mWindowedView.right),
                            window.Height() - (mWindowedHeight - mWindowedView.bottom)});
        // And the picture leaves the middle it had on black for the view's top-left, unless fitted.
        mView->PlaceContent(mPane, mFitted);
    }
    // Only what showed before comes back: the panes beside the picture wait hidden until asked
    // for, and leaving fullscreen must not bring them out.
    if (on)
        mHiddenForFullScreen.clear();
    for (int32_t i = 0; i < ChildCount(); ++i) {
        ZafWindowObject* child = Child(i);
        if (child == mView)
            continue;
        if (on && child->Visible()) {
            mHiddenForFullScreen.push_back(child);
            child->SetVisible(false);
        }
    }
    if (!on) {
        for (ZafWindowObject* child : mHiddenForFullScreen)
            child->SetVisible(true);
        mHiddenForFullScreen.clear();
    }
    mView->SetFillColour(on ? black : -1);
    SetFillColour(on ? black : -1);
    SetFullScreen(on);
    if (on)
        PlaceFullScreenView();
    PlaceView();
    UpdateStatus();
}

void MovieWin::PlaceFullScreenView() {
    const ZafRegionStruct window = Region();
    mView->SetRegion(ZafRegionStruct{-viewFrame, -viewFrame, window.Width() - 1 + viewFrame,
                                     window.Height() - 1 + viewFrame});
}

void MovieWin::PanBy(int32_t dx, int32_t dy) {
    if (dx != 0)
        mView->SetHScroll(mView->HScroll() + dx);
    if (dy != 0)
        mView->SetVScroll(mView->VScroll() + dy);
}

const CUtilStr& MovieWin::OpenedName(const CUtilStr& path) {
    if (path.Compare(&mNamedPath, true) == 0)
        return mNamed;
    mNamedPath = path;
    mNamed = path;
    const CUtilStr opened = UserPath(path.GetCStr());
    char name[4096] = {};
    const win32::DWORD length = win32::GetLongPathNameA(opened.GetCStr(), name, sizeof name);
    if (length > 0 && length < sizeof name) {
        // The folders as given (a "~/" stays), the file's own name as it is on disk.
        const std::string given(path.GetCStr());
        const std::string found(name, length);
        const std::size_t givenSlash = given.rfind('/');
        const std::size_t foundSlash = found.rfind('/');
        std::string shown =
            givenSlash == std::string::npos ? std::string() : given.substr(0, givenSlash + 1);
        shown += foundSlash == std::string::npos ? found : found.substr(foundSlash + 1);
        mNamed.Assign(CUtilStr(shown.c_str()));
    }
    return mNamed;
}

void MovieWin::PlaceStatusRow() {
    const ZafRegionStruct status = mStatusLine->Region();
    const int32_t right = Region().Width() - 1 - rowMargin;
    int32_t readoutWidth = 0;
    if (mState.readout.Length() > 0)
        readoutWidth = mReadoutLine->TextWidth(mState.readout.GetCStr()) + 2;
    // The readout never takes more than half the row.
    readoutWidth = std::min(readoutWidth, (right - status.left) / 2);
    const int32_t statusRight = readoutWidth > 0 ? right - readoutWidth - readoutGap : right;
    mStatusLine->SetRegion(ZafRegionStruct{status.left, status.top,
                                           std::max(status.left, statusRight), status.bottom});
    mReadoutLine->SetRegion(
        ZafRegionStruct{right - std::max(readoutWidth, 1) + 1, status.top, right, status.bottom});
}

void MovieWin::ShowStatus() {
    MovieStatus shown = mState;
    if (shown.shownFile.Length() > 0)
        shown.shownFile = OpenedName(mState.shownFile);
    // The first hint goes once anything is on screen or played.
    if (shown.shownFile.Length() > 0 || shown.play != StatusState::Idle) {
        const CUtilStr hint("Type a series name and press Enter, or drop a folder");
        if (mState.note.Compare(&hint, true) == 0) {
            mState.note.Wipe();
            shown.note.Wipe();
        }
    }
    mStatus = StatusLineText(shown);
    StatusPart parts[statusPartCount];
    StatusLineParts(shown, parts);
    PlaceStatusRow();
    const StatusMeasure measure = [this](const CUtilStr& text) {
        return static_cast<int>(mStatusLine->TextWidth(text.GetCStr()));
    };
    const CUtilStr fitted =
        FitStatusText(parts, statusPartCount, " - ", mStatusLine->Region().Width(), measure);
    mStatusLine->SetText(fitted.GetCStr());
    mReadoutLine->SetText(shown.readout.GetCStr());
    const CUtilStr picture = ShownText(shown);
    mPane->SetAccessibleName(picture.Length() > 0 ? picture.GetCStr() : "no picture");
    // A screen reader hears the whole line, without the readout, and while playing at most every
    // announcePeriod ms; an end, a failure, any other change at once.
    CUtilStr spoken;
    for (const StatusPart& part : parts) {
        if (part.text.Length() == 0)
            continue;
        if (spoken.Length() > 0)
            spoken.Append(" - ");
        spoken.Append(&part.text);
    }
    if (spoken.Compare(&mAnnounced, true) == 0)
        return;
    const uint32_t now = win32::timeGetTime();
    if (mState.play == StatusState::Playing && mAnnounced.Length() > 0 &&
        now - mAnnouncedAt < announcePeriod)
        return;
    mAnnounced = spoken;
    mAnnouncedAt = now;
    mStatusLine->AnnounceText(spoken.GetCStr());
}
