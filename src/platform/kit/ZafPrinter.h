#pragma once
// The kit's printer: the system print dialog on a range record, and print documents made of pages.
//
// There is one printer per process (Default). Documents nest: BeginDocument counts, and only the
// outermost begin opens the print job (the outermost end closes it), so a document printed inside
// another one becomes part of it. Each BeginPage/EndPage pair is one page of the job; the device
// context draws on the current page, its origin at the page's top left, clipped to the page.
//
// Where no printer is installed the job is a PDF file: the dialog offers the file set with
// SetOutputFile, and a job started without a dialog writes there. A job with nowhere to go fails at
// its begin (non-zero) and leaves nothing open.
//
// Tests replace the print dialog through SetPrintDialogHook; the hook gets the range record as the
// dialog would and answers confirm or cancel.

#include "platform/win32/Gdi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPrinter;

// The print dialog's range record. A confirmed dialog writes collate and copies, and the range the
// user chose, or the whole of [minPage, maxPage] when the user chose none.
struct ZafPrintRange {
    bool collate = false;
    int32_t copies = 0;
    int32_t fromPage = 0;
    int32_t toPage = 0;
    int32_t minPage = 0;
    int32_t maxPage = 0;
};

class ZafPrinter {
public:
    using DialogHook = std::function<bool(ZafPrintRange&)>;

    // The process's printer, made on first use; it goes with the application object.
    static ZafPrinter& Default();

    ZafPrinter();
    ~ZafPrinter();
    ZafPrinter(const ZafPrinter&) = delete;
    ZafPrinter& operator=(const ZafPrinter&) = delete;

    // The system print dialog on range; true when confirmed. A cancelled dialog leaves range alone.
    bool PrintDialog(ZafPrintRange& range);
    // Replaces the dialog (tests); an empty hook brings the real dialog back.
    void SetPrintDialogHook(DialogHook hook);

    // The PDF file a job goes to when there is no printer, or when forced (SetOutputFile with
    // toFileAlways). An empty path clears it.
    void SetOutputFile(const std::string& path, bool toFileAlways = false);

    // 0 on success. A null title gives "ZafPrinter Document".
    int BeginDocument(const char* title);
    int EndDocument();
    int BeginPage();
    int EndPage();
    // How many begins are open (0 when no job is running).
    int DocumentDepth() const { return mDepth; }
    const std::string& DocumentTitle() const { return mTitle; }

    // The context that draws on the current page; null outside a document.
    win32::HDC DeviceContext() const { return mDC; }
    // The printable page in device pixels.
    int32_t PageWidth() const;
    int32_t PageHeight() const;

private:
    void EnsurePrinter();

    std::unique_ptr<QPrinter> mPrinter;
    std::unique_ptr<QPainter> mPainter;
    DialogHook mHook;
    std::string mOutputFile;
    bool mToFileAlways = false;
    int mDepth = 0;
    int mPagesBegun = 0;
    bool mInPage = false;
    std::string mTitle;
    win32::HDC mDC = nullptr;
};
