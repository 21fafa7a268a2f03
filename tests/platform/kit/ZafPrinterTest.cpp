/*
 * Runs the printer against PDF files in a temporary folder, so no real device is needed. One test
 * answers the real print dialog from a timer; the other walks through nested documents and pages,
 * where 0 means success and a refused call returns something else.
 */
#include "platform/kit/ZafPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>

namespace {

// Answers the next modal dialog that opens: accept or reject.
void AnswerNextDialog(bool accept) {
    // Must be called before the dialog opens: PrintDialog blocks, and the timer fires inside the
    // dialog's own event loop.
    QTimer::singleShot(50, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST(ZafPrinterTest, RealDialogFillsTheRangeOnConfirmOnly) {
    QTemporaryDir dir;
    ZafPrinter printer;
    printer.SetOutputFile(dir.filePath("dialog.pdf").toStdString(), true);
    // The pages go in as 2 to 3 within limits of 1 to 4, so a result of 1 to 4 shows that the
    // dialog wrote them.
    ZafPrintRange range{true, 2, 2, 3, 1, 4};
    AnswerNextDialog(true);
    ASSERT_TRUE(printer.PrintDialog(range));
    // All pages were chosen (the dialog opens on them): the whole of the limits.
    EXPECT_TRUE(range.collate);
    EXPECT_EQ(range.copies, 2);
    EXPECT_EQ(range.fromPage, 1);
    EXPECT_EQ(range.toPage, 4);

    ZafPrintRange kept{false, 1, 1, 4, 1, 4};
    AnswerNextDialog(false);
    EXPECT_FALSE(printer.PrintDialog(kept));
    EXPECT_EQ(kept.toPage, 4);
}

TEST(ZafPrinterTest, DocumentsNestAndPagesNeedADocument) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("nest.pdf").toStdString();
    ZafPrinter printer;
    printer.SetOutputFile(pdf, true);
    EXPECT_NE(printer.BeginPage(), 0);
    EXPECT_EQ(printer.DeviceContext(), nullptr);
    ASSERT_EQ(printer.BeginDocument(nullptr), 0);
    EXPECT_EQ(printer.DocumentTitle(), "ZafPrinter Document");
    EXPECT_NE(printer.DeviceContext(), nullptr);
    ASSERT_EQ(printer.BeginDocument("inner"), 0);
    EXPECT_EQ(printer.DocumentDepth(), 2);
    EXPECT_EQ(printer.DocumentTitle(), "ZafPrinter Document"); // the outer begin names the job
    EXPECT_EQ(printer.BeginPage(), 0);
    EXPECT_NE(printer.BeginPage(), 0); // one page at a time
    EXPECT_EQ(printer.EndPage(), 0);
    // Ends the inner document only: the depth drops from 2 to 1, and the device context lasts
    // until the outer end brings it to 0.
    EXPECT_EQ(printer.EndDocument(), 0);
    EXPECT_EQ(printer.DocumentDepth(), 1); // the job is still open
    EXPECT_EQ(printer.EndDocument(), 0);
    EXPECT_EQ(printer.DocumentDepth(), 0);
    EXPECT_EQ(printer.DeviceContext(), nullptr);
    // The size is read after the outermost end, when the job is finished.
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    EXPECT_GT(printer.PageWidth(), 0);
}

} // namespace
