#include "io/CTvErr.h"

#include "util/CUtilStr.h"

bool CTvErr::NoErr() const {
    return GetErr() == 0;
}

void CTvErr::ThrowErr(int16_t code) {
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
    case -555:
        return "This file appears to be corrupt.";
    case -556:
    case -557:
        return "This file was made with a different version of Tolvane or is damaged and cannot "
               "be opened.";
    case -558:
        return "End of file reached.";
    case -568:
        return "End of file/stream reached.";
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

const char* CTvErr::OSText(int32_t osErr) {
    switch (osErr) {
    case 2:
    case 12:
        return "File not found";
    case 3:
        return "Path not found";
    case 5:
        return "Access denied";
    case 8:
        return "Not enough memory";
    case 9:
        return "Invalid block";
    case 14:
    case 18:
    case 39:
        return "Disk Full";
    case 19:
        return "Disk is write protected";
    case 21:
        return "Disk not ready";
    case 52:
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
    if (mOSErr != 0) {
        n = mOSErr;
        out->Append(OSText(n));
    } else {
        n = GetErr();
        out->Append(CodeText(n));
    }
    out->Append(" (");
    out->AppendNum(n);
    out->Append(")");
}
