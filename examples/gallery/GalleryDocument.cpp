/*
 * Draws one page's picture pixel by pixel into a memory bitmap compatible with the printer's
 * device context, then copies it to the page, 48 units in from the given left and top.
 */
#include "GalleryDocument.h"

#include "platform/win32/Gdi.h"

using namespace win32;

void GalleryDocument::PrintPage(int32_t page, int32_t left, int32_t top) {
    ++mPrinted;
    const int width = 400;
    const int height = 240;
    HDC memory = CreateCompatibleDC(mPrintDC);
    HBITMAP bitmap = CreateCompatibleBitmap(mPrintDC, width, height);
    if (memory == nullptr || bitmap == nullptr) {
        DeleteObject(bitmap);
        DeleteDC(memory);
        return;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            // One dark bar per page number, evenly spaced across the band.
            const int slot = x * (2 * page + 1) / width;
            // Odd slots are dark: page 1 has 3 slots and one bar at x 134 to 266, page 2 has 5
            // slots and two bars.
            const bool bar = y > 40 && y < height - 40 && slot % 2 == 1;
            const unsigned shade = 255 - (y * 64 / height);
            COLORREF c = frame || bar ? RGB(20, 20, 90) : RGB(shade, shade, 255);
            SetPixel(memory, x, y, c);
        }
    BitBlt(mPrintDC, left + 48, top + 48, width, height, memory, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
