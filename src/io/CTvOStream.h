#pragma once

#include "io/CTvErr.h"
#include "util/CUtilStr.h"

#include <cstdint>

// A buffered byte writer: bytes, single bytes and 32-bit little-endian numbers go into mOutBuf
// through PutBlock, which subclasses replace to deliver them somewhere. This one only collects
// them, which makes it a memory stream.
//
// Bytes put with no source (PutGap, PutBlock of null) are zeros, so no stray memory is ever
// written out. Counts of 0 or less put nothing.
class CTvOStream : public virtual CTvErr {
public:
    CTvOStream() = default;
    CTvOStream(const CTvOStream&) = delete;
    CTvOStream& operator=(const CTvOStream&) = delete;

    virtual void PutBlock(const void* bytes, int32_t n);
    virtual void PutGap(int32_t n);
    // Drops pending output and clears the error state, its system number included.
    virtual void Reset();

    void PutByte(uint8_t b) { PutBlock(&b, 1); }
    // Puts n bytes of any 32-bit length: PutBlock counts are signed, so a longer run goes in
    // pieces.
    void PutBytes(const void* bytes, uint32_t n);
    void PutLong(uint32_t v);

    // The bytes put and not yet delivered.
    const CUtilStr* GetOutBuf() const { return &mOutBuf; }

protected:
    // Appends n bytes to mOutBuf, zeros when bytes is null.
    void AppendOut(const void* bytes, int32_t n);

    CUtilStr mOutBuf;
};
