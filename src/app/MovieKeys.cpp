#include "app/MovieKeys.h"

#include "platform/kit/ZafEvent.h"

#include <cstring>

namespace {

using namespace moviecmd;

constexpr MovieKey keys[] = {
    {ZafKeyEscape, 0, cmdEscape, false, "Escape", "leave fullscreen, else stop playing"},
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
    {'T', ZafModCtrl, cmdContrast, false, "Ctrl+T", "the next contrast of 16-bit pictures"},
    {'O', ZafModCtrl, cmdOpenFile, false, "Ctrl+O", "open a picture (a frame fills Series Name)"},
    {'O', ZafModCtrl | ZafModShift, cmdOpenFolder, false, "Ctrl+Shift+O",
     "open a folder and play its longest numbered series"},
    {ZafKeyF11, 0, cmdFullScreen, false, "F11 (f)", "the picture alone on the screen, or back"},
    {'f', 0, cmdFullScreen, true, nullptr, nullptr},
    // Shift with an arrow, not the arrow alone, which steps frames outside the fields; a field
    // keeps Shift+arrows for its selection.
    {ZafKeyLeft, ZafModShift, cmdPanLeft, true, "(Shift+Left)", "pan a larger picture left"},
    {ZafKeyRight, ZafModShift, cmdPanRight, true, "(Shift+Right)", "pan it right"},
    {ZafKeyUp, ZafModShift, cmdPanUp, true, "(Shift+Up)", "pan it up"},
    {ZafKeyDown, ZafModShift, cmdPanDown, true, "(Shift+Down)", "pan it down"},
    {ZafKeyF1, 0, cmdKeysHelp, false, "F1", "show these keys"},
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
