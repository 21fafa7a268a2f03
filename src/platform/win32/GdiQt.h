#pragma once

// Platform-internal joins between the graphics calls of Gdi.h and Qt: for the kit, which paints
// bitmaps onto widgets, and for tests, which look at what was drawn. The framework above the
// platform never includes this header.

#include "platform/win32/Gdi.h"

#include <cstddef>

class QImage;
class QPainter;
class QRegion;

namespace win32 {

// A device context that draws onto painter, for the length of one paint event: BitBlt from a
// memory context lands on the painter's device in one copy, and GetDeviceCaps answers for the
// painter's device (SetPixel does nothing here: it works on memory contexts only). The painter must
// outlive the context; release it with DeleteDC before the paint event ends. Null when painter is
// null or not active. With covered, each BitBlt onto the context adds the area it wrote (in the
// painter's device coordinates) to *covered, so that the caller knows where nothing need be painted
// beneath; covered must outlive the context too.
HDC CreatePainterDC(QPainter* painter, QRegion* covered = nullptr);

// The pixels of a live bitmap (QImage::Format_RGB32), or null for a refused handle or the stock
// bitmap. Valid until the bitmap is deleted. Take a snapshot with copy(): a plain QImage copy
// shares the pixels, and later drawing into the bitmap shows through it.
const QImage* GetBitmapImage(HBITMAP bitmap);

// How many bitmaps made by CreateCompatibleBitmap are alive (the stock bitmap does not count), and
// the most that were alive at once since the last reset of that peak.
std::size_t LiveBitmapCount();
std::size_t PeakBitmapCount();
void ResetPeakBitmapCount();

} // namespace win32
