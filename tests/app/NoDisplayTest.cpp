// The viewer's pieces in a process with no GUI application at all, as a program started without a
// display is before the kit gives up: nothing here may need a screen to stay safe.
#include "PgmFixture.h"

#include "app/CBitmap.h"
#include "app/Main.h"
#include "io/FileSpec.h"

#include <gtest/gtest.h>

TEST(NoDisplay, PixelsPerInchKeepTheirDefaultWhenTheDisplayCannotBeAsked) {
    DisplayDpiX = 72;
    DisplayDpiY = 72;
    InitDisplayInfo();
    EXPECT_EQ(DisplayDpiX, 72);
    EXPECT_EQ(DisplayDpiY, 72);
}

// The grays live in a section, which needs no display: a picture is read and held without one.
TEST(NoDisplay, ImageReadsAndHoldsItsGraysWithoutADisplay) {
    PgmFolder folder;
    FileSpec spec;
    spec.Set(folder.WriteFrame("pic.PGM", 3, 2, 0).c_str());
    CBitmap image;
    ASSERT_TRUE(image.ReadPGM(&spec));
    EXPECT_EQ(image.PixelCount(), 6u);
    const win32::HBITMAP bitmap = image.GetBitmap();
    EXPECT_NE(bitmap, nullptr);
    EXPECT_EQ(image.GetBitmap(), bitmap);
    EXPECT_EQ(image.SampleAt(2, 1), 5);
}
