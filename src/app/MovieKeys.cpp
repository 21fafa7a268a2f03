#include "app/MovieKeys.h"

#include "platform/kit/ZafEvent.h"

#include <cstring>

namespace {

using namespace moviecmd;

constexpr MovieKey keys[] = {
    {ZafKeyEscape, 0, cmdStop, false, "Escape", "stop playing"},
    {' ', ZafModCtrl, cmdPause, false, "Ctrl+Space (Space)",
     "pause, and continue from the frame shown"},
    {' ', 0, cmdPause, true, nullptr, nullptr},
    {ZafKeyPageDown, 0, cmdNext, false, "Page Down (Right)", "the next frame"},
    {ZafKeyRight, 0, cmdNext, true, nullptr, nullptr},
    {ZafKeyPageUp, 0, cmdPrevious, false, "Page Up (Left)", "the previous frame"},
    {ZafKeyLeft, 0, cmdPrevious, true, nullptr, nullptr},
    {ZafKeyHome, ZafModCtrl, cmdFirst, false, "Ctrl+Home (Home)", "the first frame"},
    {ZafKeyHome, 0, cmdFirst, true, nullptr, nullptr},
    {ZafKeyEnd, ZafModCtrl, cmdLastSeen, false, "Ctrl+End (End)", "the last frame seen"},
    {ZafKeyEnd, 0, cmdLastSeen, true, nullptr, nullptr},
    {'L', ZafModCtrl, cmdLoop, false, "Ctrl+L", "loop on or off"},
    {'F', ZafModCtrl, cmdFollow, false, "Ctrl+F", "follow a series being written on or off"},
    // Ctrl+Plus as typed (Shift and =), from the keypad, or as Ctrl+= on keyboards where + is
    // shifted.
    {'+', ZafModCtrl, cmdZoomIn, false, "Ctrl+Plus", "zoom in a step"},
    {'+', ZafModCtrl | ZafModShift, cmdZoomIn, false, nullptr, nullptr},
    {'=', ZafModCtrl, cmdZoomIn, false, nullptr, nullptr},
    {'-', ZafModCtrl, cmdZoomOut, false, "Ctrl+Minus", "zoom out a step"},
    {'0', ZafModCtrl, cmdZoomOne, false, "Ctrl+0", "zoom to 1:1"},
    {'9', ZafModCtrl, cmdZoomFit, false, "Ctrl+9", "fit the picture to the window"},
    {'T', ZafModCtrl, cmdContrast, false, "Ctrl+T",
     "the next contrast: scaled, each frame's range, held"},
    {'E', ZafModCtrl, cmdTypeWindow, false, "Ctrl+E",
     "type a window: low and high, or level and width"},
    {'U', ZafModCtrl, cmdAutoWindow, false, "Ctrl+U",
     "auto window: darkest to brightest, 0.35 % clipped"},
    {'R', ZafModCtrl, cmdResetWindow, false, "Ctrl+R", "the window back to the default"},
    {'M', ZafModCtrl, cmdNextMap, false, "Ctrl+M", "the next colour map"},
    {'H', ZafModCtrl, cmdHistogram, false, "Ctrl+H", "the histogram beside the picture on or off"},
    // A text field keeps Ctrl+C for its own copy.
    {'C', ZafModCtrl, cmdCopyView, true, "(Ctrl+C)", "copy the picture as shown to the clipboard"},
    {'S', ZafModCtrl, cmdSaveFrame, false, "Ctrl+S", "save the frame's own samples"},
    {'W', ZafModCtrl, cmdClose, false, "Ctrl+W, Ctrl+Q", "close the window"},
    {'Q', ZafModCtrl, cmdClose, false, nullptr, nullptr},
};

// The keys' column: wide enough for the longest keys text and two blanks.
constexpr std::size_t keysColumn = 24;

} // namespace

std::span<const MovieKey> MovieKeys() {
    return keys;
}

CUtilStr KeysHelpText() {
    CUtilStr text;
    for (const MovieKey& k : keys) {
        if (k.keys == nullptr)
            continue;
        text.Append("  ");
        text.Append(k.keys);
        for (std::size_t n = std::strlen(k.keys); n < keysColumn; ++n)
            text.Append(" ");
        text.Append(k.what);
        text.Append("\n");
    }
    return text;
}
