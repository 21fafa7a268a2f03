#pragma once

// The status line's text made to fit its width. The parts come in priority order (the frame, then
// the play's state, then the file on screen) and are shown in that order, joined by a separator;
// empty parts are left out. When the whole text is too wide, the parts of lowest priority go
// first: the text keeps the leading parts that fit whole, then as much of the next one as fits,
// cut with "...", and nothing after it. A part of higher priority is cut only when it alone is
// wider than the room. How a part is cut is its own: a state loses its end, a file name its
// middle or its start, so that the name itself and its number stay readable
// ("/home/.../walk0012.PGM", then "...lk0012.PGM"). A cut keeps at least one character of its
// part; a part that cannot keep one is left out.
//
// Widths come from the caller's measure (the status line's font; a fixed width a character in
// tests), which must not shrink as a text grows. Texts are UTF-8: no cut falls inside a character.

#include "util/CUtilStr.h"

#include <cstdint>
#include <functional>

using StatusMeasure = std::function<int(const CUtilStr&)>;

enum class StatusCut {
    End,    // the end goes: "stopped: walk25.PGM not f..."
    Middle, // a path: the folders go from the middle, then the name from its start
};

struct StatusPart {
    CUtilStr text;
    StatusCut cut = StatusCut::End;
};

// The text of parts[0 .. count - 1] that fits in width pixels by measure; empty when not even one
// character and "..." fit.
CUtilStr FitStatusText(const StatusPart* parts, int32_t count, const char* separator, int width,
                       const StatusMeasure& measure);
