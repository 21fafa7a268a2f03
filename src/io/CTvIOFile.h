#pragma once

#include "io/CTvIFile.h"
#include "io/CTvOStream.h"

#include <cstdint>
#include <vector>

// A Win32 file that is both an output stream and an input file, with one error state and one
// position: writing advances the position that Tell reports and reads start from.
//
// Output collects in mOutBuf and goes to the file in pieces of up to 70000 bytes; a block of more
// than 17500 bytes that would overflow the buffer is written directly. Bytes always land at the
// stream position where they were put. Before the input side reads, pending output is flushed, and
// putting bytes drops the read buffer, so a read always sees what was put.
//
// With an error recorded nothing more is written; pending output stays in mOutBuf until Reset or
// the next Open drops it, or until the error is cleared (ThrowErr(0)) and the next flush writes
// it. Bytes put meanwhile at different positions (a Skip between two puts) are then separate runs,
// and each is written at the position where it was put.
class CTvIOFile : public CTvOStream, public CTvIFile {
public:
    explicit CTvIOFile(uint16_t fillSize = 4096);
    ~CTvIOFile() override;

    void PutBlock(const void* bytes, int32_t n) override;
    void FillBlock(int32_t pos, void* dest, int32_t* count) override;
    // Opens for reading and writing, creating the file when it is missing (and removing it first
    // when erase-on-open is set). The stream starts at position 0 of the file.
    void Open(FileSpec* spec) override;
    void Close() override;
    int32_t Size() override;
    // With an error recorded nothing happens.
    void Seek(int32_t pos) override;

    void Flush();
    void SetEraseOnOpen(bool erase) { mEraseOnOpen = erase ? 1 : 0; }

    static constexpr int32_t kMaxBuffered = 70000;
    static constexpr int32_t kMinDirect = 17500;

protected:
    int32_t mEraseOnOpen = 0;

private:
    // Writes n bytes (zeros when bytes is null) at file position pos.
    void WriteAt(int32_t pos, const void* bytes, int32_t n);
    // True when bytes put at pos follow the last pending run without a gap.
    bool ContinuesLastRun(int32_t pos) const;

    // One run of pending output: the bytes of mOutBuf from `offset` on (up to the next run's) were
    // put at stream position `pos` on.
    struct Run {
        int32_t pos;
        uint32_t offset;
    };
    // The runs of mOutBuf in the order they were put; empty when mOutBuf is. Almost always one:
    // only bytes put apart while a flush could not run start another.
    std::vector<Run> mRuns;
};
