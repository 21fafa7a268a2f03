/*
 * Tests how a printable document turns its settings into page calls, and how Print opens, shares
 * and closes the printer's document. A recording subclass logs the pages, and a hook replaces the
 * print dialog: a test sets answer and confirm beforehand, then reads dialogs and shown. Output
 * goes to a PDF in a temporary folder, where some tests count the real pages. The last confirmed
 * settings are global and outlive a document, so the fixture resets them before each test.
 */
#include "ui/Printable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records each page it is asked for, and what the printer looked like at that moment.
class PageRecorder : public Printable {
public:
    PageRecorder(int32_t pages, ZafPrinter& printer) : mPages(pages), mPrinter(printer) {
        SetPrinter(&printer);
    }
    int32_t GetPageCount() override { return mPages; }
    // Draws nothing. The expectations check that a page is requested only while a document is
    // open, and that mPrintDC is already the printer's own context by then.
    void PrintPage(int32_t page, int32_t left, int32_t top) override {
        calls.push_back(page);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, 0);
        EXPECT_GT(mPrinter.DocumentDepth(), 0);
        EXPECT_NE(mPrintDC, nullptr);
        EXPECT_EQ(mPrintDC, mPrinter.DeviceContext());
    }
    std::vector<int32_t> calls;

private:
    int32_t mPages;
    ZafPrinter& mPrinter;
};

class PrintableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so no test runs without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("out.pdf").toStdString();
        printer.SetOutputFile(pdf, true);
        printer.SetPrintDialogHook([this](ZafPrintRange& range) {
            ++dialogs;
            // Keeps what the caller offered before the answer overwrites it. A cancel returns
            // false and leaves range as it came.
            shown = range;
            if (!confirm)
                return false;
            range = answer;
            return true;
        });
        PrintSettings = ZafPrintRange{};
        PrintSettingsValid = false;
    }

    // The dialog's answer: copies 2, pages 2 to 3 of the given limits.
    void AnswerTwoCopiesOfPagesTwoToThree(bool collate) {
        answer = DefaultPrintSettings(3);
        answer.copies = 2;
        answer.fromPage = 2;
        answer.toPage = 3;
        answer.collate = collate;
    }

    QTemporaryDir dir;
    std::string pdf;
    ZafPrinter printer;
    int dialogs = 0;
    bool confirm = true;
    ZafPrintRange shown;
    ZafPrintRange answer;
};

int PdfPageCount(const std::string& path) {
    // The count comes from the "Pages:" line of pdfinfo. Other lines do not match the pattern and
    // leave pages alone, so it stays -1 when the tool or the file is missing.
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[512];
    int pages = -1;
    while (fgets(line, sizeof line, pipe) != nullptr)
        std::sscanf(line, "Pages: %d", &pages);
    pclose(pipe);
    return pages;
}

TEST_F(PrintableTest, PrintAllPrintsEachPageOnceWithoutDialog) {
    PageRecorder doc(3, printer);
    EXPECT_TRUE(doc.Print("three", Printable::printAll));
    EXPECT_EQ(doc.calls, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(dialogs, 0);
    // Printing everything involves no dialog, so it leaves no confirmed settings for printAgain to
    // reuse.
    EXPECT_FALSE(PrintSettingsValid);
    EXPECT_EQ(printer.DocumentDepth(), 0);
    EXPECT_EQ(printer.DocumentTitle(), "three");
}

TEST_F(PrintableTest, DialogChoicesGiveThePageOrder) {
    for (bool collate : {false, true}) {
        AnswerTwoCopiesOfPagesTwoToThree(collate);
        PageRecorder doc(3, printer);
        EXPECT_TRUE(doc.Print(nullptr, Printable::printWithDialog));
        // Collated copies repeat the whole range; otherwise a page is repeated before the next one
        // comes.
        EXPECT_EQ(doc.calls, collate ? (std::vector<int32_t>{2, 3, 2, 3})
                                     : (std::vector<int32_t>{2, 2, 3, 3}));
        // A null title leaves the printer with this default one.
        EXPECT_EQ(printer.DocumentTitle(), "ZafPrinter Document");
    }
    // The dialog was offered the defaults for the page count.
    EXPECT_FALSE(shown.collate);
    EXPECT_EQ(shown.copies, 1);
    EXPECT_EQ(shown.fromPage, 1);
    EXPECT_EQ(shown.toPage, 3);
    EXPECT_EQ(shown.minPage, 1);
    EXPECT_EQ(shown.maxPage, 3);
}

TEST_F(PrintableTest, PrintAgainReusesOnlyAConfirmedDialog) {
    AnswerTwoCopiesOfPagesTwoToThree(true);
    PageRecorder doc(3, printer);
    // No dialog confirmed yet: mode 1 shows one.
    EXPECT_TRUE(doc.Print("a", Printable::printAgain));
    EXPECT_EQ(dialogs, 1);
    // Now the same choices without a dialog, for another document too.
    PageRecorder other(5, printer);
    EXPECT_TRUE(other.Print("b", Printable::printAgain));
    EXPECT_EQ(dialogs, 1);
    // The range confirmed for three pages is reused as it is, not widened to the five pages of
    // this document.
    EXPECT_EQ(other.calls, (std::vector<int32_t>{2, 3, 2, 3}));
    // A cancelled dialog prints nothing and makes mode 1 ask again.
    confirm = false;
    PageRecorder cancelled(3, printer);
    EXPECT_FALSE(cancelled.Print("c", Printable::printWithDialog));
    EXPECT_TRUE(cancelled.calls.empty());
    EXPECT_FALSE(PrintSettingsValid);
    EXPECT_FALSE(cancelled.Print("c", Printable::printAgain));
    // Three in all: the confirmed one, the cancelled one, and the one printAgain had to show
    // because the cancel cleared PrintSettingsValid.
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(printer.DocumentDepth(), 0);
}

TEST_F(PrintableTest, UnknownModeAndFailedBeginPrintNothing) {
    PageRecorder doc(3, printer);
    // A mode outside the known ones is refused before a dialog is shown or a page is asked for.
    EXPECT_FALSE(doc.Print("x", 7));
    EXPECT_FALSE(doc.Print("x", -1));
    EXPECT_EQ(dialogs, 0);
    // A job with nowhere to go fails at its begin.
    printer.SetOutputFile(dir.filePath("no/such/folder/out.pdf").toStdString(), true);
    EXPECT_FALSE(doc.Print("x", Printable::printAll));
    EXPECT_TRUE(doc.calls.empty());
    EXPECT_EQ(printer.DocumentDepth(), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintableTest, EmptyRangesStillOpenAndCloseTheDocument) {
    answer = DefaultPrintSettings(3);
    // From 3 to 2 there is no page to print, yet Print returns true: an empty range counts as
    // success, unlike a cancelled dialog.
    answer.fromPage = 3;
    answer.toPage = 2;
    PageRecorder backwards(3, printer);
    EXPECT_TRUE(backwards.Print("x", Printable::printWithDialog));
    EXPECT_TRUE(backwards.calls.empty());
    answer = DefaultPrintSettings(3);
    answer.copies = 0;
    EXPECT_TRUE(backwards.Print("x", Printable::printWithDialog));
    PageRecorder empty(0, printer);
    EXPECT_TRUE(empty.Print("x", Printable::printAll));
    EXPECT_TRUE(empty.calls.empty());
    EXPECT_EQ(printer.DocumentDepth(), 0);
    // The file is there although no page was asked for, because the document was still begun and
    // ended.
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(PrintableTest, WritesOnePdfPagePerPrintPageCall) {
    AnswerTwoCopiesOfPagesTwoToThree(false);
    PageRecorder doc(3, printer);
    ASSERT_TRUE(doc.Print("pages", Printable::printWithDialog));
    ASSERT_EQ(doc.calls.size(), 4u);
    EXPECT_EQ(PdfPageCount(pdf), 4);
    ASSERT_TRUE(doc.Print("pages", Printable::printAll));
    // A second job to the same path replaces the file: 3 pages, not 4 + 3.
    EXPECT_EQ(PdfPageCount(pdf), 3);
}

TEST_F(PrintableTest, DocumentsInsideAnOpenOneJoinItsJob) {
    // This outer document holds the job open, so each Print below goes one level deeper and comes
    // back to depth 1 without ending it.
    ASSERT_EQ(printer.BeginDocument("job"), 0);
    PageRecorder first(2, printer);
    PageRecorder second(3, printer);
    EXPECT_TRUE(first.Print("first", Printable::printAll));
    EXPECT_TRUE(second.Print("second", Printable::printAll));
    EXPECT_EQ(printer.DocumentDepth(), 1);
    // The file may already exist while the job is open, so the test only asks that it has no
    // readable pages yet.
    EXPECT_FALSE(std::filesystem::exists(pdf) && PdfPageCount(pdf) > 0);
    EXPECT_EQ(printer.EndDocument(), 0);
    // The titles of the nested documents do not replace that of the job.
    EXPECT_EQ(printer.DocumentTitle(), "job");
    // The 2 pages of the first document and the 3 of the second end up in one file.
    EXPECT_EQ(PdfPageCount(pdf), 5);
    EXPECT_NE(printer.EndDocument(), 0); // nothing left to end
}

} // namespace
