/*
 * Checks how a typed series name becomes a numbering, how a numbering yields frame names, and how
 * a file name gives back its series. FindNumbering asks a probe whether a frame exists, so a set
 * of names takes the place of a folder and no files are written. The numbering it returns carries
 * the padding width and the first frame, and NumberingText shows it as a pattern.
 */
#include "app/SeriesNaming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Passes the stored length along, so a comparison covers the whole string even if it held a zero
// byte.
std::string Str(const CUtilStr& s) {
    return {s.GetCStr(), s.Length()};
}

// The frame names (without ".PGM") a folder holds; the probe answers from them.
FrameProbe In(const std::set<std::string>& frames) {
    // The set is captured by value, so the probe stays valid after the caller's set is gone.
    return [frames](const CUtilStr& name) { return frames.count(Str(name)) > 0; };
}

} // namespace

TEST(SeriesNaming, PlayFindsTheNumberingOnce) {
    // Digits at the end of a typed name can be read two ways. For take10, the frames take101 and
    // take110 are numbers 1 and 10 of take1%02d, and as take10%d only number 1 is there, so the
    // padded reading is taken. Adding take1010 gives take10%d its own number 10, and then the name
    // as typed wins.
    const struct {
        const char* series;
        std::set<std::string> frames;
        // Width 0 means no padding. Where no first frame is found, first is still 1, and a width
        // given by an explicit pattern is kept.
        int32_t width;
        int32_t first;
        bool found;
        const char* pattern;
    } cases[] = {
        {"walk", {"walk1", "walk2"}, 0, 1, true, "walk%d"},
        {"walk", {"walk0", "walk1"}, 0, 0, true, "walk%d"},  // frame 0 first
        {"walk", {"walk01", "walk1"}, 0, 1, true, "walk%d"}, // unpadded wins
        {"frame", {"frame01"}, 2, 1, true, "frame%02d"},
        {"frame", {"frame001"}, 3, 1, true, "frame%03d"},
        {"frame", {"frame0001", "frame0024"}, 4, 1, true, "frame%04d"},
        {"frame", {"frame00000"}, 5, 0, true, "frame%05d"},
        {"frame", {"frame000001"}, 6, 1, true, "frame%06d"},
        {"frame", {"frame0000000"}, 7, 0, true, "frame%07d"},
        {"frame", {"frame00000001"}, 8, 1, true, "frame%08d"},
        {"frame", {"frame000000001"}, 0, 1, false, "frame%d"},      // wider than looked for
        {"frame_", {"frame_0", "frame_1"}, 0, 0, true, "frame_%d"}, // the camera's way
        {"walk", {"walk2", "walk3"}, 0, 1, false, "walk%d"},        // no first frame
        {"walk", {}, 0, 1, false, "walk%d"},
        {"shots/walk", {"shots/walk0001"}, 4, 1, true, "walk%04d"},
        // The padding's zeros typed: taken as padding where the series goes on past 9 that way.
        {"frame000", {"frame0001", "frame0010"}, 4, 1, true, "frame%04d"},
        {"frame000", {"frame0000", "frame0010"}, 4, 0, true, "frame%04d"},
        {"frame000", {"frame0001", "frame0002"}, 0, 1, true, "frame000%d"},     // 1 to 9 alike
        {"take10", {"take101", "take1010", "take110"}, 0, 1, true, "take10%d"}, // both: as typed
        {"take10", {"take101", "take110"}, 2, 1, true, "take1%02d"},
        {"000", {"0001", "0010"}, 4, 1, true, "%04d"},
        // Explicit patterns: the width is given, only the start is looked up.
        {"frame%04d", {"frame0000", "frame0001"}, 4, 0, true, "frame%04d"},
        {"frame####", {"frame0001"}, 4, 1, true, "frame%04d"},
        {"frame%d", {"frame1"}, 0, 1, true, "frame%d"},
        {"cam%03d_left", {"cam001_left"}, 3, 1, true, "cam%03d_left"},
        {"frame%04d", {"frame1"}, 4, 1, false, "frame%04d"},        // the pattern holds
        {"a#b##", {"a#b01"}, 2, 1, true, "a#b%02d"},                // the last run of #
        {"take#1/frame", {"take#1/frame1"}, 0, 1, true, "frame%d"}, // a # in a folder is a name
        {"frame%4d", {"frame%4d1"}, 0, 1, true, "frame%4d%d"},      // space padding is no pattern
    };
    for (const auto& c : cases) {
        const SeriesNumbering n = FindNumbering(CUtilStr(c.series), In(c.frames));
        EXPECT_EQ(n.width, c.width) << c.series;
        EXPECT_EQ(n.first, c.first) << c.series;
        EXPECT_EQ(n.found, c.found) << c.series;
        // The text leaves the folder out: shots/walk with width 4 reads walk%04d.
        EXPECT_EQ(Str(NumberingText(n)), c.pattern) << c.series;
    }
}

TEST(SeriesNaming, FrameNamesAreCountedAndPadded) {
    SeriesNumbering padded;
    padded.prefix = "shots/frame";
    padded.width = 4;
    SeriesNumbering plain;
    plain.prefix = "walk";
    SeriesNumbering suffixed;
    suffixed.prefix = "cam";
    suffixed.suffix = "_left";
    suffixed.width = 3;
    // The rows point at the numberings above, so those must live as long as the table. Width is
    // the least number of digits, not a limit: at width 4, 9 becomes 0009 and 12345 keeps its five
    // digits.
    const struct {
        const SeriesNumbering* numbering;
        int32_t number;
        const char* name;
    } cases[] = {
        {&padded, 0, "shots/frame0000"},
        {&padded, 9, "shots/frame0009"},
        {&padded, 10, "shots/frame0010"},
        {&padded, 12345, "shots/frame12345"}, // wider: whole
        {&plain, 9, "walk9"},
        {&plain, 10, "walk10"},
        {&plain, INT32_MAX, "walk2147483647"},
        {&suffixed, 7, "cam007_left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(FrameName(*c.numbering, c.number)), c.name);
}

TEST(SeriesNaming, PatternsThatAreNotOnesAreNames) {
    SeriesNumbering n;
    // No pattern accepted here has a width of 99, so the value reveals a refused name that still
    // wrote to n.
    n.width = 99;
    for (const char* name : {"walk", "a%x", "a%0d", "a%011d", "a%", "a###########", "f#/walk"}) {
        EXPECT_FALSE(ParseFramePattern(CUtilStr(name), &n)) << name;
        EXPECT_EQ(n.width, 99) << name; // untouched
    }
    // Ten digits are accepted and eleven are refused above, whether written as %011d or as a run
    // of #. INT32_MAX itself has ten digits.
    ASSERT_TRUE(ParseFramePattern(CUtilStr("a%010d"), &n));
    EXPECT_EQ(n.width, 10);
}

TEST(SeriesNaming, FileNamesGiveTheirSeries) {
    const struct {
        const char* file;
        const char* field;
        const char* series;
        bool numbered;
    } cases[] = {
        {"shots/walk7.PGM", "shots/walk7", "shots/walk", true},
        {"frame0001.pgm", "frame0001", "frame", true},
        {"frame_0.Pgm", "frame_0", "frame_", true},
        {"7.pgm", "7", "", true},
        {"pic.pgm", "pic", "", false},
        {"run2/pic.pgm", "run2/pic", "", false}, // a number in a folder is not the frame's
        {"walk7", "walk7", "walk", true},
        {"walk7.png", "walk7.png", "", false},
    };
    for (const auto& c : cases) {
        // Both strings start with old text, so a file without a number has to clear series itself,
        // while field is still set to the name without its .pgm ending.
        CUtilStr field("old");
        CUtilStr series("old");
        EXPECT_EQ(SeriesOfFile(CUtilStr(c.file), &field, &series), c.numbered) << c.file;
        EXPECT_EQ(Str(field), c.field) << c.file;
        EXPECT_EQ(Str(series), c.series) << c.file;
    }
    for (const char* name : {"a.pgm", "a.PGM", "a.pGm", ".pgm"})
        EXPECT_TRUE(HasPgmExtension(name)) << name;
    // The dot is required and the ending must close the name; names shorter than the extension,
    // even an empty one, are refused.
    for (const char* name : {"a.pgmx", "apgm", "a.pg", "", "a.ppm"})
        EXPECT_FALSE(HasPgmExtension(name)) << name;
}
