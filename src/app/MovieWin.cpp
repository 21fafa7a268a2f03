#include "app/MovieWin.h"

#include "app/ShowWarning.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafEvent.h"
#include "ui/BitmapPane.h"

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
    BindPlayerKeys();
    OpenWindow();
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
    if (!mImage.ReadPGM(&spec))
        return false;
    // A frame of the size on screen is written into the bitmap on screen: no bitmap is made,
    // filled and deleted per frame, and the pane never holds a deleted one.
    if (mShown != nullptr && mImage.DrawInto(mShown)) {
        mPane->SetBitmap(mShown);
        return true;
    }
    win32::HBITMAP fresh = mImage.GetBitmap();
    if (fresh == nullptr) {
        // No bitmap could be made (no memory for it): a failed Show, with the picture on screen
        // kept and the pixels that cannot be shown given back.
        mImage.Empty();
        return false;
    }
    mImage.DetachBitmap();
    mPane->SetBitmap(fresh);
    if (mShown != nullptr)
        win32::DeleteObject(mShown);
    mShown = fresh;
    return true;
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
        text.Wipe();
        GetFieldText(idFile, text);
        if (!ShowFile(text))
            ShowWarning("Error opening PGM");
        return true;
    case cmdPlay:
        text.Wipe();
        GetFieldText(idSeries, text);
        mPlayer.Start(this, text, GetFieldValue(idDelay));
        return true;
    case cmdStop:
        mPlayer.Stop();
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
