/*
 * Paints a scrolled grid of cells and turns clicks and keys into selections. Cell positions are
 * reckoned from the top of the content: mScrollTop is added to a click on its way in and taken off
 * a cell before it is drawn. Draw and BeginDrawing set mDrawingCells, without which DrawItem only
 * asks for a repaint.
 */
#include "GridView.h"

#include <algorithm>

#include "lists/ListSocket.h"
#include "platform/kit/ZafDisplay.h"

GridView::GridView(int32_t left, int32_t top, int32_t width, int32_t height, ListSocket* socket,
                   int32_t cellWidth, int32_t cellHeight, int32_t columns)
    : ZafWindowObject(left, top, width, height) {
    mSocket = socket;
    mCellWidth = cellWidth;
    mCellHeight = cellHeight;
    mColumns = columns;
    // A list takes the keys for its type-ahead.
    SetNoncurrent(false);
}

ZafEventType GridView::Event(const ZafEventStruct& event) {
    ZafLogicalEvent code = LogicalEvent(event);
    if (code == ZafEvLeftPress || code == ZafEvDoubleClick) {
        // A listener told of the item may close the window and destroy this view, so no member is
        // touched after this call or after KeyTyped below.
        ClickAt(event.position.x, event.position.y + mScrollTop, code == ZafEvDoubleClick, false);
        return code;
    }
    if (event.IsKey() && (event.modifiers & ZafModKeyPress) && !(event.modifiers & ZafModCtrl) &&
        event.key >= 32 && event.key < 256) {
        KeyTyped(char(event.key));
        return code;
    }
    return ZafWindowObject::Event(event);
}

ZafEventType GridView::Draw(const ZafEventStruct&, ZafEventType ccode) {
    if (!BeginDraw())
        return ccode;
    const ZafRegionStruct& r = Region();
    ZafDisplay* display = Display();
    display->SetForeground(ZafColorWhite);
    display->Rectangle(0, 0, r.Width() - 1, r.Height() - 1, 1, true);
    mDrawingCells = true;
    DrawRange(0, mScrollTop, mScrollTop + r.Height() - 1, r.Width() - 1);
    mDrawingCells = false;
    EndDraw();
    return ccode;
}

void GridView::ListChanged() {
    // Moving by zero clamps the old offset to the new content height, which matters when rows were
    // removed.
    ScrollBy(0, 0);
    Redisplay();
}

void GridView::AllSelected() {
    Redisplay();
}

int32_t GridView::ContentHeight() {
    int32_t count = mSocket ? mSocket->Count() : 0;
    // Rounds up for a part-filled last row: 20 items in 3 columns give 22 / 3 = 7 rows, 141 pixels
    // at 20 a row.
    int32_t rows = (count + mColumns - 1) / mColumns;
    return rows * mCellHeight + 1;
}

void GridView::ScrollBy(int32_t dx, int32_t dy) {
    // Content shorter than the view would make the limit negative, and std::clamp needs its upper
    // bound not below the lower.
    int32_t most = std::max(0, ContentHeight() - Region().Height());
    int32_t top = std::clamp(mScrollTop + dy, 0, most);
    if (top != mScrollTop) {
        mScrollTop = top;
        Redisplay();
    }
}

void GridView::BeginDrawing() {
    mDrawingCells = BeginDraw();
}

void GridView::EndDrawing() {
    if (mDrawingCells)
        EndDraw();
    mDrawingCells = false;
}

void GridView::GetVisibleArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    const ZafRegionStruct& r = Region();
    *left = 0;
    *top = mScrollTop;
    *right = r.Width() - 1;
    *bottom = mScrollTop + r.Height() - 1;
}

void GridView::DrawItem(int32_t item, bool update) {
    if (!mDrawingCells) {
        Redisplay();
        return;
    }
    // DrawRange goes by position alone and can ask for cells past the last item.
    if (!mSocket || item < 1 || item > mSocket->Count())
        return;
    // Items count from 1: with 3 columns of 100 x 20 cells, item 5 has index 4, so it starts at x
    // 100, y 20 before scrolling.
    int32_t x = (item - 1) % mColumns * mCellWidth;
    int32_t y = (item - 1) / mColumns * mCellHeight - mScrollTop;
    int32_t right = x + mCellWidth - 1, bottom = y + mCellHeight - 1;
    ZafDisplay* display = Display();
    if (mSocket->IsSelected(item)) {
        display->SetForeground(ZafColorBlack);
        display->Rectangle(x, y, right, bottom, 1, true);
    } else {
        display->SetForeground(ZafColorWhite);
        display->Rectangle(x, y, right, bottom, 1, true);
        display->SetForeground(ZafColorDarkGray);
        display->Rectangle(x, y, right, bottom, 1, false);
    }
}
