/*
 * Words one sample of the image as status text, with its converted value when units are given.
 */
#include "app/PixelReadout.h"

#include "app/CBitmap.h"
#include "app/SampleUnits.h"

CUtilStr ReadoutText(const CBitmap& image, int32_t column, int32_t row, const SampleUnits* units) {
    CUtilStr text;
    const int32_t sample = image.SampleAt(column, row);
    // A negative sample means there is none here; 0 is a real value and is shown.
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
    if (units != nullptr) {
        text.Append(" = ");
        const CUtilStr value = units->Text(static_cast<uint32_t>(sample));
        text.Append(&value);
    }
    return text;
}
