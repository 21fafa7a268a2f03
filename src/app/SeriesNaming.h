#pragma once

// How the frames of a series are named, and what the player says about them.
//
// A series is a prefix (folder included), a number and a suffix: the number is written in decimal,
// zero-padded to `width` digits when width is 2 or more (a longer number is written whole), and
// the frame's file is that name + ".PGM". The numbers are counted, never sorted from a listing, so
// frame 10 follows frame 9 whatever the padding.
//
// Play finds the numbering once (FindNumbering): unpadded first, so a series that has name1 or
// name0 plays as it always did, then widths 2 to 8; the first that has its frame 0 or frame 1
// wins, and the play starts at 0 when frame 0 is there, at 1 otherwise. A name typed with the
// padding's zeros ("frame000" for frame0001 ...) is the padded series when its frame 10 is named
// that way (frame0010, not frame00010). A name holding an explicit
// pattern ("frame%04d", "frame####") gives the width itself and only the start is looked up.

#include "app/CBitmap.h"
#include "util/CUtilStr.h"

#include <cstdint>
#include <functional>

struct SeriesNumbering {
    CUtilStr prefix;
    CUtilStr suffix;
    int32_t width = 0; // 0 or 1: no padding
    int32_t first = 1;
    bool found = false; // a first frame was there when the numbering was looked up
};

// The widest padding looked for when the name gives none.
constexpr int32_t maxLookedUpWidth = 8;
// The widest padding a pattern may ask for: every signed 32-bit number fits in ten digits.
constexpr int32_t maxPatternWidth = 10;

// Whether a frame name (without ".PGM") names a frame that is there.
using FrameProbe = std::function<bool(const CUtilStr& frameName)>;

// The numbering of an explicit pattern in the last component of name: "%d", "%0Nd" (N from 1 to
// 10) or a run of N "#" (the last run). False, and *out untouched, when there is none.
bool ParseFramePattern(const CUtilStr& name, SeriesNumbering* out);

// The numbering Play uses for a series name, looked up through exists. When no first frame is
// there the result is the unpadded numbering from 1 with found false.
SeriesNumbering FindNumbering(const CUtilStr& seriesName, const FrameProbe& exists);

// The name of frame number without ".PGM": "walk" width 4, 7 gives "walk0007".
CUtilStr FrameName(const SeriesNumbering& numbering, int32_t number);

// The pattern in use, as the status line shows it: the last component of the prefix, the number
// as "%d" or "%0Nd", the suffix ("walk%04d").
CUtilStr NumberingText(const SeriesNumbering& numbering);

// For a file name given to the viewer: the name without a ".pgm" extension in any case (what the
// PGM Name field takes), and in *series the name without its trailing digits. False (series
// emptied) when the name does not end in a number, so that it belongs to no series.
bool SeriesOfFile(const CUtilStr& fileName, CUtilStr* withoutExtension, CUtilStr* series);

// Whether a name ends in ".pgm" in any case.
bool HasPgmExtension(const char* name);

// The file a typed or built name stands for: the name as it is when it ends in ".pgm" in any case
// (the name a file manager shows), else the name + ".PGM". The one place the extension is added.
CUtilStr PgmPath(const CUtilStr& name);

// The folder a name lies in: "." for a bare name, "/" for one at the root.
CUtilStr FolderOf(const CUtilStr& name);
