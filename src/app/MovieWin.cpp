#include "app/MovieWin.h"

#include "app/ImageCursor.h"
#include "app/PixelReadout.h"
#include "app/ShowWarning.h"
#include "io/FileSpec.h"
#include "ui/BitmapPane.h"

namespace {

// Pixels of the picture before that stay allocated for the next read (a 1920 x 1080 frame is 2^21).
constexpr uint32_t spareRoom = uint32_t{1} << 22;

} // namespace

MovieWin::MovieWin() : TvWindow(350, 350, "PGM Movie", nullptr) {
    AddLabel(5, 0, 100, "Series Name:", 0, 0, 0);
    AddLabel(5, 25, 100, "Delay (ms):", 0, 0, 0);
    AddLabel(5, 50, 100, "PGM Name:", 0, 0, 0);
    AddEditField(100, 0, 90, idSeries, 0);
    AddEditField(100, 25, 90, idDelay, 0);
    AddEditField(100, 50, 90, idFile, 0);
    AddButton(200, 25, 60, 20, "Play", cmdPlay, 0, false);
    AddButton(265, 25, 60, 20, "Stop", cmdStop, 0, false);
    AddButton(200, 50, 60, 20, "Show", cmdShow, 0, false);
    mPane = new BitmapPane(0, 80, nullptr);
    Add(mPane);
    SetFieldText(idDelay, "100");
    for (CBitmap& image : mImages)
        image.ShareContrast(&mContrast);
    BindKey('T', ZafModCtrl, cmdContrast);
    OpenWindow();
    mPane->SetMouseTracking(true);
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
    spec.Set(name.GetCStr());
    mLastRead = &Reader();
    return mLastRead->ReadPGM(&spec) && ShowImage(*mLastRead);
}

bool MovieWin::ShowNextImage(ImageCursor& images) {
    mLastRead = &Reader();
    return images.ReadNext(*mLastRead) && ShowImage(*mLastRead);
}

bool MovieWin::ShowImage(CBitmap& image) {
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
    // The picture before is kept as the next read's room when it is a frame's size; a large one
    // gives its memory back, so that a large picture on screen costs what it did with one image.
    if (previous->PixelCount() > spareRoom)
        previous->Empty();
    return true;
}

void MovieWin::ChangeContrast() {
    // The two images share the choice: setting it through one sets it for both.
    mImages[0].SetContrast(NextContrast(mContrast.mode));
    CUtilStr text(ContrastText(mContrast.mode));
    SetStatus(text);
    // The picture on screen again under the new contrast, into the bitmap on screen.
    if (mOnScreen->Remap() && mShown != nullptr && mOnScreen->DrawInto(mShown))
        mPane->SetBitmap(mShown);
}

ZafEventType MovieWin::Event(const ZafEventStruct& event) {
    if (event.atTarget && event.type == ZafEvMouse && event.target == mPane &&
        (event.mouseFlags & ZafMouseMove) != 0)
        SetStatus(ReadoutText(*mOnScreen, event.position.x, event.position.y, 1.0));
    return TvWindow::Event(event);
}

void MovieWin::SetStatus(const CUtilStr& text) {
    mStatus.Assign(text);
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
        if (!ShowFile(text))
            ShowWarning("Error opening PGM");
        return true;
    case cmdPlay:
        text.Wipe();
        GetFieldText(idSeries, text);
        mContrast.held = {};
        mPlayer.Start(this, text, GetFieldValue(idDelay));
        return true;
    case cmdStop:
        mPlayer.Pause();
        return true;
    case cmdContrast:
        ChangeContrast();
        return true;
    default:
        return TvWindow::HandleMessage(code, data);
    }
}
