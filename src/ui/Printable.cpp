/*
 * Turns a print mode into a page range and copy count, then has the subclass draw each page
 * between BeginPage and EndPage inside one document. The dialog's choices live in two globals, so
 * printAgain on one object can reuse what was confirmed for another.
 */
#include "ui/Printable.h"

ZafPrintRange PrintSettings;
bool PrintSettingsValid = false;

ZafPrintRange DefaultPrintSettings(int32_t pageCount) {
    ZafPrintRange range;
    range.collate = false;
    range.copies = 1;
    range.fromPage = 1;
    range.toPage = pageCount;
    range.minPage = 1;
    range.maxPage = pageCount;
    return range;
}

bool Printable::Print(const char* name, int32_t mode) {
    const int32_t pageCount = GetPageCount();
    if (mode == printAgain && !PrintSettingsValid)
        mode = printWithDialog;
    ZafPrinter& printer = mPrinter != nullptr ? *mPrinter : ZafPrinter::Default();

    ZafPrintRange settings;
    switch (mode) {
    case printWithDialog:
        PrintSettings = DefaultPrintSettings(pageCount);
        // Cancelling clears the flag even if an earlier dialog was confirmed, so the next
        // printAgain opens the dialog again.
        PrintSettingsValid = printer.PrintDialog(PrintSettings);
        if (!PrintSettingsValid)
            return false;
        settings = PrintSettings;
        break;
    case printAgain:
        settings = PrintSettings;
        break;
    case printAll:
        settings = DefaultPrintSettings(pageCount);
        break;
    default:
        return false;
    }

    if (printer.BeginDocument(name) != 0)
        return false;
    // PrintPage draws on this context, so it has to be set before the first page.
    SetPrintContext(printer.DeviceContext());
    auto printOne = [&](int32_t page) {
        printer.BeginPage();
        PrintPage(page, 0, 0);
        printer.EndPage();
    };
    // Pages 1 to 2 in 2 copies come out as 1, 2, 1, 2 when collated and as 1, 1, 2, 2 otherwise.
    if (settings.collate) {
        for (int32_t copy = 1; copy <= settings.copies; ++copy)
            for (int32_t page = settings.fromPage; page <= settings.toPage; ++page)
                printOne(page);
    } else {
        for (int32_t page = settings.fromPage; page <= settings.toPage; ++page)
            for (int32_t copy = 1; copy <= settings.copies; ++copy)
                printOne(page);
    }
    printer.EndDocument();
    return true;
}

void Printable::SetPrintContext(win32::HDC dc) {
    mPrintDC = dc;
}

void Printable::PageSetup() {}
