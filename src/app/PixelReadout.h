#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

class CBitmap;

// The status line's words for the pointer over the picture: "x 12, y 40: 1234 of 65535", the
// column and the row of the sample (both from 0, as image tools count pixels; the pane maps the
// pointer to them) and its raw value out of the file's maximum. Outside the picture, or over an
// empty image, the text is empty.
CUtilStr ReadoutText(const CBitmap& image, int32_t column, int32_t row);
