#pragma once

#include "platform/win32/Gdi.h"
#include "util/CUtilStr.h"

#include <cstdint>

class CBitmap;

// The status line's words for the pointer over the picture: "x 12, y 40: 1234 of 65535", the
// column and the row of the sample under the pointer (both from 0, as image tools count pixels)
// and its raw value out of the file's maximum.
//
// (x, y) is the pointer in screen pixels from the picture's top-left corner (the pane's point plus
// any scroll offset); zoom is the screen pixels a sample takes on each side, more than 0 (2 for a
// picture shown twice its size, 0.5 for half). A nearest-neighbour zoom shows at screen pixel x the
// sample floor(x / zoom). Outside the picture, or over an empty image, the text is empty.
CUtilStr ReadoutText(const CBitmap& image, int32_t x, int32_t y, double zoom);

// The same for a picture of at most 8 bits a sample, from the bitmap that shows it: such a picture
// is shown with its bytes unchanged, so each pixel's gray is its sample. maximum is the file's.
CUtilStr ReadoutText(win32::HBITMAP bitmap, int32_t maximum, int32_t x, int32_t y, double zoom);
