#pragma once
// The gallery's windows. The main window carries a menu bar whose Edit entries follow the focus,
// a popup menu and a font menu that report picks, and commands that open the other windows: a
// dialog, a splash window, a scrolled view of a large drawing with auto-scroll while dragging, a
// text editor that reports changes when left, and printing of a few pages.
//
// Every report is shown in the main window's status line and written to standard output as a line
// "gallery: ...", which the end-to-end tests read.

#include "ui/TvWindow.h"

#include <cstdint>
#include <string>

class TvMenuBar;

constexpr int32_t cmdOpenDialog = 0x446C6F67;   // 'Dlog'
constexpr int32_t cmdOpenSplash = 0x53706C68;   // 'Splh'
constexpr int32_t cmdOpenScroll = 0x5363726C;   // 'Scrl'
constexpr int32_t cmdOpenEditor = 0x54657874;   // 'Text'
constexpr int32_t cmdPrint = 0x50726E74;        // 'Prnt'
constexpr int32_t cmdColourPicked = 0x436C7270; // 'Clrp'
constexpr int32_t cmdFontPicked = 0x466E7470;   // 'Fntp'
constexpr int32_t cmdTextChanged = 0x54786368;  // 'Txch'

void GalleryReport(const std::string& line);

class GalleryWindow : public TvWindow {
public:
    explicit GalleryWindow(const std::string& pdfPath);
    ~GalleryWindow() override;

    bool HandleMessage(int32_t code, void* data) override;
    void RequestMenuUpdate() override;
    // Opens the splash window over this one.
    void OpenSplash();

private:
    void Report(const std::string& line);

    TvMenuBar* mBar;
    class TvPopupMenu* mColours;
    class FontPopupMenu* mFonts;
    std::string mPdfPath;
    std::string mLastMenuState;
};
