/*
 * Carries commands, clicks and typed digits to the socket and turns the results into drawing and
 * scrolling. Clicks and digits go through ClickSelect; the changed items are redrawn first, and
 * only then do listeners hear of the item through ReportItem. Placement rests on one rule, item =
 * row * columns + column + 1 with row and column from 0, which ItemAt and DrawRange apply and
 * ScrollDeltaFor reverses. Item numbers and pixel heights are worked out in 64 bits before they
 * are narrowed.
 */
#include "lists/ListableClientBase.h"

#include <algorithm>
#include <climits>

#include "lists/ListSocket.h"
#include "platform/win32/Clock.h"
#include "util/CUtilStr.h"
#include "util/ListClipboard.h"
#include "util/XPtrList.h"

namespace {

// A pause of this long, or any key that is not a digit, starts a new typed number.
constexpr uint32_t kTypeAheadPause = 2000;
// Nine digits reach at most 999999999, which fits an int32_t; ten could pass 2147483647.
constexpr uint32_t kTypeAheadDigits = 9;

CUtilStr& TypedText() {
    static CUtilStr text;
    return text;
}

uint32_t gLastKeyTime = 0;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t ListableClientBase::ItemCount() {
    return mSocket ? mSocket->Count() : 0;
}

// The edit commands return true even when the model refuses or there is no socket, so they never
// reach Messager's handler. ListChanged runs only after the model has really been asked to change.
bool ListableClientBase::HandleMessage(int32_t code, void* data) {
    ListClipboard* clip = &ListClipboard::Shared();
    switch (code) {
    case cmdCut:
        if (mSocket && mSocket->CanCut()) {
            mSocket->Cut(clip);
            ListChanged();
        }
        return true;
    case cmdCopy:
        if (mSocket && mSocket->CanCopy())
            mSocket->Copy(clip);
        return true;
    case cmdPaste:
        if (mSocket && mSocket->CanPaste(clip)) {
            mSocket->Paste(clip);
            ListChanged();
        }
        return true;
    case cmdClear:
        if (mSocket && mSocket->CanClear()) {
            mSocket->Clear();
            ListChanged();
        }
        return true;
    case cmdSelectAll:
        if (mSocket) {
            mSocket->SelectAll(true);
            AllSelected();
        }
        return true;
    case cmdEnter:
        // Dating the last key a full pause back makes the next digit start a new number, while the
        // command still goes on to Messager.
        gLastKeyTime = win32::timeGetTime() - kTypeAheadPause;
        return Messager::HandleMessage(code, data);
    default:
        return Messager::HandleMessage(code, data);
    }
}

bool ListableClientBase::IsItemEnabled(int32_t code, bool* flag) {
    switch (code) {
    case cmdCut:
        return mSocket && mSocket->CanCut();
    case cmdCopy:
        return mSocket && mSocket->CanCopy();
    case cmdPaste:
        return mSocket && mSocket->CanPaste(&ListClipboard::Shared());
    case cmdClear:
        return mSocket && mSocket->CanClear();
    case cmdSelectAll:
        return true;
    default:
        return false;
    }
}

void ListableClientBase::RedrawItems(XPtrList* items) {
    if (!items)
        return;
    int32_t first = 0, last = 0;
    VisibleItems(&first, &last);
    bool drawing = false;
    for (int32_t i = 1; i <= items->Count(); ++i) {
        int32_t item = ListSocket::ItemEntry(items, i);
        if (item < first || item > last)
            continue;
        // Drawing begins at the first visible item, so a change wholly out of sight opens no
        // drawing, and EndDrawing is called only when BeginDrawing was.
        if (!drawing) {
            BeginDrawing();
            drawing = true;
        }
        DrawItem(item, true);
    }
    if (drawing)
        EndDrawing();
}

void ListableClientBase::ScrollToItem(int32_t item) {
    ScrollBy(0, ScrollDeltaFor(item));
}

void ListableClientBase::ScrollToSelection() {
    if (!mSocket)
        return;
    int32_t d = ScrollDeltaFor(mSocket->FirstSelected());
    if (d < 0) {
        ScrollBy(0, d);
        return;
    }
    // A positive distance for the first selected item is dropped, as the last one lies at or below
    // it and its scroll reaches at least as far. With nothing selected both distances are 0.
    d = ScrollDeltaFor(mSocket->LastSelected());
    if (d > 0)
        ScrollBy(0, d);
}

bool ListableClientBase::CopySelection(ListClipboard* clip) {
    if (mSocket) {
        mSocket->Copy(clip);
        return true;
    }
    // With no model to copy from, the clipboard is emptied so that it does not keep older content.
    if (clip)
        clip->Empty();
    return false;
}

void ListableClientBase::ClickAt(int32_t x, int32_t y, bool flag, bool keepSelection) {
    int32_t item = ItemAt(x, y);
    if (!mSocket)
        return;
    if (!keepSelection) {
        // A click beside the grid passes item 0 with force, which by the socket's default clears
        // the selection; the test below keeps 0 from being reported.
        if (XPtrList* changed = mSocket->ClickSelect(item, false, false, true))
            RedrawItems(changed);
    }
    if (item > 0)
        ReportItem(item, flag);
}

void ListableClientBase::ReportItem(int32_t item, bool flag) {
    // The report lives on the stack, so its address is good only until this call returns.
    ListItemReport report{item, flag ? 1 : 0};
    Send(cmdListItem, &report);
}

void ListableClientBase::Measure(int32_t* width, int32_t* height) {
    if (width)
        mCellWidth = Clamp32(int64_t(*width) + 5);
    mItemCount = ItemCount();
    // Ten items of height 16 give 161: the extra pixel is the top line that belongs to no item.
    if (height)
        *height = Clamp32(int64_t(mItemCount) * mCellHeight + 1);
}

void ListableClientBase::KeyTyped(char key) {
    uint32_t now = win32::timeGetTime();
    if (key < '0' || key > '9') {
        gLastKeyTime = now - kTypeAheadPause;
        return;
    }
    CUtilStr& text = TypedText();
    // Times are compared by their distance, which the clock's wrap at 2^32 leaves right.
    if (now - gLastKeyTime >= kTypeAheadPause)
        text.Wipe();
    gLastKeyTime = now;
    // The oldest digit makes room: 123456789 followed by 0 becomes 234567890.
    if (text.Length() >= kTypeAheadDigits)
        text.Remove(1, 1);
    text.Append(&key, 1);
    int32_t number = text.GetValue(1);
    if (!mSocket)
        return;
    // The model may map the typed number to another item; the default hands it back unchanged.
    number = mSocket->IndexForNumber(number);
    if (XPtrList* changed = mSocket->ClickSelect(number, false, false, true))
        RedrawItems(changed);
    // A listener may close the window and the view with it; a view that has gone scrolls nothing.
    const Messager::Watch alive(this);
    ReportItem(number, false);
    if (alive.Alive())
        ScrollToSelection();
}

int32_t ListableClientBase::ItemAt(int32_t x, int32_t y) {
    // Left of the grid is beside it, as right of it is: no cell there.
    if (x < 0 || y <= 0)
        return 0;
    int64_t column = x / CellWidth() + 1;
    if (column > Columns())
        return 0;
    // With 3 columns of 100 by 16 pixels, the point (250, 40) is in column 3 below two full rows,
    // so the item is 2 * 3 + 3 = 9.
    int64_t item = int64_t(y / CellHeight()) * Columns() + column;
    return item > INT32_MAX ? 0 : int32_t(item);
}

void ListableClientBase::DrawRange(int32_t left, int32_t top, int32_t bottom, int32_t right) {
    int32_t firstRow = top / CellHeight();
    int32_t lastRow = bottom / CellHeight();
    int32_t firstColumn = left / CellWidth();
    // Columns past the last are cut because their numbers belong to the next row: with 3 columns,
    // a fourth cell in the first row would draw item 4 in the wrong pass.
    int32_t lastColumn = std::min(right / CellWidth(), Columns() - 1);
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstColumn; c <= lastColumn; ++c)
            DrawItem(Clamp32(int64_t(r) * Columns() + c + 1), false);
    }
}

void ListableClientBase::VisibleItems(int32_t* first, int32_t* last) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetVisibleArea(&left, &top, &right, &bottom);
    // With 3 columns, height 16 and a visible area from 20 to 50, rows 1 to 3 counted from 0 are
    // touched, which gives items 4 to 12.
    int64_t f = int64_t(top / CellHeight()) * Columns() + 1;
    int64_t l = (int64_t(bottom / CellHeight()) + 1) * Columns();
    int64_t n = ItemCount();
    if (l > n)
        l = n;
    // In an empty list both ends become 0.
    if (f > n)
        f = n;
    if (first)
        *first = Clamp32(f);
    if (last)
        *last = Clamp32(l);
}

int32_t ListableClientBase::ScrollDeltaFor(int32_t item) {
    if (item < 1)
        return 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetVisibleArea(&left, &top, &right, &bottom);
    // Item 9 in 3 columns of height 16 spans 32 to 48: a visible area ending at 40 needs a scroll
    // of 8, one starting at 40 needs -8.
    int64_t rowTop = int64_t((item - 1) / Columns()) * CellHeight();
    int64_t rowBottom = rowTop + CellHeight();
    if (rowTop < top)
        return Clamp32(rowTop - top);
    if (rowBottom > bottom)
        return Clamp32(rowBottom - bottom);
    return 0;
}
