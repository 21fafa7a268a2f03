#pragma once

#include "lists/ListableClientBase.h"
#include "platform/kit/ZafWindowObject.h"

// A grid list view over the kit, written as an application would write one on
// ListableClientBase: cells of a fixed size in a drawn object, selected cells filled black, the
// others white in a dark gray frame. A left click selects the item under it (a double click
// reports it with the flag set), typed digits select by number, and the edit commands arrive as
// command codes through HandleMessage. It scrolls vertically only, within its content.
//
// The kit repaints only inside its paint events, so a cell asked for outside one asks for a
// repaint of the view instead.
class GridView : public ZafWindowObject, public ListableClientBase {
public:
    GridView(int32_t left, int32_t top, int32_t width, int32_t height, ListSocket* socket,
             int32_t cellWidth, int32_t cellHeight, int32_t columns);

    ZafEventType Event(const ZafEventStruct& event) override;
    ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode) override;

    void ListChanged() override;
    void AllSelected() override;
    void ScrollBy(int32_t dx, int32_t dy) override;
    void BeginDrawing() override;
    void EndDrawing() override;
    void GetVisibleArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override;
    void DrawItem(int32_t item, bool update) override;

    int32_t ScrollTop() const { return mScrollTop; }

private:
    int32_t ContentHeight();

    int32_t mScrollTop = 0;
    bool mDrawingCells = false;
};
