/*
 * Holds the window's key bindings and their help lines as one constant table and gives it out in
 * two forms. MovieKeys hands out the rows themselves, and KeysHelpText walks the same rows and
 * turns those with a keys text into aligned lines. Nothing changes the table at run time, so a row
 * added here shows in both, and the order of the rows is the order of the help.
 */
#include "app/MovieKeys.h"

#include "platform/kit/ZafEvent.h"

#include <cstring>

namespace {

using namespace moviecmd;

// Key and modifiers together tell rows apart: Right alone steps one frame, with Shift ten, and
// with Alt it pans. Letters pressed with Ctrl stand in upper case and letters pressed alone in
// lower case, so 'G' with Ctrl goes to a frame while 'g' changes what a gap does. The keys text is
// written by hand, not worked out from the first two values, so a changed binding needs its text
// changed too. A row with null texts adds no help line: plain Space is named by the row before it.
constexpr MovieKey keys[] = {
    {ZafKeyEscape, 0, cmdEscape, false, "Escape", "leave fullscreen, else stop playing"},
    {' ', ZafModCtrl, cmdPause, false, "Ctrl+Space (Space)",
     "pause, and continue from the frame shown"},
    {' ', 0, cmdPause, true, nullptr, nullptr},
    {ZafKeyPageDown, 0, cmdNext, false, "Page Down (Right)", "the next frame"},
    {ZafKeyRight, 0, cmdNext, true, nullptr, nullptr},
    {ZafKeyPageUp, 0, cmdPrevious, false, "Page Up (Left)", "the previous frame"},
    {ZafKeyLeft, 0, cmdPrevious, true, nullptr, nullptr},
    {ZafKeyRight, ZafModShift, cmdTenForward, true, "Shift+Right", "ten frames on"},
    {ZafKeyLeft, ZafModShift, cmdTenBack, true, "Shift+Left", "ten frames back"},
    {ZafKeyHome, ZafModCtrl, cmdFirst, false, "Ctrl+Home (Home)", "the first frame"},
    {ZafKeyHome, 0, cmdFirst, true, nullptr, nullptr},
    {ZafKeyEnd, ZafModCtrl, cmdLast, false, "Ctrl+End (End)", "the last frame"},
    {ZafKeyEnd, 0, cmdLast, true, nullptr, nullptr},
    {'G', ZafModCtrl, cmdGoTo, false, "Ctrl+G", "go to a frame by its number"},
    {'j', 0, cmdReverse, true, "(J)", "play in reverse; again: twice as fast"},
    {'k', 0, cmdHalt, true, "(K)", "pause"},
    {'l', 0, cmdForward, true, "(L)", "play forward; again: twice as fast"},
    {'[', 0, cmdSlower, true, "([)", "10 % slower"},
    {']', 0, cmdFaster, true, "(])", "10 % faster"},
    {'{', 0, cmdHalf, true, "({)", "half as fast"},
    {'{', ZafModShift, cmdHalf, true, nullptr, nullptr},
    {'}', 0, cmdDouble, true, "(})", "twice as fast"},
    {'}', ZafModShift, cmdDouble, true, nullptr, nullptr},
    {ZafKeyBackspace, 0, cmdTypedDelay, true, "(Backspace)", "back to the delay typed"},
    {'i', 0, cmdInPoint, true, "(I)", "in: the play starts at the frame shown"},
    {'o', 0, cmdOutPoint, true, "(O)", "out: the play ends at the frame shown"},
    {'\\', 0, cmdClearInOut, true, "(\\)", "in and out cleared"},
    {'p', 0, cmdPingPong, true, "(P)", "ping-pong on or off: forward and back in turn"},
    {'g', 0, cmdGaps, true, "(G)", "at a missing frame: stop, skip it, or hold the frame before"},
    {'K', ZafModCtrl, cmdKeepTime, false, "Ctrl+K",
     "keep time (skip late frames) or show every frame"},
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
    {'S', ZafModCtrl | ZafModShift, cmdSaveSeries, false, "Ctrl+Shift+S",
     "save the in/out range (or the series) as numbered PGM files"},
    {'O', ZafModCtrl, cmdOpenFile, false, "Ctrl+O", "open a picture (a frame fills Series Name)"},
    {'O', ZafModCtrl | ZafModShift, cmdOpenFolder, false, "Ctrl+Shift+O",
     "open a folder and play its longest numbered series"},
    {ZafKeyF11, 0, cmdFullScreen, false, "F11 (f)", "the picture alone on the screen, or back"},
    {'f', 0, cmdFullScreen, true, nullptr, nullptr},
    // Alt with an arrow: the arrow alone steps a frame and Shift with it ten.
    {ZafKeyLeft, ZafModAlt, cmdPanLeft, true, "(Alt+Left)", "pan a larger picture left"},
    {ZafKeyRight, ZafModAlt, cmdPanRight, true, "(Alt+Right)", "pan it right"},
    {ZafKeyUp, ZafModAlt, cmdPanUp, true, "(Alt+Up)", "pan it up"},
    {ZafKeyDown, ZafModAlt, cmdPanDown, true, "(Alt+Down)", "pan it down"},
    {ZafKeyF1, 0, cmdKeysHelp, false, "F1", "show these keys"},
    {'W', ZafModCtrl, cmdClose, false, "Ctrl+W, Ctrl+Q", "close the window"},
    {'Q', ZafModCtrl, cmdClose, false, nullptr, nullptr},
};

// The keys' column: wide enough for the longest keys text and two blanks.
constexpr std::size_t keysColumn = 24;

} // namespace

// The span points at the table itself, which lasts as long as the program, so a caller may keep it
// without copying the rows.
std::span<const MovieKey> MovieKeys() {
    return keys;
}

// Rows with null keys are skipped, so Ctrl+W and Ctrl+Q come out as one line, that of the first.
// The what text is not checked, so a row has to give both texts or neither.
CUtilStr KeysHelpText() {
    CUtilStr text;
    for (const MovieKey& k : keys) {
        if (k.keys == nullptr)
            continue;
        text.Append("  ");
        text.Append(k.keys);
        // Pads with blanks up to keysColumn: "Ctrl+Space (Space)" has 18 characters and gets 6, so
        // after the indent of two the description starts at the same place in each line. A keys
        // text of 24 characters or more would get no blank and run into its description.
        for (std::size_t n = std::strlen(k.keys); n < keysColumn; ++n)
            text.Append(" ");
        text.Append(k.what);
        text.Append("\n");
    }
    return text;
}
