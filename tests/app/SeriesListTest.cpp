/*
 * Checks how numbered image files in a folder become a sorted list of frame numbers, and how a
 * folder's longest series is picked. Names are first matched against a numbering of prefix, digit
 * width and suffix; the list built from the matches then answers membership, neighbour, index and
 * gap queries. The disk tests fill a temporary folder before they list it, and one compares the
 * list with what the file calls find. The folder search hands back a numbering that must list the
 * same frames again.
 */
#include "app/SeriesList.h"

#include "platform/win32/Files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The prefix may carry a folder path, as the disk tests pass it. Width 0 means numbers without
// padding; a width of 4 pads 7 to 0007. The other fields keep their defaults.
SeriesNumbering Numbering(const std::string& prefix, int32_t width, const char* suffix = "") {
    SeriesNumbering n;
    n.prefix = CUtilStr(prefix.c_str());
    n.suffix = CUtilStr(suffix);
    n.width = width;
    return n;
}

// Reads the list through Count and At, so a comparison with the result checks order and content
// together.
std::vector<int32_t> Numbers(const SeriesList& list) {
    std::vector<int32_t> out;
    out.reserve(static_cast<std::size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.At(i));
    return out;
}

// The numbers must be distinct and not negative, since Add answers false for a repeat or a
// negative number and the expectation here then fails.
SeriesList Of(const std::vector<int32_t>& numbers) {
    SeriesList list;
    for (int32_t n : numbers)
        EXPECT_TRUE(list.Add(n));
    return list;
}

// Gives each test a new folder of its own, removed with its contents afterwards, so files left by
// one test can't turn up in another's listing.
class SeriesListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp puts the name it made
        // in place of the Xs.
        char tmpl[] = "/tmp/series_list_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
    }
    void TearDown() override { fs::remove_all(mDir); }
    std::string Path(const std::string& name) const { return mDir + "/" + name; }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a test lists the folder.
    void Touch(const std::string& name) const { std::ofstream(Path(name)) << "P5 1 1 255\n"; }
    // Makes a directory that bears a frame's name, to check that the name alone doesn't make a
    // frame.
    void Folder(const std::string& name) const { fs::create_directory(Path(name)); }

    std::string mDir;
};

// A name counts only if writing its number back would give the same name, letter case aside. At
// width 4, 7 is written 0007 and 10000 is written whole, so frame7 and frame01000 are both
// refused. The number must also fit an int32_t, which is why 2147483647 is taken and one more is
// not.
TEST(SeriesListNames, NamesAreFramesAsFrameNameWritesThem) {
    const struct {
        const char* prefix;
        int32_t width;
        const char* suffix;
        const char* name;
        int32_t number; // -1: no frame
    } cases[] = {
        {"walk", 0, "", "walk1.pgm", 1},
        {"walk", 0, "", "walk0.pgm", 0},
        {"walk", 0, "", "WALK7.PGM", 7},
        {"walk", 0, "", "walk10.Pgm", 10},
        {"walk", 0, "", "walk01.pgm", -1}, // padded names are no frames of an unpadded series
        {"walk", 1, "", "walk01.pgm", -1},
        {"walk", 0, "", "walk.pgm", -1},
        {"walk", 0, "", "walkx1.pgm", -1},
        {"walk", 0, "", "walk-1.pgm", -1},
        {"walk", 0, "", "walk1.pgm.bak", -1},
        {"walk", 0, "", "walk1.pg", -1},
        {"walk", 0, "", "run1.pgm", -1},
        {"walk", 0, "", "walk2147483647.pgm", INT32_MAX},
        {"walk", 0, "", "walk2147483648.pgm", -1},
        {"dir/walk", 0, "", "walk3.pgm", 3}, // the folder is no part of the entry's name
        {"frame", 4, "", "frame0007.pgm", 7},
        {"frame", 4, "", "frame0010.pgm", 10},
        {"frame", 4, "", "frame9999.pgm", 9999},
        {"frame", 4, "", "frame10000.pgm", 10000},
        {"frame", 4, "", "frame01000.pgm", -1},
        {"frame", 4, "", "frame00007.pgm", -1},
        {"frame", 4, "", "frame007.pgm", -1},
        {"frame", 4, "", "frame7.pgm", -1},
        {"f", 3, "_L", "f007_L.pgm", 7},
        {"f", 3, "_L", "F007_l.PGM", 7},
        {"f", 3, "_L", "f007.pgm", -1},
        {"f", 3, "_L", "f007_L_L.pgm", -1},
        {"a", 2, "5", "a075.pgm", 7}, // a suffix that starts with a digit
        {"", 3, "", "042.pgm", 42},
    };
    for (const auto& c : cases) {
        int32_t number = -1;
        const bool found =
            SeriesList::NumberOf(Numbering(c.prefix, c.width, c.suffix), c.name, &number);
        // The number is looked at only when the name was found, so the case's -1 stands for a
        // refusal whatever a failed call did to the variable.
        EXPECT_EQ(found ? number : -1, c.number)
            << c.prefix << " width " << c.width << ": " << c.name;
    }
}

// Next and Previous accept numbers that aren't in the list: from 5, inside the gap, they give 9
// and 2, while IndexOf gives -1. Past either end the answer is -1 too, which can't be mistaken for
// a frame because the list holds no negative number.
TEST(SeriesListOperations, AnswerInNumberOrderAcrossGaps) {
    const SeriesList list = Of({1, 2, 9, 10});
    const struct {
        int32_t n;
        bool contains;
        int32_t next;
        int32_t previous;
        int32_t index;
    } cases[] = {
        {-5, false, 1, -1, -1}, {0, false, 1, -1, -1},   {1, true, 2, -1, 0},
        {2, true, 9, 1, 1},     {5, false, 9, 2, -1},    {9, true, 10, 2, 2},
        {10, true, -1, 9, 3},   {11, false, -1, 10, -1}, {INT32_MAX, false, -1, 10, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.Contains(c.n), c.contains) << c.n;
        EXPECT_EQ(list.Next(c.n), c.next) << c.n;
        EXPECT_EQ(list.Previous(c.n), c.previous) << c.n;
        EXPECT_EQ(list.IndexOf(c.n), c.index) << c.n;
    }
    EXPECT_EQ(list.First(), 1);
    EXPECT_EQ(list.Last(), 10);
    EXPECT_EQ(list.At(-1), -1);
    EXPECT_EQ(list.At(4), -1);
    // Both ends of a gap are missing frames: between 2 and 9 it runs from 3 to 8.
    EXPECT_EQ(list.Gaps(), (std::vector<FrameGap>{{3, 8}}));

    const SeriesList empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.First(), -1);
    EXPECT_EQ(empty.Last(), -1);
    EXPECT_EQ(empty.Next(0), -1);
    EXPECT_EQ(empty.Previous(5), -1);
    EXPECT_EQ(empty.At(0), -1);
    EXPECT_TRUE(empty.Gaps().empty());
}

// Adding 5 between 3 and 7 splits the gap 4 to 6 into two gaps of one frame each, and moves 7 from
// index 4 to 5.
TEST(SeriesListOperations, AddKeepsTheOrderAndTheGaps) {
    SeriesList list = Of({0, 1, 2, 3});
    EXPECT_TRUE(list.Add(7));  // at the end
    EXPECT_TRUE(list.Add(5));  // into the gap
    EXPECT_FALSE(list.Add(5)); // there already
    EXPECT_FALSE(list.Add(0));
    EXPECT_FALSE(list.Add(-1));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{0, 1, 2, 3, 5, 7}));
    EXPECT_EQ(list.Gaps(), (std::vector<FrameGap>{{4, 4}, {6, 6}}));
    EXPECT_EQ(list.IndexOf(7), 5);
}

// Files are made out of order, so number order must come from the list: as text, walk10 would sort
// before walk9. Frame 12 exists in two spellings and is listed once.
TEST_F(SeriesListTest, ListsInNumberOrderWithItsGaps) {
    for (const char* name :
         {"walk10.pgm", "walk9.pgm", "walk1.pgm", "walk2.PGM", "walk11.pgm", "walk12.pgm",
          "WALK12.pgm", "walk01.pgm", "walk5.txt", "run4.pgm", "walk30.pgm"})
        Touch(name);
    // A folder in place of frame 3, so 3 stays inside the gap from 3 to 8.
    Folder("walk3.pgm");
    SeriesList list;
    ASSERT_TRUE(list.List(Numbering(Path("walk"), 0)));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{1, 2, 9, 10, 11, 12, 30}));
    EXPECT_EQ(list.Gaps(), (std::vector<FrameGap>{{3, 8}, {13, 29}}));
}

TEST_F(SeriesListTest, WidthFourTakesFourDigitsAndWholeLargerNumbers) {
    for (const char* name : {"frame0001.pgm", "frame0002.pgm", "frame0010.pgm", "frame9999.pgm",
                             "frame10000.pgm", "frame01000.pgm", "frame123.pgm", "frame5.pgm"})
        Touch(name);
    SeriesList list;
    ASSERT_TRUE(list.List(Numbering(Path("frame"), 4)));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{1, 2, 10, 9999, 10000}));
}

// Whichever spelling the file calls would open decides: the exact one, else the first in byte
// order, and a folder is no frame. The list must agree with what the opens find, number by number.
TEST_F(SeriesListTest, AgreesWithWhatTheFileCallsOpen) {
    // The spelling asked for below is lower-case walk with upper-case .PGM. In byte order capitals
    // come before small letters, so WALK sorts before Walk and Walk before walk.
    Touch("walk20.PGM");  // the exact spelling wins ...
    Folder("WALK20.pgm"); // ... over the first in byte order
    Folder("walk19.PGM"); // the exact spelling is a folder ...
    Touch("walk19.pgm");  // ... so this file is never opened
    Folder("WALK21.pgm"); // first in byte order
    Touch("walk21.pgm");
    Touch("Walk22.pgm"); // first in byte order
    Folder("walk22.pgm");
    Touch("walk23.pgm");
    // The exact spelling would be walk23.PGM, which isn't there, so the first in byte order
    // decides. That is this folder, and frame 23 is absent although a file walk23.pgm exists.
    Folder("WALK23.PGM"); // first in byte order
    Touch("walk24.pGm");
    const SeriesNumbering numbering = Numbering(Path("walk"), 0);
    SeriesList list;
    ASSERT_TRUE(list.List(numbering));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{20, 22, 24}));
    // Goes past the made files at both ends, so that numbers with no file, such as 18 and 25, are
    // compared as well.
    for (int32_t n = 18; n <= 26; ++n) {
        CUtilStr name = FrameName(numbering, n);
        name.Append(".PGM");
        // A folder has other attributes than a plain file, and a missing name has none, so
        // equality with FILE_ATTRIBUTE_NORMAL holds just for names that open as files.
        const bool opens =
            win32::GetFileAttributesA(name.GetCStr()) == win32::FILE_ATTRIBUTE_NORMAL;
        EXPECT_EQ(list.Contains(n), opens) << n;
    }
}

// A failed listing keeps frame 1, but a readable folder without frames is a success and empties
// the list. Callers therefore need the return value to tell the two apart.
TEST_F(SeriesListTest, AFolderThatCannotBeReadLeavesTheListAsItWas) {
    Touch("walk1.pgm");
    SeriesList list;
    ASSERT_TRUE(list.List(Numbering(Path("walk"), 0)));
    EXPECT_FALSE(list.List(Numbering(Path("missing/walk"), 0)));
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{1}));
    Folder("empty");
    EXPECT_TRUE(list.List(Numbering(Path("empty/walk"), 0)));
    EXPECT_EQ(list.Count(), 0);
}

// Three series of 300, 24 and 5 frames compete, so the longest wins and two others are reported.
// notes.txt and cover.pgm carry no frame number and add no series.
TEST_F(SeriesListTest, AFolderPlaysItsLongestSeries) {
    for (int i = 1; i <= 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%04d.pgm", i);
        Touch(name);
    }
    for (int i = 1; i <= 24; ++i)
        Touch("walk" + std::to_string(i) + ".PGM");
    for (int i = 0; i < 5; ++i)
        Touch("shot0" + std::to_string(i) + ".pgm");
    Touch("notes.txt");
    Touch("cover.pgm");
    FolderSeries series;
    SeriesList frames;
    ASSERT_TRUE(FindFolderSeries(CUtilStr(mDir.c_str()), &series, &frames));
    ASSERT_TRUE(series.found);
    EXPECT_STREQ(series.name.GetCStr(), "frame####");
    EXPECT_EQ(series.frames, 300);
    EXPECT_EQ(series.otherSeries, 2);
    EXPECT_STREQ(FolderSeriesText(series, CUtilStr("shots")).GetCStr(),
                 "playing frame####: 300 frames (2 other series in the folder)");
    // The numbering's prefix includes the folder, unlike the display name, so it can be passed to
    // List as it is.
    EXPECT_STREQ(series.numbering.prefix.GetCStr(), Path("frame").c_str());
    EXPECT_EQ(series.numbering.width, 4);
    EXPECT_EQ(series.numbering.first, 1);
    // The frames handed back are the ones a listing of the numbering finds.
    SeriesList listed;
    ASSERT_TRUE(listed.List(series.numbering));
    EXPECT_EQ(Numbers(frames), Numbers(listed));
}

TEST_F(SeriesListTest, FolderSeriesAreToldApartByPrefixAndPadding) {
    const struct {
        std::vector<std::string> files;
        const char* name; // empty: no series
        int32_t frames;
        int32_t others;
    } cases[] = {
        // frame10000 continues the width-4 series, so it ties with walk and sorts first.
        {{"frame0001.pgm", "frame0002.pgm", "frame10000.pgm", "walk1.pgm", "walk2.pgm",
          "walk3.pgm"},
         "frame####",
         3,
         1},
        // Spellings in another case are the same series, named by the first in byte order; walk1
        // in two cases is one frame.
        {{"walk1.pgm", "WALK1.PGM", "Walk2.pgm", "walk3.pgm", "run1.pgm", "run2.pgm"},
         "WALK",
         3,
         1},
        // ... and counts its frames, not its names: three each, and "A" sorts first.
        {{"walk1.pgm", "WALK1.PGM", "Walk2.pgm", "walk3.pgm", "A1.pgm", "A2.pgm", "A3.pgm"},
         "A",
         3,
         1},
        {{"b1.pgm", "b2.pgm", "a1.pgm", "a2.pgm"}, "a", 2, 1},
        // Padded and unpadded names of one prefix are two series.
        {{"s01.pgm", "s02.pgm", "s03.pgm", "s1.pgm", "s2.pgm"}, "s##", 3, 1},
        {{"0001.pgm", "0002.pgm"}, "####", 2, 0},
        {{"notes.txt", "cover.pgm", "x.pgm1"}, "", 0, 0},
        {{}, "", 0, 0},
    };
    int caseNumber = 0;
    // Each case gets a folder of its own, numbered from 1 in table order, so its files can't add
    // to another case's series.
    for (const auto& c : cases) {
        const std::string folder = Path("case" + std::to_string(++caseNumber));
        fs::create_directory(folder);
        // The slash is joined to a copy of the folder first and the file name appended to that
        // copy, so folder itself stays unchanged for the next file.
        for (const std::string& file : c.files)
            std::ofstream(folder + '/' += file) << "x";
        FolderSeries series;
        // The frame list is optional: with nullptr the series is still found and counted.
        ASSERT_TRUE(FindFolderSeries(CUtilStr(folder.c_str()), &series, nullptr));
        EXPECT_EQ(series.found, *c.name != '\0') << caseNumber;
        EXPECT_STREQ(series.name.GetCStr(), c.name) << caseNumber;
        EXPECT_EQ(series.frames, c.frames) << caseNumber;
        EXPECT_EQ(series.otherSeries, c.others) << caseNumber;
    }
    FolderSeries none;
    // Uses the folder left by the table's seventh case, the one with notes.txt, so this number
    // must follow if cases are inserted before it or reordered.
    ASSERT_TRUE(FindFolderSeries(CUtilStr(Path("case7").c_str()), &none, nullptr));
    EXPECT_STREQ(FolderSeriesText(none, CUtilStr("case7")).GetCStr(),
                 "no numbered series in case7");
    // A folder that can't be read returns false, while one without a series returns true with
    // found unset.
    EXPECT_FALSE(FindFolderSeries(CUtilStr(Path("missing").c_str()), &none, nullptr));
}

// Both counts choose their own singular or plural: one frame reads "1 frame", and one other series
// keeps the word "series". With no others the bracketed part is left out.
TEST(SeriesListTexts, OneFrameAndNoOtherSeries) {
    FolderSeries series;
    series.found = true;
    series.name = CUtilStr("walk");
    series.frames = 1;
    EXPECT_STREQ(FolderSeriesText(series, CUtilStr("x")).GetCStr(), "playing walk: 1 frame");
    series.otherSeries = 1;
    series.frames = 2;
    EXPECT_STREQ(FolderSeriesText(series, CUtilStr("x")).GetCStr(),
                 "playing walk: 2 frames (1 other series in the folder)");
}

} // namespace
