#pragma once

#include <cstdint>

class CUtilStr;

// The codes the streams and their readers record. A corrupt file and the two ends of data have
// texts of their own; the failures of system calls all read "Internal error." and are told apart
// by their number and by the system's error number kept beside them.
constexpr int16_t kErrCorrupt = -555;     // a length, record type or depth no sound file has
constexpr int16_t kErrEndOfFile = -558;   // a file read that delivered no byte
constexpr int16_t kErrReadFailed = -559;  // the system refused a file read
constexpr int16_t kErrNotOpen = -560;     // reading from or flushing to a file that is not open
constexpr int16_t kErrOpenFailed = -561;  // the file could not be opened, or no file was named
constexpr int16_t kErrCloseFailed = -562; // the system refused to close the file
constexpr int16_t kErrWriteFailed = -564; // a file write failed or wrote fewer bytes than asked
constexpr int16_t kErrSeekFailed = -565;  // the file pointer did not reach the position
constexpr int16_t kErrEndOfStream = -568; // a buffer refill that got no byte from its source

// The error state of every stream: a signed 16-bit code, 0 for none, and beside it the Win32
// error number of the failing system call that caused it.
//
// The first non-zero code sticks: later codes are ignored until ThrowErr(0) clears the state, so a
// whole series of reads can run and be tested once at its end. ThrowErr never touches the system
// number; only the file classes write it, together with the code it explains, and their Open starts
// it again from 0. GetErrStr prefers the system number's text when there is one.
//
// The streams have this class as a virtual base, so a read-write file has one state for both sides.
class CTvErr {
public:
    explicit CTvErr(int16_t code = 0) : mErr(code) {}
    virtual ~CTvErr() = default;

    virtual bool NoErr() const;
    // Records code when no error is recorded yet, or when code is 0 (which clears the state).
    virtual void ThrowErr(int16_t code);
    virtual int32_t GetErr() const;
    // Appends the message of the state and its number in parentheses to out; out is not emptied.
    virtual void GetErrStr(CUtilStr* out) const;

    int16_t GetOSErr() const { return mOSErr; }

    // The message texts, for callers that show a code of their own.
    static const char* CodeText(int32_t code);
    static const char* OSText(int32_t osErr);

protected:
    int16_t mErr;
    int16_t mOSErr = 0;
};
