#pragma once
// Anything that prints page by page. A subclass says how many pages it has and draws one page at a
// time on mPrintDC; Print runs the print dialog (or reuses the last confirmed choices, or skips
// it), opens one document on the kit's printer and calls PrintPage once per page and copy, in the
// order the user chose: whole copies one after the other when collating, else each page as many
// times as there are copies before the next.
//
// PrintSettings holds the choices of the last print dialog for every Printable of the process, and
// PrintSettingsValid says whether that dialog was confirmed. Objects are never deleted through a
// Printable pointer, so it has no virtual destructor.

#include "platform/kit/ZafPrinter.h"

#include <cstdint>

extern ZafPrintRange PrintSettings;
extern bool PrintSettingsValid;

// The range record for printing all of a document of pageCount pages once.
ZafPrintRange DefaultPrintSettings(int32_t pageCount);

class Printable {
public:
    // Modes of Print.
    static constexpr int32_t printWithDialog = 0;
    static constexpr int32_t printAgain = 1; // the last confirmed choices; a dialog when none
    static constexpr int32_t printAll = 2;   // every page once, no dialog

    // True when the pages went to the printer; false when the dialog was cancelled, the mode is
    // unknown or the printer could not begin the document (nothing is printed then).
    virtual bool Print(const char* name, int32_t mode);
    virtual int32_t GetPageCount() = 0;
    // Draws page (from 1) with its top left at (left, top) of the device context, in device pixels.
    // Print always passes 0, 0; a preview that lays several pages on one surface passes each page's
    // place.
    virtual void PrintPage(int32_t page, int32_t left, int32_t top) = 0;
    virtual void SetPrintContext(win32::HDC dc);
    // The hook for a page setup command (paper, margins) of the subclass's own; Print does not call
    // it, and by default it does nothing.
    virtual void PageSetup();

    // The printer Print uses; the kit's printer unless a test gives another.
    void SetPrinter(ZafPrinter* printer) { mPrinter = printer; }

protected:
    Printable() = default;
    ~Printable() = default;
    Printable(const Printable&) = default;
    Printable& operator=(const Printable&) = default;

    win32::HDC mPrintDC = nullptr;

private:
    ZafPrinter* mPrinter = nullptr;
};
