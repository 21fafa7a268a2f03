#include "app/PixelReadout.h"

#include "app/CBitmap.h"

#include <cmath>

namespace {

// The sample under screen pixel p; -1 before the picture, and a large number past a huge one.
int32_t SampleIndex(int32_t p, double zoom) {
    const double at = std::floor(static_cast<double>(p) / zoom);
    return at < 0 ? -1 : at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at);
}

// "x 12, y 40: 1234 of 65535" for the sample that sampleAt(column, row) gives; empty for -1.
template <typename SampleAt>
CUtilStr Readout(int32_t x, int32_t y, double zoom, int32_t maximum, SampleAt sampleAt) {
    CUtilStr text;
    if (!(zoom > 0))
        return text;
    const int32_t column = SampleIndex(x, zoom);
    const int32_t row = SampleIndex(y, zoom);
    const int32_t sample = sampleAt(column, row);
    if (sample < 0)
        return text;
    text.Append("x ");
    text.AppendNum(column);
    text.Append(", y ");
    text.AppendNum(row);
    text.Append(": ");
    text.AppendNum(sample);
    text.Append(" of ");
    text.AppendNum(maximum);
    return text;
}

} // namespace

CUtilStr ReadoutText(const CBitmap& image, int32_t x, int32_t y, double zoom) {
    return Readout(x, y, zoom, image.MaxValue(),
                   [&image](int32_t column, int32_t row) { return image.SampleAt(column, row); });
}

CUtilStr ReadoutText(win32::HBITMAP bitmap, int32_t maximum, int32_t x, int32_t y, double zoom) {
    return Readout(x, y, zoom, maximum, [bitmap](int32_t column, int32_t row) {
        win32::HDC memory = win32::CreateCompatibleDC(nullptr);
        win32::HGDIOBJ previous = win32::SelectObject(memory, bitmap);
        int32_t sample = -1;
        if (previous != nullptr) {
            // Outside the bitmap there is no pixel: CLR_INVALID.
            const win32::COLORREF color = win32::GetPixel(memory, column, row);
            if (color != win32::CLR_INVALID)
                sample = static_cast<int32_t>(win32::GetRValue(color));
            win32::SelectObject(memory, previous);
        }
        win32::DeleteDC(memory);
        return sample;
    });
}
