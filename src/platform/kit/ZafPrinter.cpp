/*
 * Prints through one QPrinter, made on first need and kept between documents, so the dialog's
 * choices reach the document begun after it. BeginDocument opens a painter on it and wraps that in
 * a device context; pages then follow one another on the same painter until EndDocument takes both
 * down. Documents nest by a depth count, and just the outermost pair starts and ends the job.
 */
#include "platform/kit/ZafPrinter.h"

#include "platform/win32/GdiQt.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ZafPrinter* defaultPrinter = nullptr;

void DestroyDefaultPrinter() {
    delete defaultPrinter;
    // Cleared so that a later Default makes a new printer instead of handing out the deleted one.
    defaultPrinter = nullptr;
}

} // namespace

ZafPrinter& ZafPrinter::Default() {
    if (defaultPrinter == nullptr) {
        defaultPrinter = new ZafPrinter;
        // The print engine holds fonts and paint devices of the GUI application, so the printer
        // must go before the application object does.
        qAddPostRoutine(DestroyDefaultPrinter);
    }
    return *defaultPrinter;
}

ZafPrinter::ZafPrinter() = default;

ZafPrinter::~ZafPrinter() {
    // Each call lowers the depth by one, so a document left open at any depth is still ended.
    while (mDepth > 0)
        EndDocument();
}

void ZafPrinter::EnsurePrinter() {
    if (mPrinter)
        return;
    // Pages are drawn through bitmaps of the page's size; at the screen's resolution a page stays a
    // few megabytes.
    mPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    // An output file alone does not divert the job: it is used when the system has no printer or
    // the caller insists on the file.
    if ((noPrinter || mToFileAlways) && !mOutputFile.empty()) {
        mPrinter->setOutputFormat(QPrinter::PdfFormat);
        mPrinter->setOutputFileName(QString::fromStdString(mOutputFile));
    }
}

void ZafPrinter::SetPrintDialogHook(DialogHook hook) {
    mHook = std::move(hook);
}

void ZafPrinter::SetOutputFile(const std::string& path, bool toFileAlways) {
    mOutputFile = path;
    mToFileAlways = toFileAlways;
    // The output is chosen when the printer is made, so an idle one is dropped and the next use
    // makes it anew. During a document the painter still draws on it, so it stays.
    if (mPrinter && mDepth == 0)
        mPrinter.reset();
}

bool ZafPrinter::PrintDialog(ZafPrintRange& range) {
    if (mHook) {
        // The hook works on a copy, so a refusal leaves the caller's range as it was.
        ZafPrintRange proposed = range;
        if (!mHook(proposed))
            return false;
        range = proposed;
        return true;
    }
    EnsurePrinter();
    QPrinter& printer = *mPrinter;
    printer.setCollateCopies(range.collate);
    printer.setCopyCount(range.copies < 1 ? 1 : range.copies);
    printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (range.minPage >= 1 && range.maxPage >= range.minPage) {
        dialog.setMinMax(range.minPage, range.maxPage);
        dialog.setFromTo(range.fromPage, range.toPage);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    range.collate = printer.collateCopies();
    range.copies = printer.copyCount();
    // Without a chosen page range the whole span is reported: limits of 1 to 10 come back as pages
    // 1 to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        range.fromPage = printer.fromPage();
        range.toPage = printer.toPage();
    } else {
        range.fromPage = range.minPage;
        range.toPage = range.maxPage;
    }
    // The caller prints each copy itself; left in the printer, the count would multiply them.
    printer.setCopyCount(1);
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    return true;
}

int ZafPrinter::BeginDocument(const char* title) {
    // An inner document joins the open one and its title is ignored; after two begins, the first
    // EndDocument just returns 0 and the second ends the job.
    if (mDepth > 0) {
        ++mDepth;
        return 0;
    }
    EnsurePrinter();
    mTitle = title != nullptr ? title : "ZafPrinter Document";
    mPrinter->setDocName(QString::fromStdString(mTitle));
    if (mPrinter->outputFormat() == QPrinter::PdfFormat && mPrinter->outputFileName().isEmpty())
        return -1;
    mPainter = std::make_unique<QPainter>();
    if (!mPainter->begin(mPrinter.get())) {
        mPainter.reset();
        return -1;
    }
    // Set only once the painter has begun, so a failed start leaves no document open.
    mDepth = 1;
    mPagesBegun = 0;
    mInPage = false;
    mDC = win32::CreatePainterDC(mPainter.get());
    return 0;
}

int ZafPrinter::EndDocument() {
    if (mDepth == 0)
        return -1;
    if (--mDepth > 0)
        return 0;
    if (mInPage)
        EndPage();
    // The device context draws through the painter, so it goes first.
    win32::DeleteDC(mDC);
    mDC = nullptr;
    const bool ok = mPainter->end();
    mPainter.reset();
    return ok ? 0 : -1;
}

int ZafPrinter::BeginPage() {
    if (mDepth == 0 || mInPage)
        return -1;
    // The job starts on its first page; every later page is a new sheet.
    if (mPagesBegun > 0 && !mPrinter->newPage())
        return -1;
    ++mPagesBegun;
    mInPage = true;
    // All pages share one painter; a transform or clip left by the previous page would carry over.
    mPainter->resetTransform();
    mPainter->setClipRect(QRect(0, 0, PageWidth(), PageHeight()));
    return 0;
}

int ZafPrinter::EndPage() {
    if (!mInPage)
        return -1;
    // No sheet is ejected here; the next BeginPage does that, so three pages take two newPage
    // calls and no blank sheet trails.
    mInPage = false;
    return 0;
}

int32_t ZafPrinter::PageWidth() const {
    // The printable area inside the margins, in pixels at the printer's resolution; 0 while no
    // printer has been made.
    return mPrinter ? mPrinter->pageLayout().paintRectPixels(mPrinter->resolution()).width() : 0;
}

int32_t ZafPrinter::PageHeight() const {
    return mPrinter ? mPrinter->pageLayout().paintRectPixels(mPrinter->resolution()).height() : 0;
}
