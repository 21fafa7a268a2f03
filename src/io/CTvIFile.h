#pragma once

#include "io/CTvIStream.h"
#include "platform/win32/Types.h"

#include <cstdint>

class FileSpec;

// An input stream over a Win32 file, opened for reading only.
//
// Every read positions the file first, so reads need not know where the system file pointer was
// left. Open clears the error state (the code and the system number) but keeps the stream
// position. A failing system call records its code with the Win32 error number beside it; the end
// of the file (kErrEndOfFile, "End of file reached.") is told apart from a read that failed
// (kErrReadFailed).
class CTvIFile : public CTvIStream {
public:
    explicit CTvIFile(uint16_t fillSize);
    ~CTvIFile() override;

    void FillBlock(int32_t pos, void* dest, int32_t* count) override;
    // A null spec, or a file that cannot be opened, leaves the stream closed with kErrOpenFailed
    // recorded.
    virtual void Open(FileSpec* spec);
    virtual void Close();
    // The file's length (0 with no file open); puts the stream back at its position afterwards.
    virtual int32_t Size();
    virtual int32_t Tell();
    // Sets the stream position only: no system call and no check.
    virtual void Seek(int32_t pos);

    // Moves the system file pointer to pos (kErrSeekFailed when it does not get there).
    void SetFilePos(int32_t pos);
    bool IsOpen() const { return mFile != nullptr; }

protected:
    // Records code after a failing system call, with the call's error number, unless an earlier
    // error is already recorded: the number always belongs to the code it stands beside.
    void RecordSystemFailure(int16_t code);
    // Opens spec's file into mFile, which must be closed; kErrOpenFailed when spec is null or the
    // system refuses.
    void OpenHandle(FileSpec* spec, win32::DWORD access, win32::DWORD disposition);

    win32::HANDLE mFile = nullptr;
};
