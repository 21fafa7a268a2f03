// The movie window's tools for seeing the samples: window and level, colour maps, units, save.

#include "app/ColourMap.h"
#include "app/Histogram.h"
#include "app/MovieWin.h"
#include "app/PgmWriter.h"
#include "app/WindowLevelDialog.h"
#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafFileDialog.h"
#include "ui/BitmapPane.h"

#include <string>
#include <vector>

void MovieWin::BuildSampleControls() {
    // Nothing to place yet: the keys come from the table with the others, the drag from Event.
    mContrast.map = nullptr;
}

void MovieWin::ApplySampleOptions(const StartOptions& options) {
    mContrast.map = options.map;
    mHasUnits = options.hasUnits;
    if (options.hasUnits)
        mUnits = options.units;
}

uint32_t MovieWin::WindowMaximum() const {
    return mFront->MaxValue() > 0xFF ? static_cast<uint32_t>(mFront->MaxValue()) : 0xFFu;
}

SampleWindow MovieWin::ShownWindow() const {
    const SampleRange range = mFront->ShownRange();
    return {range.low, range.high};
}

void MovieWin::ShowContrast() {
    if (mFront->Remap())
        mPane->SetBitmap(mFront->GetBitmap());
    UpdateStatus();
    if (WindowLevelDialog::Open() != nullptr)
        WindowLevelDialog::Open()->Fill();
}

void MovieWin::SetWindow(SampleWindow window) {
    const uint32_t maximum = WindowMaximum();
    if (!IsSoundWindow(window, maximum))
        window = WindowOfLevel(LevelOfWindow(window), maximum);
    mContrast.mode = ContrastMode::Window;
    mContrast.window = window;
    mContrast.autoWindow = false;
    ShowContrast();
}

void MovieWin::SetColourMap(const ColourMap* map) {
    // The gray map is the gray ramp, which keeps the gray road onto the screen.
    if (map != nullptr && map == &ColourMap::At(0))
        map = nullptr;
    mContrast.map = map;
    if (mFront->Recolour())
        mPane->SetBitmap(mFront->GetBitmap());
    UpdateStatus();
}

void MovieWin::NextColourMap() {
    int32_t next = 1;
    for (int32_t m = 0; m < ColourMap::Count(); ++m)
        if (&ColourMap::At(m) == mContrast.map)
            next = (m + 1) % ColourMap::Count();
    SetColourMap(&ColourMap::At(next));
}

void MovieWin::FillSampleStatus() {
    if (mState.saved.Length() > 0 && mPane->ShownBitmap() != mSavedOf)
        mState.saved.Wipe();
    const SampleRange shown = mFront->ShownRange();
    mState.contrast = mContrast.mode;
    mState.shownLow = shown.low;
    mState.shownHigh = shown.high;
    mState.maximum = static_cast<int32_t>(WindowMaximum());
    mState.autoWindow = mContrast.autoWindow;
    mState.mapName = mContrast.map != nullptr ? mContrast.map->Name() : nullptr;
}

bool MovieWin::DragSampleWindow(const ZafEventStruct& event) {
    if (event.atTarget || event.type != ZafEvMouse || event.target != mPane)
        return mWindowDrag;
    const bool rightDown = (event.mouseFlags & ZafMouseRightDown) != 0;
    const bool moved = (event.mouseFlags & ZafMouseMove) != 0;
    if (!mWindowDrag) {
        // A press of the right button (a move with it held begins nothing: the press was
        // elsewhere).
        if (rightDown && !moved && mFront->PixelCount() > 0) {
            mWindowDrag = true;
            mDragX = event.position.x;
            mDragY = event.position.y;
            mDragStart = ShownWindow();
        }
        return mWindowDrag;
    }
    if (!rightDown) {
        mWindowDrag = false;
        return false;
    }
    if (moved) {
        const SampleWindow window = DragWindow(mDragStart, event.position.x - mDragX,
                                               event.position.y - mDragY, WindowMaximum());
        if (mContrast.mode != ContrastMode::Window || window.low != mContrast.window.low ||
            window.high != mContrast.window.high)
            SetWindow(window);
    }
    return true;
}

void MovieWin::SaveFrame() {
    if (mFront->PixelCount() == 0)
        return;
    std::string chosen;
    int32_t filter = 0;
    const std::vector<std::string> filters = {"The frame's own samples (*.pgm)"};
    std::string suggested = mState.shownFile.GetCStr();
    const std::size_t slash = suggested.rfind('/');
    if (slash != std::string::npos)
        suggested = suggested.substr(slash + 1);
    if (!ZafFileDialog::AskSaveName(this, "Save the frame", suggested, filters, &chosen, &filter) ||
        chosen.empty())
        return;
    PgmWriter writer;
    CUtilStr said;
    if (writer.Write(chosen.c_str(), *mFront)) {
        said.Append("saved ");
        said.Append(chosen.c_str());
    } else {
        said.Append("cannot save ");
        said.Append(chosen.c_str());
        said.Append(": ");
        writer.ErrorText(&said);
    }
    mState.saved = said;
    mSavedOf = mPane->ShownBitmap();
    UpdateStatus();
}

bool MovieWin::HandleSampleCommand(int32_t code) {
    switch (code) {
    case cmdAutoWindow: {
        if (mFront->PixelCount() == 0)
            return true;
        Histogram histogram;
        mFront->CountSamples(&histogram);
        SetWindow(AutoWindow(histogram, WindowMaximum()));
        mContrast.autoWindow = true;
        UpdateStatus();
        return true;
    }
    case cmdResetWindow:
        mFront->SetContrast(ContrastMode::ScaleByMaximum);
        mContrast.autoWindow = false;
        ShowContrast();
        return true;
    case cmdTypeWindow:
        if (WindowLevelDialog::Open() == nullptr)
            (new WindowLevelDialog(this))->OpenWindow();
        return true;
    case cmdNextMap:
        NextColourMap();
        return true;
    case cmdSaveFrame:
        SaveFrame();
        return true;
    default:
        return false;
    }
}
