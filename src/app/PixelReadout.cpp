#include "app/PixelReadout.h"

#include "app/CBitmap.h"

CUtilStr ReadoutText(const CBitmap& image, int32_t column, int32_t row) {
    CUtilStr text;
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
