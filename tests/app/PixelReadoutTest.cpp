/*
 * Writes tiny PGM files, reads them into a CBitmap and checks the text ReadoutText gives for a
 * column and row. Positions outside the image, and an image never read, must give an empty text.
 */
#include "app/PixelReadout.h"

#include "app/CBitmap.h"

#include "PgmFixture.h"
#include "io/FileSpec.h"

#include <gtest/gtest.h>

#include <string>

TEST(PixelReadout, SaysTheRawSampleAtAColumnAndRow) {
    // 3 x 2 with maximum 1000: sample (x, y) = 100 * (x + 3y) + 5.
    PgmFolder folder;
    std::string bytes = "P5 3 2 1000\n";
    for (int i = 0; i < 6; ++i) {
        const int v = 100 * i + 5;
        // With maximum 1000 each sample takes two bytes, high byte first: i = 5 gives 505, stored
        // as 0x01 0xF9.
        bytes.push_back(static_cast<char>(v >> 8));
        bytes.push_back(static_cast<char>(v & 0xFF));
    }
    const std::string path = folder.Write("deep.pgm", bytes);
    FileSpec spec;
    spec.Set(path.c_str());
    CBitmap image;
    ASSERT_TRUE(image.ReadPGM(&spec));
    const struct {
        int column, row;
        const char* text;
    } cases[] = {
        {0, 0, "x 0, y 0: 5 of 1000"},
        {2, 1, "x 2, y 1: 505 of 1000"},
        {3, 0, ""}, // just past the right edge
        {0, 2, ""},
        {-1, 0, ""},
        {0, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ReadoutText(image, c.column, c.row).GetCStr(), c.text)
            << c.column << "," << c.row;
    // One byte a sample: the byte itself; an empty image says nothing.
    const std::string small = folder.Write("small.pgm", "P5 1 1 15\n\x0c");
    spec.Set(small.c_str());
    // Reads into the image used above, so the old size and maximum must be replaced. The sample
    // 0x0c is also a whitespace character: a reader skipping more than one after the maximum would
    // lose it.
    ASSERT_TRUE(image.ReadPGM(&spec));
    EXPECT_STREQ(ReadoutText(image, 0, 0).GetCStr(), "x 0, y 0: 12 of 15");
    CBitmap empty;
    EXPECT_STREQ(ReadoutText(empty, 0, 0).GetCStr(), "");
}
