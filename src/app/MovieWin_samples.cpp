// The movie window's tools for seeing the samples: window and level, colour maps, units, save.

#include "app/ColourMap.h"
#include "app/Histogram.h"
#include "app/MovieWin.h"
#include "app/PgmWriter.h"
#include "app/WindowLevelDialog.h"
#include "platform/kit/ZafClipboard.h"
#include "platform/kit/ZafColourBar.h"
#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafFileDialog.h"
#include "platform/kit/ZafHistogram.h"
#include "platform/kit/ZafImageFile.h"
#include "platform/win32/Clock.h"
#include "ui/BitmapPane.h"
#include "ui/TvScroller.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The column to the right of the picture: the histogram's room and the colour bar's, each with a
// gap before it. The view's border stands 2 pixels out, as MovieWin.cpp places it.
constexpr int32_t histogramWidth = 168;
constexpr int32_t colourBarWidth = 72;
constexpr int32_t columnGap = 4;
constexpr int32_t viewBorder = 2;
constexpr int32_t histogramBins = 160;

} // namespace

void MovieWin::BuildSampleControls() {
    // The keys come from the table with the others, the drag from Event; the panes wait hidden.
    const ZafRegionStruct view = mView->Region();
    const int32_t top = view.top + viewBorder;
    mHistogram = new ZafHistogram(0, top, histogramWidth - columnGap, 10);
    mHistogram->SetAccessibleName("Histogram");
    mColourBar = new ZafColourBar(0, top, colourBarWidth - columnGap, 10);
    mColourBar->SetAccessibleName("Colour bar");
    AttachToEdges(mHistogram, 0);
    AttachToEdges(mColourBar, 0);
    mHistogram->SetVisible(false);
    mColourBar->SetVisible(false);
    // A click on the picture gives it the focus, out of the text fields, so that the keys that
    // only work outside them (Ctrl+C copies the picture, not a field's text) reach the window.
    mPane->SetNoncurrent(false);
}

void MovieWin::LayoutSampleColumn() {
    const bool bar = mContrast.map != nullptr;
    const int32_t column = (mHistogramShown ? histogramWidth : 0) + (bar ? colourBarWidth : 0);
    // The column comes beside the picture, not out of it: the window grows by it (within the
    // screen) and gives it back when it goes.
    if (column != mColumnWidth && !mFullScreen) {
        ZafRegionStruct window = Region();
        const ZafRegionStruct screen = AvailableArea();
        int32_t grown = window.Width() + column - mColumnWidth;
        if (screen.Width() > 0)
            grown = std::min(grown, screen.Width());
        grown = std::max(grown, minWidth);
        if (grown != window.Width()) {
            window.right = window.left + grown - 1;
            Resize(window);
        }
    }
    mColumnWidth = column;
    const int32_t width = Region().Width();
    ZafRegionStruct view = mView->Region();
    view.right = width + viewBorder - 1 - column;
    mView->SetRegion(view);
    ReattachToEdges(mView, AttachRight | AttachRightStretch | AttachBottom | AttachBottomStretch);
    int32_t left = width - column + columnGap;
    const int32_t top = view.top + viewBorder;
    const int32_t bottom = view.bottom - viewBorder;
    const auto place = [&](ZafWindowObject* pane, bool shown, int32_t room) {
        if (shown) {
            pane->SetRegion({left, top, left + room - columnGap - 1, bottom});
            ReattachToEdges(pane, AttachRight | AttachBottom | AttachBottomStretch);
            left += room;
        }
        pane->SetVisible(shown);
    };
    place(mHistogram, mHistogramShown, histogramWidth);
    place(mColourBar, bar, colourBarWidth);
}

MovieWin::CountLater::CountLater(MovieWin& window) : TvThread(0, true), mWindow(window) {
    Pause();
}

void MovieWin::CountLater::Step() {
    Pause();
    mWindow.UpdateSamplePanes(true);
}

void MovieWin::LabelColourBar(SampleRange shown) {
    // Values alone beside the strip, the unit's name in the middle: a narrow bar has no room for
    // "-273.15 degC" at each end.
    const auto value = [this](uint32_t sample) {
        CUtilStr text;
        if (mHasUnits)
            text = mUnits.ValueText(sample);
        else
            text.AppendNum(static_cast<int32_t>(sample));
        return std::string(text.GetCStr() != nullptr ? text.GetCStr() : "");
    };
    const std::string middle = mHasUnits && mUnits.Name()[0] != '\0'
                                   ? std::string(mUnits.Name())
                                   : value(shown.low + (shown.high - shown.low) / 2);
    mColourBar->SetLabels(value(shown.low), middle, value(shown.high));
}

bool MovieWin::CountIfDue(bool countNow) {
    const win32::HBITMAP on = mPane->ShownBitmap();
    const uint32_t now = win32::timeGetTime();
    const bool playing = mState.play == StatusState::Playing;
    if (on == mCountedOf || (playing && !countNow && now - mCountedAt < histogramPeriod))
        return false;
    if (playing && !countNow) {
        if (mCountLater.IsPaused())
            mCountLater.RunAfter(countAfterPaint);
        return false;
    }
    mFront->CountSamples(&mCounts);
    std::string summary = "minimum " + std::to_string(mCounts.Minimum()) + ", maximum " +
                          std::to_string(mCounts.Maximum()) + ", mean ";
    char mean[32];
    std::snprintf(mean, sizeof mean, "%.1f", mCounts.Mean());
    mHistogram->SetSummary(summary + mean);
    mCountedOf = on;
    mCountedAt = now;
    return true;
}

void MovieWin::UpdateSamplePanes(bool countNow) {
    const SampleRange shown = mFront->ShownRange();
    const uint32_t maximum = WindowMaximum();
    if (mContrast.map != nullptr)
        LabelColourBar(shown);
    if (!mHistogramShown)
        return;
    const bool recount = CountIfDue(countNow);
    // A deep picture's bars span its own darkest to brightest and the window shown, not the
    // whole 0..65535 that a 12-bit camera's frame fills a sliver of; bytes span 0..255.
    const bool deep = maximum > 0xFF;
    const uint32_t low = deep ? std::min(mCounts.Minimum(), shown.low) : 0;
    const uint32_t high = deep ? std::max(mCounts.Maximum(), shown.high) : 0xFF;
    // Each bar takes the same whole number of values (the last one may take fewer), so that a
    // flat histogram is drawn flat, not as a comb of bars of one value and of two.
    const uint64_t span = uint64_t{high} - low + 1;
    const uint64_t perBin = (span + histogramBins - 1) / histogramBins;
    const auto binCount = static_cast<std::size_t>((span + perBin - 1) / perBin);
    if (recount || low != mCountedRange.low || high != mCountedRange.high) {
        std::vector<uint64_t> bins(binCount);
        for (uint32_t v = low; v <= high; ++v)
            bins[static_cast<std::size_t>((v - low) / perBin)] += mCounts.CountOf(v);
        mHistogram->SetCounts(std::move(bins));
        mCountedRange = {low, high};
    }
    const auto binOf = [low, perBin, binCount](uint32_t v) {
        const uint64_t from = v > low ? v - low : 0;
        return static_cast<int32_t>(std::min<uint64_t>(binCount - 1, from / perBin));
    };
    mHistogram->SetMarks(binOf(shown.low), binOf(shown.high));
}

void MovieWin::ApplySampleOptions(const StartOptions& options) {
    SetColourMap(options.map);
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
    const bool barBefore = mContrast.map != nullptr;
    mContrast.map = map;
    if (mFront->Recolour())
        mPane->SetBitmap(mFront->GetBitmap());
    mColourBar->SetColours(map != nullptr ? map->Table() : nullptr);
    if (barBefore != (map != nullptr))
        LayoutSampleColumn();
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
    UpdateSamplePanes();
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
    const std::vector<std::string> filters = {"The frame's own samples (*.pgm)",
                                              "The picture as shown (*.png)"};
    std::string suggested = mState.shownFile.GetCStr();
    const std::size_t slash = suggested.rfind('/');
    if (slash != std::string::npos)
        suggested = suggested.substr(slash + 1);
    if (!ZafFileDialog::AskSaveName(this, "Save the frame", suggested, filters, &chosen, &filter) ||
        chosen.empty())
        return;
    CUtilStr said;
    bool saved = false;
    CUtilStr why;
    if (filter == 1) {
        // What is on screen, at its zoom, through its window and map.
        std::string reason;
        saved = ZafImageFile::SaveShownAsPng(mPane, chosen, &reason);
        why.Append(reason.c_str());
    } else {
        PgmWriter writer;
        saved = writer.Write(chosen.c_str(), *mFront);
        if (!saved)
            writer.ErrorText(&why);
    }
    if (saved) {
        said.Append("saved ");
        said.Append(chosen.c_str());
    } else {
        said.Append("cannot save ");
        said.Append(chosen.c_str());
        said.Append(": ");
        said.Append(&why);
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
    case cmdHistogram:
        mHistogramShown = !mHistogramShown;
        mCountedOf = nullptr;
        LayoutSampleColumn();
        UpdateStatus();
        return true;
    case cmdNextMap:
        NextColourMap();
        return true;
    case cmdCopyView:
        if (mFront->PixelCount() > 0)
            ZafClipboard::CopyImageOf(mPane);
        return true;
    case cmdSaveFrame:
        SaveFrame();
        return true;
    case cmdSaveSeries:
        SaveSeries();
        return true;
    default:
        return false;
    }
}
