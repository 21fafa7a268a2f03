#pragma once
// The gallery's windows. The main window carries a menu bar whose Edit entries follow the focus,
// a popup menu and a font menu that report picks, and commands that open the other windows: a
// dialog, a splash window, a scrolled view of a large drawing with auto-scroll while dragging, a
// text editor that reports changes when left, and printing of a few pages.
//
// Every report is shown in the main window's status line and written to standard output as a line
// "gallery: ...", which the end-to-end tests read.

#include "ui/Commands.h"
#include "ui/TvWindow.h"

#include <cstdint>
#include <string>

class TvMenuBar;

constexpr int32_t cmdOpenDialog = FourCC("Dlog");
constexpr int32_t cmdOpenSplash = FourCC("Splh");
constexpr int32_t cmdOpenScroll = FourCC("Scrl");
constexpr int32_t cmdOpenEditor = FourCC("Text");
constexpr int32_t cmdPrint = FourCC("Prnt");
constexpr int32_t cmdColourPicked = FourCC("Clrp");
constexpr int32_t cmdFontPicked = FourCC("Fntp");
constexpr int32_t cmdTextChanged = FourCC("Txch");

void GalleryReport(const std::string& line);

class GalleryWindow : public TvWindow {
public:
    explicit GalleryWindow(const std::string& pdfPath);
    ~GalleryWindow() override;

    bool HandleMessage(int32_t code, void* data) override;
    // The window's own commands (print, the splash and the windows it opens) are always enabled.
    bool IsItemEnabled(int32_t code, bool* checkMark) override;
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
