#pragma once

// The framework's command codes. Codes of 10000 and below are the kit's own event codes and are
// never dispatched as commands (ZafLastKitCode); four-character codes pack four printable ASCII
// characters, the first in the most significant byte (FourCC).

#include <cstdint>

constexpr int32_t cmdCut = 200587;
constexpr int32_t cmdCopy = 200588;
constexpr int32_t cmdPaste = 200589;
constexpr int32_t cmdClear = 200590;
constexpr int32_t cmdSelectAll = 200591;
constexpr int32_t cmdClose = 200592;
constexpr int32_t cmdEnter = 200593;

// FourCC("Play") == 0x506C6179.
constexpr int32_t FourCC(const char (&code)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}
