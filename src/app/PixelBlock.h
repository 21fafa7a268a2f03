#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// The pixel bytes of an image: a CUtilStr whose block, once it is large, starts on a page boundary.
//
// The raster is read straight from the file into the string, and the kernel's copy of a large read
// runs several times slower when the destination's offset within its 4 KiB page lies a few bytes
// past the file offset's. The content of a CUtilStr starts at byte 1 of its block, and a large
// block from the C library starts 16 bytes into a page, so the content sits at page offset 17, just
// past the 15 bytes of the common header ("P5\n640 480\n255\n"). With the block on a page boundary
// the content sits at offset 1, behind every header of up to 4000 bytes.
class PixelBlock : public CUtilStr {
public:
    // Makes room for count bytes before a read of them, moving to a page-aligned block when a large
    // block is not one already. The content is not kept; the length becomes 0.
    void PrepareForRead(uint32_t count);
    // PrepareForRead, then gives the string a length of count and returns its first byte, for the
    // caller to write the count bytes.
    uint8_t* PrepareForWrite(uint32_t count);
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(mBuf + 1); }
    // Frees the block; the string is empty and holds no memory.
    void Release();
    // Whether count bytes fit in the block as it is, so that reading them takes no memory.
    bool Holds(uint32_t count) const { return count < mBufSize; }
};
