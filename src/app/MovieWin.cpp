#include "app/MovieWin.h"

#include "app/ImageCursor.h"
#include "app/PixelReadout.h"
#include "app/PlayDelay.h"
#include "app/SeriesNaming.h"
#include "app/ShowWarning.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafTimeline.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Files.h"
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
    const int32_t timelineTop = statusTop - timelineHeight;
    mView = new TvScroller(-viewBorder, pictureTop - viewBorder, Region().Width() + 2 * viewBorder,
                           timelineTop - (pictureTop - viewBorder));
    AttachToEdges(mView, AttachRight | AttachRightStretch | AttachBottom | AttachBottomStretch);
    mPane = new BitmapPane(0, 0, nullptr);
    mView->Add(mPane);
    // Below the picture, the series as a whole: where the play stands, in/out and the gaps.
    mTimeline = new ZafTimeline(0, timelineTop, Region().Width(), timelineHeight);
    mTimeline->SetValue(moviecmd::cmdSeek);
    mTimeline->SetAccessibleName("Timeline");
    Add(mTimeline);
    AttachToEdges(mTimeline, AttachRight | AttachRightStretch | AttachBottom);
    // What happens first, then the file on screen: a narrow window cuts the least telling part.
    mStatusLine = AddLabel(3, statusTop, Region().Width() - 6, nullptr, 0, 0,
                           AttachRight | AttachRightStretch | AttachBottom);
    mStatusLine->SetAccessibleName("Status");
    SetFieldText(idDelay, "100");
    for (const MovieKey& k : MovieKeys())
        BindKey(k.key, k.modifiers, k.command, k.outsideFields);
    SetMinimumSize(minWidth, minHeight);
    mFront = std::make_unique<CBitmap>();
    mBack = std::make_unique<CBitmap>();
    mFront->ShareContrast(&mContrast);
    mBack->ShareContrast(&mContrast);
    BuildOpenSupport();
    BuildSampleControls();
    OpenWindow();
    mPane->SetMouseTracking(true);
}

void MovieWin::ApplyStartOptions(const StartOptions& options) {
    if (options.settings)
        LoadSettings();
    ApplySampleOptions(options);
    if (options.hasDelay) {
        CUtilStr delay;
        delay.AppendNum(options.delay);
        SetFieldText(idDelay, delay.GetCStr());
    }
    mPlayer.SetLoop(options.loop);
    mPlayer.SetFollow(options.follow);
    TakeReport();
    // A folder plays, a file is shown, each seen whole; nothing gives the window its last size.
    OpenStartName(options);
}

MovieWin::~MovieWin() {
    SaveSettings();
    mPlayer.Finish();
    // A read in flight is called off; its frame goes when it ends.
    mReader.Abandon();
    // The pane goes later with the kit window's children; it draws nothing once the frames (and
    // their bitmaps) are gone, since a deleted bitmap cannot be selected.
}

bool MovieWin::ShowFile(CUtilStr& name) {
    name = PgmPath(name);
    FrameRequest request;
    request.path = UserPath(name.GetCStr());
    return ReadAndShow(request) == PgmFailure::None;
}

PgmFailure MovieWin::ReadAndShow(const FrameRequest& frame) {
    AbandonRead();
    bool read = false;
    if (frame.images != nullptr) {
        read = frame.images->Read(frame.image, *mBack);
    } else {
        FileSpec spec;
        spec.Set(frame.path.GetCStr());
        read = mBack->ReadPGM(&spec);
    }
    return ShowBack(read, frame.images != nullptr ? frame.images->Path() : frame.path);
}

bool MovieWin::ReadsHere(const CUtilStr& path, ReadFor who) const {
    if (mReadWait == 0)
        return false;
    // A small file after reads that were quick is read here, as every read once was: a hop to
    // the worker and back costs a frame of 640 x 480 about a sixth of its time. A large one (a
    // huge plain file, a frame larger than 4K), or any after a read that was slow (a cold cache,
    // a slow disk), goes to the worker. The frames of a play are much alike: after a quick one
    // the next is taken to be quick too, without asking the file's size.
    if (mLastReadMs >= slowRead)
        return false;
    if (who == ReadFor::Player && mLastReadQuick)
        return true;
    win32::WIN32_FILE_ATTRIBUTE_DATA file{};
    if (!win32::GetFileAttributesExA(path.GetCStr(), win32::GetFileExInfoStandard, &file))
        return true; // no file: its read fails at once
    const uint64_t size = uint64_t{file.nFileSizeHigh} << 32 | file.nFileSizeLow;
    return size <= hereLimit;
}

bool MovieWin::StartRead(const CUtilStr& path, ReadFor who, PgmFailure* why) {
    AbandonRead();
    if (ReadsHere(path, who)) {
        const uint32_t start = win32::timeGetTime();
        FileSpec spec;
        spec.Set(path.GetCStr());
        const bool read = mBack->ReadPGM(&spec);
        mLastReadMs = win32::timeGetTime() - start;
        mLastReadQuick = read && mLastReadMs < slowRead;
        *why = ShowBack(read, path);
        return true;
    }
    // The frame read on the worker has a contrast of its own: the choice may change meanwhile.
    mBack->UseContrast(mContrast);
    bool read = false;
    if (!mReader.Read(&mBack, path, mReadWait, &read)) {
        mBack = std::make_unique<CBitmap>();
        mBack->ShareContrast(&mContrast);
        mReadFor = who;
        mState.reading.Assign(path);
        UpdateStatus();
        return false;
    }
    // Quick on the worker: reads may come here again, each asked for its size first.
    mLastReadMs = 0;
    mLastReadQuick = false;
    // A held range the read found stays for the frames after it.
    mContrast.held = mBack->ContrastInUse().held;
    mBack->ShareContrast(&mContrast);
    *why = ShowBack(read, path);
    return true;
}

void MovieWin::ReadEnded(void* context) {
    auto* window = static_cast<MovieWin*>(context);
    bool read = false;
    std::unique_ptr<CBitmap> frame = window->mReader.Take(&read);
    if (frame == nullptr)
        return;
    const CUtilStr path = window->mState.reading;
    window->mState.reading.Wipe();
    window->mContrast.held = frame->ContrastInUse().held;
    frame->ShareContrast(&window->mContrast);
    window->mBack = std::move(frame);
    const PgmFailure why = window->ShowBack(read, path);
    const ReadFor who = window->mReadFor;
    window->mReadFor = ReadFor::Nobody;
    if (who == ReadFor::Player) {
        window->mPlayer.FrameRead(why);
        return;
    }
    window->UpdateStatus();
    if (why == PgmFailure::None)
        return;
    window->ShowFailed(path, why);
}

void MovieWin::AbandonRead() {
    if (!mReader.Busy())
        return;
    mReader.Abandon();
    const ReadFor who = mReadFor;
    mReadFor = ReadFor::Nobody;
    mState.reading.Wipe();
    // The player waits for the read it asked for: it tries that frame again.
    if (who == ReadFor::Player)
        mPlayer.ReadAbandoned();
}

PgmFailure MovieWin::ShowBack(bool read, const CUtilStr& path) {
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
    mState.shownFile.Assign(path);
    mState.width = mFront->Width();
    mState.height = mFront->Height();
    mState.deep = mFront->MaxValue() > 0xFF;
    FitViewToPane();
    return PgmFailure::None;
}

void MovieWin::FitViewToPane() {
    PlaceView();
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
    ZafEventType result = 0;
    if (OpenEvent(event, &result))
        return result;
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
    ShowStatus();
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
    mFitted = command == cmdZoomFit;
    FitViewToPane();
    mState.zoomNum = zoom.num;
    mState.zoomDen = zoom.den;
    UpdateStatus();
}

void MovieWin::ShowCommand() {
    // One string shared by every call, each use emptying it first: kept on purpose, as the window
    // was first written. It is safe even if a call ran inside another (during the warning box):
    // nothing reads the string after the call that could lead to the nested one.
    static CUtilStr text;
    mContrast.held = {};
    text.Wipe();
    GetFieldText(idFile, text);
    text = PgmPath(text);
    PgmFailure why = PgmFailure::None;
    if (!StartRead(UserPath(text.GetCStr()), ReadFor::Show, &why))
        return; // it goes on alone; ReadEnded shows it or warns
    if (why == PgmFailure::None) {
        if (mPlayer.IsPaused() && !mPlayer.Reading())
            mState.play = StatusState::Idle;
        UpdateStatus();
        return;
    }
    ShowFailed(text, why);
}

void MovieWin::ShowFailed(const CUtilStr& file, PgmFailure failure) {
    mState.play = StatusState::ShowFailed;
    mState.failedFile.Assign(file);
    mState.failure = failure;
    UpdateStatus();
    ShowWarning("Error opening PGM", FailureText(file, failure), this);
}

bool MovieWin::HandleMessage(int32_t code, void* data) {
    if (HandleOpenCommand(code))
        return true;
    switch (code) {
    case cmdShow:
        ShowCommand();
        return true;
    case cmdPlay:
        mContrast.held = {};
        PlayFromFields(PlayFocus::Timeline);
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
        if (current == GetControl(idSeries) || current == GetControl(idDelay)) {
            // The focus stays in the field, where the next name or delay is typed. A file or a
            // folder typed there opens as such.
            if (HandleOpenCommand(cmdPlay))
                return true;
            mContrast.held = {};
            PlayFromFields(PlayFocus::Stay);
            return true;
        }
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
