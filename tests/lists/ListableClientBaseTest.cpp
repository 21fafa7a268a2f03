/*
 * Checks the grid arithmetic, redrawing, reports, commands and type-ahead of ListableClientBase
 * without a real window. RecordingView logs the callbacks as strings, so that a test can compare
 * both the calls and their order, and Listener collects the reports sent through Messager. Most
 * tests use cells of 100 x 20, three to a row, with y 30 to 70 visible, which touches items 4 to
 * 12. The clipboard, the clock and the typed digits outlive a test, so tests that depend on them
 * set them first.
 */
#include "lists/ListableClientBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutlineModel.h"
#include "TreeText.h"
#include "platform/win32/Clock.h"
#include "util/ListClipboard.h"
#include "util/XPtrList.h"

namespace {

// Typed as int32_t so that they can share a braced list with a plain number such as 12345 in the
// loops below.
constexpr int32_t kCut = cmdCut, kCopy = cmdCopy, kPaste = cmdPaste, kClear = cmdClear,
                  kSelectAll = cmdSelectAll, kClose = cmdClose, kEnter = cmdEnter;

// A view that records what the base asks of it, over a visible area the test sets.
class RecordingView : public ListableClientBase {
public:
    RecordingView(ListSocket* socket, int32_t width, int32_t height, int32_t columns) {
        mSocket = socket;
        mCellWidth = width;
        mCellHeight = height;
        mColumns = columns;
    }
    ~RecordingView() = default;

    void ListChanged() override { calls.push_back("changed"); }
    void AllSelected() override { calls.push_back("all"); }
    // Only dy is logged and the visible area doesn't move, so successive scrolls are measured from
    // the same position.
    void ScrollBy(int32_t dx, int32_t dy) override {
        calls.push_back("scroll " + std::to_string(dy));
    }
    void BeginDrawing() override { calls.push_back("begin"); }
    void EndDrawing() override { calls.push_back("end"); }
    void GetVisibleArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override {
        *left = 0;
        *top = visibleTop;
        *right = 299;
        *bottom = visibleBottom;
    }
    // RedrawItems passes true for update and DrawRange false, which tells the two paths apart in
    // the log.
    void DrawItem(int32_t item, bool update) override {
        calls.push_back((update ? "update " : "draw ") + std::to_string(item));
    }

    int32_t visibleTop = 30;
    int32_t visibleBottom = 70;
    std::vector<std::string> calls;
};

// A listener that keeps the reports it is sent.
class Listener : public Messager {
public:
    bool HandleMessage(int32_t code, void* data) override {
        // The cast is valid only for this code; other messages may carry other data or null.
        if (code == cmdListItem) {
            auto* r = static_cast<ListItemReport*>(data);
            reports.push_back({r->item, r->flag});
        }
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> reports;
};

// An outline model of n rows named 1..n.
void Fill(OutlineModel& model, int32_t n) {
    std::string text;
    for (int32_t i = 1; i <= n; ++i)
        text += std::to_string(i) + " ";
    BuildTree(&model, text.c_str());
}

std::vector<int32_t> Selected(ListSocket& socket) {
    std::vector<int32_t> items;
    for (int32_t i = 1; i <= socket.Count(); ++i) {
        if (socket.IsSelected(i))
            items.push_back(i);
    }
    return items;
}

TEST(ListableClientBase, HitTestOfTheGrid) {
    RecordingView view(nullptr, 100, 20, 3);
    struct Case {
        int32_t x, y, item;
    };
    // The number comes from the geometry alone, with no cut to a count: x 250, y 45 is column 2 of
    // row 2, so 2 * 3 + 2 + 1 = 9. An x of -1 must be refused explicitly, since integer division
    // would round it to column 0. The topmost pixel line, y 0, belongs to no item.
    const Case cases[] = {
        {250, 45, 9}, {350, 45, 0}, {10, 0, 0}, {10, 1, 1},    {299, 19, 3},
        {0, 20, 4},   {300, 5, 0},  {-1, 5, 0}, {-150, 45, 0}, {10, 2000000000, 300000001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.ItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
}

TEST(ListableClientBase, VisibleItemsAreCutToTheCount) {
    OutlineModel model;
    RecordingView view(&model, 100, 20, 3);
    // Starting from -1 shows that an empty list writes zeros and doesn't leave the arguments
    // alone.
    int32_t first = -1, last = -1;
    view.VisibleItems(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    struct Case {
        int32_t count, first, last;
    };
    // With 2 items both ends are cut to 2, although that item's row, y 0 to 19, lies above the
    // visible area.
    for (Case c : {Case{20, 4, 12}, Case{7, 4, 7}, Case{2, 2, 2}}) {
        model.DeleteChildren();
        Fill(model, c.count);
        view.VisibleItems(&first, &last);
        EXPECT_EQ(first, c.first) << c.count;
        EXPECT_EQ(last, c.last) << c.count;
    }
}

TEST(ListableClientBase, ScrollDeltaBringsTheRowIntoView) {
    RecordingView view(nullptr, 100, 20, 3);
    struct Case {
        int32_t item, delta;
    };
    // A row below is moved until its end meets the visible bottom: item 13 is in row 4, which ends
    // at 100, so 100 - 70 = 30. A row above is moved to the visible top: item 4 starts at 20, so
    // 20 - 30 = -10. Numbers below 1 give 0.
    const Case cases[] = {{13, 30}, {10, 10}, {7, 0}, {4, -10}, {1, -30}, {0, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(view.ScrollDeltaFor(c.item), c.delta) << c.item;
    view.ScrollToItem(7);
    view.ScrollToItem(13);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"scroll 0", "scroll 30"}));
}

TEST(ListableClientBase, ScrollToSelectionPrefersTheFirstAboveThenTheLastBelow) {
    OutlineModel model;
    Fill(model, 20);
    RecordingView view(&model, 100, 20, 3);
    // Nothing is selected yet, so this call logs no scroll, and neither does the last one, where
    // item 7 is already in view. ScrollToItem differs: it passes on a distance of zero.
    view.ScrollToSelection();
    model.SetSelected(1, true);
    model.SetSelected(15, true);
    view.ScrollToSelection();
    model.SetSelected(1, false);
    view.ScrollToSelection();
    model.SetSelected(15, false);
    model.SetSelected(7, true);
    view.ScrollToSelection();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"scroll -30", "scroll 30"}));
}

TEST(ListableClientBase, DrawRangeVisitsEveryTouchedCell) {
    RecordingView view(nullptr, 100, 20, 3);
    // The arguments run left, top, bottom, right. A right edge of 1000 is cut to the three
    // columns, and y 39 is still in the second row, which makes six cells.
    view.DrawRange(0, 0, 39, 1000);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"draw 1", "draw 2", "draw 3", "draw 4",
                                                    "draw 5", "draw 6"}));
    view.calls.clear();
    view.DrawRange(150, 45, 45, 150);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"draw 8"}));
}

TEST(ListableClientBase, MeasureTakesWidthAndCount) {
    OutlineModel model;
    Fill(model, 7);
    RecordingView view(&model, 1, 20, 3);
    int32_t width = 120, height = 0;
    view.Measure(&width, &height);
    EXPECT_EQ(view.mCellWidth, 125);
    EXPECT_EQ(view.mItemCount, 7);
    // The height counts a full cell for each item, whatever the number of columns: 7 * 20 + 1 =
    // 141. Without a model just the 1 remains.
    EXPECT_EQ(height, 141);
    RecordingView empty(nullptr, 1, 20, 3);
    empty.Measure(&width, &height);
    EXPECT_EQ(height, 1);
}

TEST(ListableClientBase, RedrawOnlyTheVisibleListedItems) {
    OutlineModel model;
    Fill(model, 20);
    RecordingView view(&model, 100, 20, 3);
    XPtrList items;
    // Item numbers travel as pointer values. Items 2 and 13 fall outside the visible 4 to 12, and
    // the rest keep the order of the list.
    for (intptr_t i : {2, 5, 12, 13, 4})
        items.Add(reinterpret_cast<void*>(i));
    view.RedrawItems(&items);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"begin", "update 5", "update 12", "update 4", "end"}));
    view.calls.clear();
    XPtrList hidden;
    hidden.Add(reinterpret_cast<void*>(intptr_t(1)));
    view.RedrawItems(&hidden);
    // With nothing to redraw, drawing isn't even begun.
    EXPECT_TRUE(view.calls.empty());
}

TEST(ListableClientBase, ClicksSelectAndReport) {
    OutlineModel model;
    Fill(model, 20);
    model.SetSelected(5, true);
    model.SetSelected(1, true);
    RecordingView view(&model, 100, 20, 3);
    Listener listener;
    Messager::Link(&view, &listener);

    // Item 6 becomes the only selected one; of the changed items only the visible are redrawn.
    view.ClickAt(250, 25, true, false);
    EXPECT_EQ(Selected(model), std::vector<int32_t>{6});
    // Item 1 was deselected too, but its row is above the visible area. The clicked item comes
    // first, then the deselected ones.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"begin", "update 6", "update 5", "end"}));
    // Keeping the selection still reports; a click beside the grid reports nothing.
    view.ClickAt(50, 65, false, true);
    view.ClickAt(350, 65, false, false);
    EXPECT_EQ(Selected(model), std::vector<int32_t>{});
    // The second number of a report is the double-click argument. The point 50, 65 is column 0 of
    // row 3, hence item 10.
    EXPECT_EQ(listener.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 1}, {10, 0}}));

    RecordingView none(nullptr, 100, 20, 3);
    Messager::Link(&none, &listener);
    // The point lies in the first cell, yet without a model there is no report.
    none.ClickAt(10, 10, false, false);
    EXPECT_EQ(listener.reports.size(), 2u);
}

TEST(ListableClientBase, CommandTable) {
    OutlineModel model;
    RecordingView none(nullptr, 100, 20, 3);
    RecordingView view(&model, 100, 20, 3);
    ListClipboard& clip = ListClipboard::Shared();
    // The clipboard is shared between tests, and the paste answers in the table are for an empty
    // one.
    clip.Empty();
    bool flag = true;
    struct Case {
        int32_t code;
        bool withoutSocket, noSelection, selected;
    };
    const Case cases[] = {
        {kCut, false, false, true},     {kCopy, false, false, true},
        {kPaste, false, false, false},  {kClear, false, false, true},
        {kSelectAll, true, true, true}, {kClose, false, false, false},
        {kEnter, false, false, false},  {12345, false, false, false},
    };
    Fill(model, 3);
    for (const Case& c : cases) {
        EXPECT_EQ(none.IsItemEnabled(c.code, &flag), c.withoutSocket) << c.code;
        EXPECT_EQ(view.IsItemEnabled(c.code, &flag), c.noSelection) << c.code;
    }
    model.SetSelected(2, true);
    for (const Case& c : cases)
        EXPECT_EQ(view.IsItemEnabled(c.code, &flag), c.selected) << c.code;
    // The queries must leave the caller's flag as it was.
    EXPECT_TRUE(flag);

    // The edit commands are taken whether or not they could be carried out.
    for (int32_t code : {kCut, kCopy, kPaste, kClear, kSelectAll})
        EXPECT_TRUE(none.HandleMessage(code, nullptr)) << code;
    for (int32_t code : {kClose, kEnter, 12345})
        EXPECT_FALSE(view.HandleMessage(code, nullptr)) << code;
    // Select all is taken without a model too, but AllSelected isn't called.
    EXPECT_TRUE(none.calls.empty());
}

TEST(ListableClientBase, EditCommandsRunOnTheModel) {
    OutlineModel model;
    BuildTree(&model, "a b c d");
    RecordingView view(&model, 100, 20, 3);
    ListClipboard& clip = ListClipboard::Shared();
    clip.Empty();

    // Nothing selected: copy is taken and copies nothing.
    EXPECT_TRUE(view.HandleMessage(kCopy, nullptr));
    EXPECT_EQ(clip.mStrs.mList.Count(), 0);

    model.SetSelected(2, true);
    model.SetSelected(3, true);
    EXPECT_TRUE(view.HandleMessage(kCut, nullptr));
    EXPECT_EQ(DumpTree(&model), "a d");
    EXPECT_EQ(clip.mStrs.mList.Count(), 2);
    EXPECT_TRUE(view.HandleMessage(kPaste, nullptr));
    // The star marks a selected row. With no selection left after the cut, the pasted rows go to
    // the end and become the selection, so the clear that follows removes just those two.
    EXPECT_EQ(DumpTree(&model), "a d *b *c");
    EXPECT_TRUE(view.HandleMessage(kClear, nullptr));
    EXPECT_EQ(DumpTree(&model), "a d");
    EXPECT_TRUE(view.HandleMessage(kSelectAll, nullptr));
    EXPECT_EQ(DumpTree(&model), "*a *d");
    // One entry each for cut, paste, clear and select all; the copy at the start changes nothing
    // to show.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"changed", "changed", "changed", "all"}));

    RecordingView none(nullptr, 100, 20, 3);
    EXPECT_FALSE(none.CopySelection(&clip));
    // A copy without a model fails and leaves the clipboard empty, not holding the rows cut
    // earlier.
    EXPECT_EQ(clip.mStrs.mList.Count(), 0);
}

TEST(ListableClientBase, TypedDigitsMakeOneNumberWithinTwoSeconds) {
    OutlineModel model;
    Fill(model, 40);
    RecordingView view(&model, 100, 20, 1);
    view.visibleTop = 0;
    view.visibleBottom = 99;
    Listener listener;
    Messager::Link(&view, &listener);
    // A clock set by hand makes the pauses exact: 1500 and 1999 ms join digits, 2500 ms starts a
    // new number.
    win32::testing::SetClock(100000);
    view.KeyTyped('x'); // start from a clean slate, whatever earlier tests typed

    view.KeyTyped('1');
    win32::testing::AdvanceClock(1500);
    view.KeyTyped('5');
    EXPECT_EQ(Selected(model), std::vector<int32_t>{15});
    win32::testing::AdvanceClock(2500);
    view.KeyTyped('5');
    EXPECT_EQ(Selected(model), std::vector<int32_t>{5});
    win32::testing::AdvanceClock(1999);
    view.KeyTyped('2');
    // The digits 5 and 2 make 52, past the 40 rows, so the old selection goes and no row replaces
    // it.
    EXPECT_EQ(Selected(model), std::vector<int32_t>{});
    // Any other key, or Enter, starts over.
    view.KeyTyped('-');
    view.KeyTyped('3');
    EXPECT_EQ(Selected(model), std::vector<int32_t>{3});
    // Enter ends the number even though HandleMessage returns false for it.
    view.HandleMessage(kEnter, nullptr);
    view.KeyTyped('4');
    EXPECT_EQ(Selected(model), std::vector<int32_t>{4});
    // Typed numbers are reported as they are, past the end too.
    EXPECT_EQ(listener.reports, (std::vector<std::pair<int32_t, int32_t>>{
                                    {1, 0}, {15, 0}, {5, 0}, {52, 0}, {3, 0}, {4, 0}}));
    // Selecting a row below the visible area scrolls to it.
    view.calls.clear();
    // The clock hasn't moved since the 4, so this makes 40. In one column that row ends at 40 * 20
    // = 800, and 800 - 99 = 701.
    view.KeyTyped('0');
    EXPECT_EQ(Selected(model), std::vector<int32_t>{40});
    EXPECT_EQ(view.calls.back(), "scroll 701");

    // Long runs keep their last nine digits instead of overflowing.
    for (int i = 0; i < 12; ++i)
        view.KeyTyped('9');
    // Nine nines fit in an int32_t, whose largest value is 2147483647; ten would not.
    EXPECT_EQ(listener.reports.back(), (std::pair<int32_t, int32_t>{999999999, 0}));
    win32::testing::UseRealClock();
}

} // namespace
