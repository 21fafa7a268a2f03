#include "app/MovieWin.h"

#include "app/ImageCursor.h"
#include "app/PixelReadout.h"
#include "app/PlayDelay.h"
#include "app/SeriesNaming.h"
#include "app/ShowWarning.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Gdi.h"
#include "ui/BitmapPane.h"
#include "ui/EditField.h"
#include "ui/TvScroller.h"

#include <utility>

namespace {

// The scrolling view's visible area starts at (0, 80), where the pane has always been: its frame
// (a 2-pixel border) stands 2 pixels further out on every side, its left edge outside the window.
constexpr int32_t viewBorder = 2;
constexpr int32_t pictureTop = 80;
constexpr int32_t statusHeight = ZafLineHeight;

// The back frame keeps its memory for the next read up to this many pixels (a 1920 x 1080 frame is
// 2^21, a 3840 x 2160 one 2^23); a larger picture's back frame gives it back after the swap, so
// that a huge picture on screen costs one frame's memory.
constexpr uint32_t spareRoom = uint32_t{1} << 23;

} // namespace

MovieWin::MovieWin() : TvWindow(350, 350, "PGM Movie", nullptr) {
    ZafPrompt* seriesLabel = AddLabel(5, 0, 100, "Series Name:", 0, 0, 0);
    ZafPrompt* delayLabel = AddLabel(5, 25, 100, "Delay (ms):", 0, 0, 0);
    ZafPrompt* fileLabel = AddLabel(5, 50, 100, "PGM Name:", 0, 0, 0);
    seriesLabel->SetLabelFor(AddEditField(100, 0, 90, idSeries, 0));
    delayLabel->SetLabelFor(AddEditField(100, 25, 90, idDelay, 0));
    fileLabel->SetLabelFor(AddEditField(100, 50, 90, idFile, 0));
    AddButton(200, 25, 60, 20, "Play", cmdPlay, 0, false);
    AddButton(265, 25, 60, 20, "Stop", cmdStop, 0, false);
    AddButton(200, 50, 60, 20, "Show", cmdShow, 0, false);
    const int32_t statusTop = Region().Height() - statusHeight;
    mView = new TvScroller(-viewBorder, pictureTop - viewBorder, Region().Width() + 2 * viewBorder,
                           statusTop - (pictureTop - viewBorder));
    AttachToEdges(mView, AttachRight | AttachRightStretch | AttachBottom | AttachBottomStretch);
    mPane = new BitmapPane(0, 0, nullptr);
    mView->Add(mPane);
    // What happens first, then the file on screen: a narrow window cuts the least telling part.
    mStatusLine = AddLabel(3, statusTop, Region().Width() - 6, nullptr, 0, 0,
                           AttachRight | AttachRightStretch | AttachBottom);
    mStatusLine->SetAccessibleName("Status");
    SetFieldText(idDelay, "100");
    for (const MovieKey& k : MovieKeys())
        BindKey(k.key, k.modifiers, k.command, k.outsideFields);
    SetMinimumSize(minWidth, minHeight);
    for (CBitmap& frame : mFrames)
        frame.ShareContrast(&mContrast);
    BuildSampleControls();
    OpenWindow();
    mPane->SetMouseTracking(true);
}

void MovieWin::ApplyStartOptions(const StartOptions& options) {
    ApplySampleOptions(options);
    if (options.hasDelay) {
        CUtilStr delay;
        delay.AppendNum(options.delay);
        SetFieldText(idDelay, delay.GetCStr());
    }
    mPlayer.SetLoop(options.loop);
    mPlayer.SetFollow(options.follow);
    TakeReport();
    if (options.series.Length() > 0)
        SetFieldText(idSeries, options.series.GetCStr());
    if (options.file.Length() > 0) {
        CUtilStr field;
        CUtilStr series;
        SeriesOfFile(options.file, &field, &series);
        SetFieldText(idFile, field.GetCStr());
        HandleMessage(cmdShow, nullptr);
    }
    if (options.play)
        HandleMessage(cmdPlay, nullptr);
}

MovieWin::~MovieWin() {
    mPlayer.Finish();
    // The pane goes later with the kit window's children; it draws nothing once the frames (and
    // their bitmaps) are gone, since a deleted bitmap cannot be selected.
}

bool MovieWin::ShowFile(CUtilStr& name) {
    name = PgmPath(name);
    FrameRequest request;
    request.path = UserPath(name.GetCStr());
    return ReadAndShow(request) == PgmFailure::None;
}

PgmFailure MovieWin::ShowFrame(const FrameRequest& frame) {
    return ReadAndShow(frame);
}

PgmFailure MovieWin::ReadAndShow(const FrameRequest& frame) {
    bool read = false;
    if (frame.images != nullptr) {
        read = frame.images->Read(frame.image, *mBack);
    } else {
        FileSpec spec;
        spec.Set(frame.path.GetCStr());
        read = mBack->ReadPGM(&spec);
    }
    win32::HBITMAP bitmap = read ? mBack->GetBitmap() : nullptr;
    if (bitmap == nullptr) {
        mLastFailure = read ? PgmFailure::NoMemory : mBack->Failure();
        return mLastFailure;
    }
    std::swap(mFront, mBack);
    mLastFailure = PgmFailure::None;
    mPane->SetBitmap(bitmap);
    if (mBack->PixelCount() > spareRoom)
        mBack->Empty();
    mState.shownFile.Assign(frame.images != nullptr ? frame.images->Path() : frame.path);
    mState.width = mFront->Width();
    mState.height = mFront->Height();
    mState.deep = mFront->MaxValue() > 0xFF;
    FitViewToPane();
    return PgmFailure::None;
}

void MovieWin::FitViewToPane() {
    const ZafRegionStruct pane = mPane->Region();
    if (mView->VirtualWidth() != pane.Width() || mView->VirtualHeight() != pane.Height())
        mView->SetContentSize(pane.Width(), pane.Height());
}

void MovieWin::ChangeContrast() {
    // The two frames share the choice: setting it through one sets it for both.
    mFront->SetContrast(NextContrast(mContrast.mode));
    mState.contrast = mContrast.mode;
    // The picture on screen again under the new contrast, in its own bitmap.
    if (mFront->Remap())
        mPane->SetBitmap(mFront->GetBitmap());
    UpdateStatus();
}

ZafEventType MovieWin::Event(const ZafEventStruct& event) {
    DragSampleWindow(event);
    // Seen on its way down to the pane (inside the scrolling view), in the pane's coordinates.
    if (!event.atTarget && event.type == ZafEvMouse && event.target == mPane &&
        (event.mouseFlags & ZafMouseMove) != 0) {
        int32_t column = 0;
        int32_t row = 0;
        CUtilStr readout;
        if (mPane->PixelAt(event.position.x, event.position.y, &column, &row))
            readout = ReadoutText(*mFront, column, row, mHasUnits ? &mUnits : nullptr);
        if (readout.Compare(&mState.readout, true) != 0) {
            mState.readout = readout;
            UpdateStatus();
        }
    }
    return TvWindow::Event(event);
}

void MovieWin::UpdateStatus() {
    mStatusAt = win32::timeGetTime();
    FillSampleStatus();
    mStatus = StatusLineText(mState);
    mStatusLine->SetText(mStatus.GetCStr());
    const CUtilStr shown = ShownText(mState);
    mPane->SetAccessibleName(shown.Length() > 0 ? shown.GetCStr() : "no picture");
}

void MovieWin::PlayStepped() {
    // A step that kept playing has put a frame on screen.
    if (mPlayer.State() != PlayState::Playing) {
        TakeReport();
        return;
    }
    const uint32_t now = win32::timeGetTime();
    mRate.Shown(now);
    // The numbering of a followed series is only known once its first frame is there.
    if (mState.frame < 0 && mPlayer.Numbering().width >= 2)
        mState.pattern = NumberingText(mPlayer.Numbering());
    const bool first = mState.play != StatusState::Playing || mState.frame < 0;
    mState.play = StatusState::Playing;
    mState.frame = mPlayer.ShownFrame();
    if (first || now - mStatusAt >= statusPeriod) {
        mState.rateTenths = mRate.TenthsPerSecond(now);
        UpdateStatus();
    }
}

void MovieWin::TakeReport() {
    const PlayReport report = mPlayer.Report();
    mState.pattern = report.pattern;
    mState.loop = report.loop;
    mState.follow = report.follow;
    // Each frame of a play says so itself (PlayStepped), at most every statusPeriod ms.
    if (report.state == PlayState::Playing && mState.play == StatusState::Playing) {
        UpdateStatus();
        return;
    }
    StatusState play = mState.play;
    switch (report.state) {
    case PlayState::Idle:
        break;
    case PlayState::Playing:
        play = StatusState::Playing;
        break;
    case PlayState::Paused:
        play = StatusState::Paused;
        break;
    case PlayState::Waiting:
        play = StatusState::Waiting;
        break;
    case PlayState::Stopped:
        play = StatusState::Stopped;
        break;
    case PlayState::Ended:
        play = report.shown < 0 ? StatusState::CannotStart : StatusState::Ended;
        break;
    }
    mState.play = play;
    mState.frame = report.shown;
    mState.waitingFor = report.tried;
    mState.failure = report.why;
    mState.failedFile.Assign(report.triedFile);
    mRate.Reset(win32::timeGetTime());
    mState.rateTenths = -1;
    UpdateStatus();
}

void MovieWin::PlayFromFields() {
    static CUtilStr delayText;
    delayText.Wipe();
    GetFieldText(idDelay, delayText);
    int32_t delay = 0;
    if (!ReadPlayDelay(delayText, &delay)) {
        // Nothing plays: a delay of some other length would be no answer to what was typed.
        mPlayer.Pause();
        mState.play = StatusState::BadDelay;
        mState.delayText.Assign(delayText);
        UpdateStatus();
        return;
    }
    static CUtilStr text;
    text.Wipe();
    GetFieldText(idSeries, text);
    mRate.Reset(win32::timeGetTime());
    mState.play = StatusState::Playing;
    mState.frame = -1;
    mState.rateTenths = -1;
    mPlayer.Start(this, text, delay);
    TakeReport();
}

void MovieWin::Zoom(int32_t command) {
    PaneZoom zoom = mPane->Zoom();
    const int32_t w = mPane->BitmapWidth();
    const int32_t h = mPane->BitmapHeight();
    switch (command) {
    case cmdZoomIn:
        zoom = ZoomIn(zoom, w, h);
        break;
    case cmdZoomOut:
        zoom = ZoomOut(zoom);
        break;
    case cmdZoomFit: {
        const ZafRegionStruct frame = mView->Region();
        zoom = FitZoom(w, h, frame.Width() - 2 * viewBorder, frame.Height() - 2 * viewBorder);
        break;
    }
    default:
        zoom = PaneZoom{};
        break;
    }
    mPane->SetZoom(zoom);
    FitViewToPane();
    mState.zoomNum = zoom.num;
    mState.zoomDen = zoom.den;
    UpdateStatus();
}

bool MovieWin::HandleMessage(int32_t code, void* data) {
    // One string shared by every call, each use emptying it first: kept on purpose, as the window
    // was first written. It is safe even if a call ran inside another (during the warning box):
    // no case reads the string after the call that could lead to the nested one.
    static CUtilStr text;
    switch (code) {
    case cmdShow:
        mContrast.held = {};
        text.Wipe();
        GetFieldText(idFile, text);
        if (ShowFile(text)) {
            if (mPlayer.IsPaused())
                mState.play = StatusState::Idle;
            UpdateStatus();
        } else {
            mState.play = StatusState::ShowFailed;
            mState.failedFile.Assign(text);
            mState.failure = mLastFailure;
            UpdateStatus();
            ShowWarning("Error opening PGM", FailureText(text, mState.failure), this);
        }
        return true;
    case cmdPlay:
        mContrast.held = {};
        PlayFromFields();
        return true;
    case cmdStop:
        mPlayer.Stop();
        TakeReport();
        return true;
    case cmdEnter: {
        // Enter in a field does what the button beside it does; on a button it is the button's.
        const ZafWindowObject* current = InnermostCurrent();
        if (current == GetControl(idFile))
            return HandleMessage(cmdShow, data);
        if (current == GetControl(idSeries) || current == GetControl(idDelay))
            return HandleMessage(cmdPlay, data);
        return false;
    }
    case cmdZoomIn:
    case cmdZoomOut:
    case cmdZoomOne:
    case cmdZoomFit:
        Zoom(code);
        return true;
    case cmdContrast:
        ChangeContrast();
        return true;
    default:
        if (HandleSampleCommand(code))
            return true;
        if (HandlePlayerCommand(code)) {
            TakeReport();
            return true;
        }
        return TvWindow::HandleMessage(code, data);
    }
}

bool MovieWin::HandlePlayerCommand(int32_t code) {
    switch (code) {
    case cmdPause:
        mPlayer.PauseOrContinue();
        return true;
    case cmdNext:
        mPlayer.Move(FrameMove::Next);
        return true;
    case cmdPrevious:
        mPlayer.Move(FrameMove::Previous);
        return true;
    case cmdFirst:
        mPlayer.Move(FrameMove::First);
        return true;
    case cmdLastSeen:
        mPlayer.Move(FrameMove::LastSeen);
        return true;
    case cmdLoop:
        mPlayer.SetLoop(!mPlayer.Loop());
        return true;
    case cmdFollow:
        mPlayer.SetFollow(!mPlayer.Follow());
        return true;
    default:
        return false;
    }
}
