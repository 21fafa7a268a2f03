#pragma once

#include <cstdint>

#include "ui/Commands.h"
#include "ui/Messager.h"

class ListClipboard;
class ListSocket;
class XPtrList;

// The command a list view sends to its listeners when a click or a typed number reaches an item;
// the data points at a ListItemReport.
constexpr int32_t cmdListItem = 200909;

struct ListItemReport {
    int32_t item;
    int32_t flag; // 0 or 1
};

// The view-side half of the list machinery: an abstract view that shows the items of a
// ListSocket as a grid of equal cells, mColumns to a grid row, item 1 top left.
//
// Coordinates are pixels of the view's content (scrolled) space, y growing downwards; the top
// pixel line belongs to no item. The view keeps no selection: the model does, and the socket keeps
// the anchor. Without a socket (mSocket null) every model operation is skipped and the edit
// commands are disabled, except select-all. Drawing, scrolling and what to do after the contents
// changed are the derived view's (the pure operations); nothing here calls the window kit.
// Item numbers from points and typed numbers may be 0 or beyond the count; the socket ignores such
// items.
//
// The type-ahead text and the time of its last key are shared by all views: digits typed within
// two seconds of each other make one number, anything else starts over. The time comes from
// timeGetTime. A number keeps its last nine digits, which is more items than a list can hold.
//
// The derived view sets mSocket, mCellHeight and mColumns; cell sizes and columns below 1 are
// taken as 1.
class ListableClientBase : public Messager {
public:
    ListableClientBase() = default;

    bool HandleMessage(int32_t code, void* data) override;
    // Redraws the listed items that are visible (entries are item numbers, as ClickSelect gives).
    virtual void RedrawItems(XPtrList* items);
    virtual void ScrollToItem(int32_t item);
    // The first selected item wins when it is above the visible area; otherwise the view scrolls
    // down as far as the last selected one needs.
    virtual void ScrollToSelection();
    virtual bool CopySelection(ListClipboard* clip);
    // A click: with keepSelection false the item becomes the only selected one; a click on an
    // item is reported to the listeners whatever the selection.
    virtual void ClickAt(int32_t x, int32_t y, bool flag, bool keepSelection);
    virtual void ReportItem(int32_t item, bool flag);
    // Never touches flag (the form of MenuItemEnabler's operation, for a view that is one).
    virtual bool IsItemEnabled(int32_t code, bool* flag);
    // After a cut, paste or clear was carried out on the model.
    virtual void ListChanged() = 0;
    // After select-all was carried out on the model.
    virtual void AllSelected() = 0;
    // Takes the cell width (width + 5) and the item count; height receives the height of one item
    // per grid row.
    virtual void Measure(int32_t* width, int32_t* height);
    virtual void KeyTyped(char key);
    // The item under a point, or 0 beside the grid; not compared with the item count.
    virtual int32_t ItemAt(int32_t x, int32_t y);
    // Positive dy moves the content up: later items come into view.
    virtual void ScrollBy(int32_t dx, int32_t dy) = 0;
    virtual void BeginDrawing() = 0;
    virtual void EndDrawing() = 0;
    virtual void GetVisibleArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) = 0;
    // update: redrawn because its state changed, rather than as part of an area.
    virtual void DrawItem(int32_t item, bool update) = 0;
    // Draws every cell the rectangle touches, whether or not an item is there. Note the order of
    // the arguments: left, top, bottom, right.
    virtual void DrawRange(int32_t left, int32_t top, int32_t bottom, int32_t right);

    // The items of the grid rows that the visible area touches, cut to the item count.
    void VisibleItems(int32_t* first, int32_t* last);
    // The vertical scroll that brings item's grid row into view; 0 when it is visible or item < 1.
    int32_t ScrollDeltaFor(int32_t item);

    ListSocket* mSocket = nullptr;
    int32_t mCellHeight = 16;
    int32_t mCellWidth = 100;
    int32_t mItemCount = 0;
    int32_t mColumns = 1;

protected:
    ~ListableClientBase() = default;

private:
    int32_t CellHeight() const { return mCellHeight > 0 ? mCellHeight : 1; }
    int32_t CellWidth() const { return mCellWidth > 0 ? mCellWidth : 1; }
    int32_t Columns() const { return mColumns > 0 ? mColumns : 1; }
    int32_t ItemCount();
};
