/*
 * Builds a demo main window whose menu entries and buttons carry command codes, which
 * GalleryWindow::HandleMessage turns into child windows, a print run or a report. The child
 * windows cover scrolling, text editing, dialogs and a splash. Results go through GalleryReport,
 * which writes to stdout and to the main window's status label. The file-wide mainWindow pointer
 * ties these together: the main window's constructor sets it and its destructor clears it.
 */
#include "GalleryWindows.h"

#include "GalleryDocument.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafDisplay.h"
#include "platform/kit/ZafPrinter.h"
#include "platform/win32/User.h"
#include "ui/Commands.h"
#include "ui/MenuItemEnabler.h"
#include "ui/SplashWin.h"
#include "ui/TvDialogWindow.h"
#include "ui/TvMenuBar.h"
#include "ui/TvPopupMenu.h"
#include "ui/TvScrollable.h"
#include "ui/TvScroller.h"
#include "ui/TvTextEdit.h"
#include "util/CUtilStr.h"

#include <cstdio>

namespace {

// idStatus is the label that GalleryReport writes to, so the constructor must give it to exactly
// that label.
constexpr int32_t idName = FourCC("name");
constexpr int32_t idStatus = FourCC("stat");

// Null whenever no main window exists; GalleryReport tests it before use, while EditorWindow links
// to it as it stands.
GalleryWindow* mainWindow = nullptr;

// A choice list that takes part in menu enabling: with it focused, the window above answers for the
// menu entries, so that cut, copy and paste go grey while it has the focus.
class GalleryPopup : public TvPopupMenu, public MenuItemEnabler {
public:
    using TvPopupMenu::TvPopupMenu;
    ZafWindowObject* GetEnablerParent() override { return Parent(); }
};

// A drawing larger than its frame: a grid of numbered cells in alternating colours.
class GalleryCanvas : public TvScrollable {
public:
    GalleryCanvas() : TvScrollable(true, 24, true) {}

    // The content size is fixed and ignores the values passed in: 1600 by 1200 makes 20 by 15
    // cells of 80.
    void AdjustContentSize(int32_t* width, int32_t* height) override {
        *width = 1600;
        *height = 1200;
    }
    ZafEventType Draw(const ZafEventStruct&, ZafEventType ccode) override {
        // When BeginDraw refuses, nothing may be drawn and EndDraw is not called; after a
        // successful BeginDraw, EndDraw must follow.
        if (!BeginDraw())
            return ccode;
        ZafDisplay* display = Display();
        const int32_t cell = 80;
        for (int32_t y = 0; y < Region().Height(); y += cell)
            for (int32_t x = 0; x < Region().Width(); x += cell) {
                // Neighbouring cells differ in the parity of column plus row: cell (0,0) sums to 0
                // and takes 11, cell (1,0) sums to 1 and takes 14.
                const int32_t colour = ((x / cell + y / cell) % 2 == 0) ? 11 : 14;
                display->SetForeground(colour);
                // The far edge is x + cell - 1, so a cell covers 0 to 79 and the next starts at 80
                // without overlap.
                display->Rectangle(x, y, x + cell - 1, y + cell - 1, 1, true);
                display->SetForeground(ZafColorDarkGray);
                display->Line(x, y, x + cell - 1, y + cell - 1);
            }
        display->SetForeground(4);
        display->Rectangle(2, 2, Region().Width() - 3, Region().Height() - 3, 4, false);
        EndDraw();
        return ccode;
    }
    void MouseClicked(int32_t x, int32_t y, bool doubleClick, uint32_t) override {
        GalleryReport(std::string(doubleClick ? "double click at " : "click at ") +
                      std::to_string(x) + "," + std::to_string(y));
    }
    void EndDragTracking(int32_t, int32_t) override {
        // The drag showed its own cursor over the view; the arrow comes back with its end.
        win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_ARROW));
        int32_t h, v, hEnd, vEnd;
        // All four edges of the visible range are fetched, but the report needs only the start,
        // which shows how far the view has scrolled.
        GetVisibleRange(&h, &v, &hEnd, &vEnd);
        GalleryReport("drag ended h=" + std::to_string(h) + " v=" + std::to_string(v));
    }
    // The source is the view where the drag began, so comparing it with this tells a drop on
    // itself from one out of another canvas.
    void Drop(TvScrollable* source) override {
        GalleryReport(source == this ? "dropped on itself" : "dropped");
    }
};

class ScrollWindow : public TvWindow {
public:
    explicit ScrollWindow(TvWindowBase* owner) : TvWindow(320, 240, "Scroll View", owner) {
        auto* scroller = new TvScroller(10, 10, 300, 220);
        // The scroller leaves a margin of 10 on each side of the 320 by 240 window: 10 + 300 = 310
        // and 10 + 220 = 230.
        AttachToEdges(scroller,
                      AttachRight | AttachRightStretch | AttachBottom | AttachBottomStretch);
        scroller->Add(new GalleryCanvas);
    }
};

class EditorWindow : public TvWindow {
public:
    explicit EditorWindow(TvWindowBase* owner) : TvWindow(360, 260, "Text Editor", owner) {
        AddLabel(10, 10, 60, "Title:", 0, 0, 0);
        AddEditField(80, 8, 270, 0, AttachRight | AttachRightStretch);
        mEditor = new TvTextEdit(10, 40, 340, 210, cmdTextChanged);
        mEditor->SetText("Edit this text, then click the title field.");
        AttachToEdges(mEditor,
                      AttachRight | AttachRightStretch | AttachBottom | AttachBottomStretch);
        // cmdTextChanged is handled in GalleryWindow::HandleMessage, not here, so the editor is
        // linked to the main window instead of its own.
        Link(mEditor, mainWindow);
    }

private:
    TvTextEdit* mEditor;
};

class GalleryDialog : public TvDialogWindow {
public:
    explicit GalleryDialog(TvWindowBase* owner) : TvDialogWindow(300, 160, "Dialog", owner) {
        AddLabel(10, 14, 80, "Name:", 0, 0, 0);
        AddEditField(100, 12, 190, 0, 0);
        AddLabel(10, 48, 80, "City:", 0, 0, 0);
        AddEditField(100, 46, 190, 0, 0);
        // Both buttons carry cmdClose, so OK and Cancel take the same path; they differ only in
        // place, label and the last flag.
        AddButton(120, 110, 80, 30, "OK", cmdClose, 0, true);
        AddButton(210, 110, 80, 30, "Cancel", cmdClose, 0, false);
    }
    // Reporting from the destructor covers every way the dialog can end, not just its buttons.
    ~GalleryDialog() override { GalleryReport("dialog closed"); }
};

class GallerySplash : public SplashWin {
public:
    explicit GallerySplash(TvWindowBase* owner)
        : SplashWin(360, 200, "Welcome", "The window framework gallery",
                    "Menus, popups, dialogs, scrolling,\ntext editing and printing.", owner) {}
    ~GallerySplash() override { GalleryReport("splash closed"); }
};

} // namespace

// Flushing after each line lets a program reading stdout through a pipe see it at once. Without a
// main window the line still reaches stdout, and only the label is skipped.
void GalleryReport(const std::string& line) {
    std::printf("gallery: %s\n", line.c_str());
    std::fflush(stdout);
    if (mainWindow != nullptr)
        mainWindow->SetFieldText(idStatus, line.c_str());
}

GalleryWindow::GalleryWindow(const std::string& pdfPath)
    : TvWindow(420, 225, "Gallery", nullptr), mPdfPath(pdfPath) {
    mainWindow = this;
    mBar = new TvMenuBar;
    ZafPullDownItem* file = mBar->AddItem("File");
    mBar->AddEntry(file, "Print...", cmdPrint, 'P');
    mBar->AddEntry(file, "Splash", cmdOpenSplash);
    mBar->AddSeparator(file);
    mBar->AddEntry(file, "Close", cmdClose, 'W');
    // Edit must stay the second item, with Cut, Copy and Paste as its first three entries in this
    // order: RequestMenuUpdate finds them by index.
    ZafPullDownItem* edit = mBar->AddItem("Edit");
    mBar->AddEntry(edit, "Cut", ZafEvCut);
    mBar->AddEntry(edit, "Copy", ZafEvCopy);
    mBar->AddEntry(edit, "Paste", ZafEvPaste);
    ZafPullDownItem* windows = mBar->AddItem("Windows");
    mBar->AddEntry(windows, "Dialog", cmdOpenDialog, 'D');
    mBar->AddEntry(windows, "Scroll View", cmdOpenScroll, 'L');
    mBar->AddEntry(windows, "Text Editor", cmdOpenEditor, 'T');
    SetMenuBar(mBar);

    // Every control below is placed relative to top, which keeps the rows clear of the menu bar
    // whatever its height.
    const int32_t top = ZafPullDownMenu::BarHeight() + 10;
    AddLabel(10, top + 2, 70, "Name:", 0, 0, 0);
    AddEditField(90, top, 310, idName, AttachRight | AttachRightStretch);
    AddLabel(10, top + 36, 70, "Colour:", 0, 0, 0);
    // No count is passed with the list, so the closing null pointer has to stay last when colours
    // are added.
    static const char* const colours[] = {"Red", "Green", "Blue", nullptr};
    mColours = new GalleryPopup(90, top + 34, 150, cmdColourPicked, colours);
    AttachToEdges(mColours, 0);
    // The link goes to this window because cmdColourPicked is handled in its HandleMessage; the
    // font list below is linked for the same reason.
    Link(mColours, this);
    AddLabel(10, top + 70, 70, "Font:", 0, 0, 0);
    mFonts = new FontPopupMenu(90, top + 68, 310, cmdFontPicked);
    AttachToEdges(mFonts, AttachRight | AttachRightStretch);
    Link(mFonts, this);
    AddButton(90, top + 106, 100, 30, "Dialog...", cmdOpenDialog, 0, false);
    AddButton(200, top + 106, 100, 30, "Print...", cmdPrint, 0, false);
    AddLabel(10, top + 150, 400, "Ready.", idStatus, 0, AttachRight | AttachRightStretch);
}

GalleryWindow::~GalleryWindow() {
    // Windows destroyed after this one still report from their destructors; clearing the pointer
    // keeps GalleryReport from using a dead window.
    mainWindow = nullptr;
}

void GalleryWindow::Report(const std::string& line) {
    GalleryReport(line);
}

void GalleryWindow::OpenSplash() {
    (new GallerySplash(this))->OpenWindow();
}

// Returns true for the commands handled here and leaves the rest, cmdClose among them, to
// TvWindow. Menu entries and buttons share codes, so Dialog and Print behave alike from either.
bool GalleryWindow::HandleMessage(int32_t code, void* data) {
    CUtilStr text;
    switch (code) {
    case cmdOpenDialog:
        (new GalleryDialog(this))->OpenWindow();
        Report("dialog opened");
        return true;
    case cmdOpenSplash:
        OpenSplash();
        return true;
    case cmdOpenScroll:
        (new ScrollWindow(this))->OpenWindow();
        return true;
    case cmdOpenEditor:
        (new EditorWindow(this))->OpenWindow();
        return true;
    case cmdColourPicked:
        mColours->GetText(&text);
        Report(std::string("picked ") + text.GetCStr());
        return true;
    case cmdFontPicked:
        mFonts->GetText(&text);
        Report(std::string("font ") + text.GetCStr());
        return true;
    case cmdTextChanged:
        Report("text changed");
        return true;
    case cmdPrint: {
        // The default printer object is shared, so the output path is set before each run. The
        // three-page document lives on the stack and is asked for its page count only after Print
        // has returned.
        ZafPrinter::Default().SetOutputFile(mPdfPath);
        GalleryDocument document(3);
        if (document.Print("Gallery", Printable::printWithDialog))
            Report("printed " + std::to_string(document.PagesPrinted()) + " pages");
        else
            Report("not printed");
        return true;
    }
    default:
        return TvWindow::HandleMessage(code, data);
    }
}

// The commands that open a window or print are enabled at all times, with checkMark left
// untouched. Cut, copy, paste and close have no case here, so TvWindow decides on them.
bool GalleryWindow::IsItemEnabled(int32_t code, bool* checkMark) {
    switch (code) {
    case cmdPrint:
    case cmdOpenSplash:
    case cmdOpenDialog:
    case cmdOpenScroll:
    case cmdOpenEditor:
        return true;
    default:
        return TvWindow::IsItemEnabled(code, checkMark);
    }
}

void GalleryWindow::RequestMenuUpdate() {
    // The base class call must come first: the code below reads the Disabled state that it leaves
    // on the entries.
    TvWindow::RequestMenuUpdate();
    // The Edit item's entries, as the update left them.
    ZafPullDownItem* edit = mBar->GetMenuItem(1);
    if (edit == nullptr)
        return;
    std::string state = "menu";
    const char* names[] = {" cut=", " copy=", " paste="};
    // Builds a line such as "menu cut=0 copy=1 paste=1". An entry that is absent or not a
    // ZafButton counts as 0, like a disabled one.
    for (int32_t i = 0; i < 3; ++i) {
        auto* entry = dynamic_cast<ZafButton*>(edit->Entry(i));
        state += names[i];
        state += entry != nullptr && !entry->Disabled() ? "1" : "0";
    }
    // Prints only when the state differs from the last one, so repeated updates do not flood
    // stdout. It bypasses GalleryReport, which would overwrite the status label.
    if (state != mLastMenuState) {
        mLastMenuState = state;
        std::printf("gallery: %s\n", state.c_str());
        std::fflush(stdout);
    }
}
