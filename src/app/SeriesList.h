#pragma once

// The frames a series has, read from its folder once when a play starts, and the series a folder
// holds when a folder is given in place of a series.
//
// SeriesList holds the frame numbers present for a numbering (SeriesNaming.h), in number order,
// never name order: frame10 follows frame9, and frame0010 follows frame0009 in a width-4 series.
// List reads the folder once (one listing, not a probe per number). A name is a frame of the
// series as the file calls open it (Files.h): the last component without regard to ASCII case, an
// exact spelling before the others and else the first in byte order, and only when that one is a
// regular file. Its digits are the frame's number as FrameName writes it: an unpadded series takes
// no leading zero (walk01 is no frame of "walk"), a width-4 series exactly four digits below 10000
// and the whole number above (frame10000); a number that does not fit 32 bits is no frame.
//
// Follow mode adds the frames that arrive (Add), cheaply when they come at the end. Numbers are
// 0 or more; -1 answers "none". Positions (IndexOf, At) count from 0, for a timeline.
//
// FindFolderSeries finds every numbered series in a folder (a prefix, digits and ".pgm" in any
// case) and takes the one with the most frames, ties going to the name that sorts first. A name
// with leading zeros belongs to the series of its digits' width; one without them to the widest
// padded series of its prefix that its digits reach (frame10000 continues frame0001 ...), else to
// the unpadded one.

#include "app/SeriesNaming.h"
#include "util/CUtilStr.h"

#include <cstdint>
#include <vector>

// Missing numbers first..last, both inclusive.
struct FrameGap {
    int32_t first = 0;
    int32_t last = 0;
    bool operator==(const FrameGap&) const = default;
};

struct FolderSeries;

class SeriesList {
public:
    // Reads the numbering's folder. False when the folder cannot be read; the list is then as it
    // was. An empty folder, or one without a frame of the series, is a list of none.
    bool List(const SeriesNumbering& numbering);

    int32_t Count() const { return static_cast<int32_t>(mNumbers.size()); }
    int32_t First() const; // -1 when empty
    int32_t Last() const;  // -1 when empty
    bool Contains(int32_t number) const;
    // The nearest number present above (Next) or below (Previous) number, which need not be
    // present itself; -1 for none.
    int32_t Next(int32_t number) const;
    int32_t Previous(int32_t number) const;
    // The missing ranges between First and Last, in order.
    std::vector<FrameGap> Gaps() const;
    // Adds a frame that arrived; false when it was there already or is below 0.
    bool Add(int32_t number);
    // The position of number, -1 when it is not present; the number at a position, -1 outside.
    int32_t IndexOf(int32_t number) const;
    int32_t At(int32_t index) const;

    // The number of the frame that leafName (a folder entry's name) is in numbering, by the rules
    // above but for the choice among spellings; false when it is none.
    static bool NumberOf(const SeriesNumbering& numbering, const char* leafName, int32_t* number);

private:
    friend bool FindFolderSeries(const CUtilStr& folder, FolderSeries* out, SeriesList* frames);

    std::vector<int32_t> mNumbers; // ascending, no repeats
};

struct FolderSeries {
    bool found = false;
    // The folder and the prefix, the width (0: unpadded), first the lowest number present.
    SeriesNumbering numbering;
    CUtilStr name; // as the status line shows a series: "frame####", "walk"
    int32_t frames = 0;
    int32_t otherSeries = 0;
};

// Reads folder once and fills *out (and, when frames is not null, *frames with the chosen
// series' frames). False when the folder cannot be read; found false when it holds no series.
bool FindFolderSeries(const CUtilStr& folder, FolderSeries* out, SeriesList* frames);

// A series' name as the status line shows it: the last component of the prefix, a '#' for each
// digit of the padding, the suffix ("frame####", "walk").
CUtilStr SeriesShownName(const SeriesNumbering& numbering);

// "playing frame####: 300 frames (2 other series in the folder)"; for a folder without a series
// "no numbered series in shots".
CUtilStr FolderSeriesText(const FolderSeries& series, const CUtilStr& folder);
