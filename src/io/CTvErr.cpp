/*
 * Holds the first error of a run of stream calls and turns it into text. ThrowErr and NoErr both
 * reach the code through the virtual GetErr, so an override of GetErr also decides what ThrowErr
 * treats as free to record. GetErrStr picks one of two text tables, by system number or by stream
 * code.
 */
#include "io/CTvErr.h"

#include "platform/win32/Types.h"
#include "util/CUtilStr.h"

bool CTvErr::NoErr() const {
    return GetErr() == 0;
}

void CTvErr::ThrowErr(int16_t code) {
    // With -561 held, a later -559 is dropped, but 0 passes and makes room for the next code.
    if (code == 0 || NoErr()) {
        mErr = code;
    }
}

int32_t CTvErr::GetErr() const {
    return mErr;
}

const char* CTvErr::CodeText(int32_t code) {
    switch (code) {
    case 0:
        return "No error.";
    case kErrCorrupt:
        return "This file appears to be corrupt.";
    // No code of this system raises -556, -557 or the bitmap codes; their texts stay for callers
    // that show a code of their own.
    case -556:
    case -557:
        return "This file was made with a different version of Tolvane or is damaged and cannot "
               "be opened.";
    case kErrEndOfFile:
        return "End of file reached.";
    case kErrEndOfStream:
        return "End of file/stream reached.";
    case kErrReadFailed:
    case kErrNotOpen:
    case kErrOpenFailed:
    case kErrCloseFailed:
    case kErrWriteFailed:
    case kErrSeekFailed:
        return "Internal error.";
    case -595:
        return "The bitmap information is corrupt.";
    case -596:
        return "The bitmap must be monochrome.";
    case -597:
        return "The bitmap must be 256 or less colors.";
    case -598:
        return "The file is not a BMP file.";
    case -600:
        return "Compressed BMPs are not supported.";
    default:
        return "Internal error.";
    }
}

// A system number above 32767 arrives negative: 40000 is kept as -25536, which the cast turns into
// 4294941760, so it matches no case and reads "OS Error".
const char* CTvErr::OSText(int32_t osErr) {
    // Only ever a 16-bit number: the low half of the system's, as mOSErr keeps it.
    switch (static_cast<win32::DWORD>(osErr)) {
    case win32::ERROR_FILE_NOT_FOUND:
    case win32::ERROR_INVALID_ACCESS:
        return "File not found";
    case win32::ERROR_PATH_NOT_FOUND:
        return "Path not found";
    case win32::ERROR_ACCESS_DENIED:
        return "Access denied";
    case win32::ERROR_NOT_ENOUGH_MEMORY:
        return "Not enough memory";
    case win32::ERROR_INVALID_BLOCK:
        return "Invalid block";
    case win32::ERROR_OUTOFMEMORY:
    case win32::ERROR_NO_MORE_FILES:
    case win32::ERROR_HANDLE_DISK_FULL:
        return "Disk Full";
    case win32::ERROR_WRITE_PROTECT:
        return "Disk is write protected";
    case win32::ERROR_NOT_READY:
        return "Disk not ready";
    case win32::ERROR_DUP_NAME:
        return "Duplicate name";
    default:
        return "OS Error";
    }
}

void CTvErr::GetErrStr(CUtilStr* out) const {
    if (out == nullptr) {
        return;
    }
    int32_t n;
    // With -561 recorded beside system number 2 the result is "File not found (2)"; the stream
    // code is not shown.
    if (mOSErr != 0) {
        n = mOSErr;
        out->Append(OSText(n));
    } else {
        // A state without any error still appends text: "No error. (0)".
        n = GetErr();
        out->Append(CodeText(n));
    }
    out->Append(" (");
    out->AppendNum(n);
    out->Append(")");
}
