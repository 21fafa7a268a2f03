#pragma once

#include "app/SeriesNaming.h"
#include "util/CUtilStr.h"

#include <cstddef>
#include <cstdint>

class CBitmap;

// Saves a frame's own samples as a binary graymap (P5): "P5\n<width> <height>\n<maximum>\n" and
// the raster, one byte a sample for a maximum up to 255, two (most significant first) above it,
// exactly as a reader of the format expects them, so that the file read back gives the very
// samples that were shown, never the display grays of a deep frame.
//
// The file is written through the framework's output file to a name beside the target (the
// target's name with ".saving" added), closed, and only then moved over the target in one step:
// a write that fails part way (a full disk, a refused write or close) removes the partial file and
// leaves whatever was at the target as it was. A failure is a result: Write answers false and
// Error / OSError / ErrorText say why, in the streams' codes.
class PgmWriter {
public:
    PgmWriter() = default;

    // Writes width x height samples (bytes as they stand in a P5 raster: one a sample for a
    // maximum up to 255, two above it) to path. False for a size or maximum no P5 file can have
    // (sides below 1, a maximum outside 1..65535, a raster past 2 GiB) before anything is written
    // (kErrCorrupt), and for any failed file call. The rows lie rowBytes apart (0: end to end).
    bool Write(const char* path, int32_t width, int32_t height, int32_t maximum,
               const uint8_t* raster, std::size_t rowBytes = 0);
    // The same for the picture image holds: its raw samples when deep, its bytes otherwise.
    bool Write(const char* path, const CBitmap& image);

    // The stream's code of the last failure (kErrOpenFailed, kErrWriteFailed, ...), 0 after a
    // success.
    int32_t Error() const { return mError; }
    // The system's number beside it (a Win32 error number), 0 when the failure had none.
    int16_t OSError() const { return mOSError; }
    // "Internal error. (39)" and the like, as the streams word it.
    void ErrorText(CUtilStr* out) const;

private:
    int32_t mError = 0;
    int16_t mOSError = 0;
};

// The file name of frame number of a saved series: the target's prefix, the number padded as the
// source series pads it (source.width), the source's suffix, and ".pgm": saving "walk%04d" as
// "out" gives "out0007.pgm" for frame 7, so the saved series plays as the source did.
CUtilStr SavedFrameName(const CUtilStr& targetPrefix, const SeriesNumbering& source,
                        int32_t number);
