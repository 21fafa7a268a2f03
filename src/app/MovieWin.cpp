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
#include "ui/BitmapPane.h"
#include "ui/EditField.h"
#include "ui/TvScroller.h"

namespace {

// The scrolling view's visible area starts at (0, 80), where the pane has always been: its frame
// (a 2-pixel border) stands 2 pixels further out on every side, its left edge outside the window.
constexpr int32_t viewBorder = 2;
constexpr int32_t pictureTop = 80;
constexpr int32_t statusHeight = ZafLineHeight;

// Pixels of the picture before that stay allocated for the next read (a 1920 x 1080 frame is 2^21).
constexpr uint32_t spareRoom = uint32_t{1} << 22;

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
    BindKey(ZafKeyEscape, 0, cmdStop);
    BindKey('W', ZafModCtrl, cmdClose);
    BindKey('Q', ZafModCtrl, cmdClose);
    // Ctrl+Plus as typed (Shift and =), from the keypad, or as Ctrl+= on keyboards where + is
    // shifted.
    BindKey('+', ZafModCtrl, cmdZoomIn);
    BindKey('+', ZafModCtrl | ZafModShift, cmdZoomIn);
    BindKey('=', ZafModCtrl, cmdZoomIn);
    BindKey('-', ZafModCtrl, cmdZoomOut);
    BindKey('0', ZafModCtrl, cmdZoomOne);
    BindKey('9', ZafModCtrl, cmdZoomFit);
    SetMinimumSize(minWidth, minHeight);
    for (CBitmap& image : mImages)
        image.ShareContrast(&mContrast);
    BindKey('T', ZafModCtrl, cmdContrast);
    BindPlayerKeys();
    OpenWindow();
    mPane->SetMouseTracking(true);
}

void MovieWin::BindPlayerKeys() {
    const struct {
        int32_t key;
        uint32_t modifiers;
        int32_t command;
        bool outsideFields;
    } keys[] = {
        {' ', 0, cmdPause, true},
        {' ', ZafModCtrl, cmdPause, false},
        {ZafKeyPageDown, 0, cmdNext, false},
        {ZafKeyPageUp, 0, cmdPrevious, false},
        {ZafKeyRight, 0, cmdNext, true},
        {ZafKeyLeft, 0, cmdPrevious, true},
        {ZafKeyHome, ZafModCtrl, cmdFirst, false},
        {ZafKeyEnd, ZafModCtrl, cmdLastSeen, false},
        {ZafKeyHome, 0, cmdFirst, true},
        {ZafKeyEnd, 0, cmdLastSeen, true},
        {'L', ZafModCtrl, cmdLoop, false},
        {'F', ZafModCtrl, cmdFollow, false},
    };
    for (const auto& k : keys)
        BindKey(k.key, k.modifiers, k.command, k.outsideFields);
}

void MovieWin::ApplyStartOptions(const StartOptions& options) {
    if (options.hasDelay) {
        CUtilStr delay;
        delay.AppendNum(options.delay);
        SetFieldText(idDelay, delay.GetCStr());
    }
    mPlayer.SetLoop(options.loop);
    mPlayer.SetFollow(options.follow);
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
    // The pane goes later with the kit window's children; a deleted bitmap is never drawn.
    if (mShown != nullptr)
        win32::DeleteObject(mShown);
}

bool MovieWin::ShowFile(CUtilStr& name) {
    name.Append(".PGM");
    FileSpec spec;
    spec.Set(UserPath(name.GetCStr()).GetCStr());
    mLastRead = &Reader();
    return mLastRead->ReadPGM(&spec) && ShowImage(*mLastRead, name);
}

bool MovieWin::ShowImageOf(ImageCursor& images, int32_t k) {
    mLastRead = &Reader();
    return images.Read(k, *mLastRead) && ShowImage(*mLastRead, images.Path());
}

bool MovieWin::ShowImage(CBitmap& image, const CUtilStr& name) {
    // A frame of the size on screen is written into the bitmap on screen: no bitmap is made,
    // filled and deleted per frame, and the pane never holds a deleted one.
    CBitmap* previous = mOnScreen;
    if (mShown != nullptr && image.DrawInto(mShown)) {
        mPane->SetBitmap(mShown);
    } else {
        win32::HBITMAP fresh = image.GetBitmap();
        if (fresh == nullptr) {
            // No bitmap could be made (no memory for it): a failed Show, with the picture on screen
            // kept and the pixels that cannot be shown given back.
            image.Empty();
            return false;
        }
        image.DetachBitmap();
        mPane->SetBitmap(fresh);
        if (mShown != nullptr)
            win32::DeleteObject(mShown);
        mShown = fresh;
    }
    mOnScreen = &image;
    mShownDeep = image.MaxValue() > 0xFF;
    mShownMaximum = image.MaxValue();
    // Beside a deep picture, the image before is kept as the next read's room when it is a frame's
    // size; a large one gives its memory back, so that a large picture on screen costs what it did
    // with one image. Beside an 8-bit picture, which is its own room, it is not needed at all.
    if (previous != &image && (!mShownDeep || previous->PixelCount() > spareRoom))
        previous->Empty();
    mState.shownFile.Assign(name);
    mState.width = mPane->BitmapWidth();
    mState.height = mPane->BitmapHeight();
    FitViewToPane();
    return true;
}

void MovieWin::FitViewToPane() {
    const ZafRegionStruct pane = mPane->Region();
    if (mView->VirtualWidth() != pane.Width() || mView->VirtualHeight() != pane.Height())
        mView->SetContentSize(pane.Width(), pane.Height());
}

void MovieWin::ChangeContrast() {
    // The two images share the choice: setting it through one sets it for both.
    mImages[0].SetContrast(NextContrast(mContrast.mode));
    CUtilStr text(ContrastText(mContrast.mode));
    SetStatus(text);
    // The picture on screen again under the new contrast, into the bitmap on screen.
    if (mShownDeep && mOnScreen->Remap() && mShown != nullptr && mOnScreen->DrawInto(mShown))
        mPane->SetBitmap(mShown);
}

ZafEventType MovieWin::Event(const ZafEventStruct& event) {
    // Seen on its way down to the pane (inside the scrolling view), in the pane's coordinates.
    if (!event.atTarget && event.type == ZafEvMouse && event.target == mPane &&
        (event.mouseFlags & ZafMouseMove) != 0) {
        const PaneZoom zoom = mPane->Zoom();
        const double scale = static_cast<double>(zoom.num) / zoom.den;
        if (mShownDeep)
            SetStatus(ReadoutText(*mOnScreen, event.position.x, event.position.y, scale));
        else if (mShown != nullptr)
            SetStatus(
                ReadoutText(mShown, mShownMaximum, event.position.x, event.position.y, scale));
    }
    return TvWindow::Event(event);
}

void MovieWin::SetStatus(const CUtilStr& text) {
    mStatus.Assign(text);
    mStatusLine->SetText(mStatus.GetCStr());
}

void MovieWin::UpdateStatus() {
    mStatusAt = win32::timeGetTime();
    SetStatus(StatusLineText(mState));
    const CUtilStr shown = ShownText(mState);
    mPane->SetAccessibleName(shown.Length() > 0 ? shown.GetCStr() : "no picture");
}

void MovieWin::FrameShown(int32_t frame) {
    const uint32_t now = win32::timeGetTime();
    mRate.Shown(now);
    const bool first = mState.play != StatusState::Playing || mState.frame < 0;
    mState.play = StatusState::Playing;
    mState.frame = frame;
    if (first || now - mStatusAt >= statusPeriod) {
        mState.rateTenths = mRate.TenthsPerSecond(now);
        UpdateStatus();
    }
}

void MovieWin::PlayerChanged() {
    const SeriesNumbering& numbering = mPlayer.Numbering();
    mState.pattern = numbering.width >= 2 ? NumberingText(numbering) : CUtilStr();
    mState.loop = mPlayer.Loop();
    mState.follow = mPlayer.Follow();
    StatusState play = mState.play;
    switch (mPlayer.State()) {
    case PlayState::Idle:
        break;
    case PlayState::Playing:
        // Each frame of a play says so itself (FrameShown), at most every statusPeriod ms.
        if (mState.play == StatusState::Playing)
            return;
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
        play = mPlayer.ShownFrame() < 0 ? StatusState::CannotStart : StatusState::Ended;
        break;
    }
    mState.play = play;
    mState.frame = mPlayer.ShownFrame();
    mState.waitingFor = mPlayer.FrameNumber();
    mState.failure = mPlayer.Why();
    mState.failedFile.Assign(mPlayer.TriedFile());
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
            mState.failure = Image().Failure();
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
        return HandlePlayerCommand(code) || TvWindow::HandleMessage(code, data);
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
