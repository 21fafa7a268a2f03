#include "app/PixelReadout.h"

#include "app/CBitmap.h"

#include <cmath>

namespace {

// The sample under screen pixel p; -1 before the picture, and a large number past a huge one.
int32_t SampleIndex(int32_t p, double zoom) {
    const double at = std::floor(static_cast<double>(p) / zoom);
    return at < 0 ? -1 : at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at);
}

} // namespace

CUtilStr ReadoutText(const CBitmap& image, int32_t x, int32_t y, double zoom) {
    CUtilStr text;
    if (!(zoom > 0))
        return text;
    const int32_t column = SampleIndex(x, zoom);
    const int32_t row = SampleIndex(y, zoom);
    const int32_t sample = image.SampleAt(column, row);
    if (sample < 0)
        return text;
    text.Append("x ");
    text.AppendNum(column);
    text.Append(", y ");
    text.AppendNum(row);
    text.Append(": ");
    text.AppendNum(sample);
    text.Append(" of ");
    text.AppendNum(image.MaxValue());
    return text;
}
