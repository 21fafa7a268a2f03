#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

class CBitmap;
class SampleUnits;

// The status line's words for the pointer over the picture: "x 12, y 40: 1234 of 65535", the
// column and the row of the sample (both from 0, as image tools count pixels; the pane maps the
// pointer to them) and its raw value out of the file's maximum. Outside the picture, or over an
// empty image, the text is empty. With units, what the sample stands for follows it: "x 12, y 40:
// 1234 of 65535 = 29.85 degC".
CUtilStr ReadoutText(const CBitmap& image, int32_t column, int32_t row,
                     const SampleUnits* units = nullptr);
