#include "app/WindowFit.h"

#include <gtest/gtest.h>

namespace {

// A desktop with a 27-pixel panel at the top, a laptop screen, and one smaller than the window's
// minimum.
constexpr WindowArea kDesktop{0, 27, 1920, 1053};
constexpr WindowArea kLaptop{0, 0, 1280, 720};
constexpr WindowArea kTiny{0, 0, 300, 150};

WindowLayout Layout(int32_t timeline = 0, int32_t frameWidth = 0, int32_t frameHeight = 0) {
    WindowLayout layout;
    layout.statusHeight = 23;
    layout.timelineHeight = timeline;
    layout.scrollBar = 20;
    layout.frameWidth = frameWidth;
    layout.frameHeight = frameHeight;
    return layout;
}

TEST(WindowFitTest, ThePictureWholeWithinTheAreaAndNeverBelowTheMinimum) {
    const struct {
        int32_t w, h;
        WindowLayout layout;
        WindowArea area;
        WindowSize size;
    } cases[] = {
        {320, 240, Layout(), kDesktop, {330, 343}},     // the minimum width, the height it asks
        {100, 60, Layout(), kDesktop, {330, 163}},      // small: the minimum width
        {0, 0, Layout(), kDesktop, {330, 160}},         // no picture: the minimum
        {333, 201, Layout(), kDesktop, {333, 304}},     // odd: every pixel, no rounding
        {333, 201, Layout(30), kDesktop, {333, 334}},   // and the timeline's row
        {1920, 950, Layout(), kDesktop, {1920, 1053}},  // exactly the area: no scroll bar
        {1500, 951, Layout(), kDesktop, {1520, 1053}},  // a row too many: the bar takes width
        {4000, 3000, Layout(), kDesktop, {1920, 1053}}, // large: the whole area
        {4000, 3000, Layout(0, 10, 30), kDesktop, {1910, 1023}}, // the frame inside the area too
        {5000, 200, Layout(), kDesktop, {1920, 323}}, // wide: its rows and the bar below them
        {5000, 200, Layout(), kLaptop, {1280, 323}},
        {400, 5000, Layout(), kDesktop, {420, 1053}}, // tall: its columns and the bar beside
        {400, 5000, Layout(), kLaptop, {420, 720}},
        {320, 240, Layout(), kTiny, {330, 160}}, // the minimum wins over a tiny screen
        {4000, 3000, Layout(), kTiny, {330, 160}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitWindowToPicture(c.w, c.h, c.layout, c.area), c.size)
            << c.w << " x " << c.h << " in " << c.area.width << " x " << c.area.height;
    }
}

TEST(WindowFitTest, AWindowIsMovedIntoTheAreaOnlyAsFarAsItMust) {
    const WindowLayout framed = Layout(0, 10, 30);
    // Already inside: where it was.
    EXPECT_EQ(PlaceWindow({600, 400}, 100, 100, framed, kDesktop),
              (WindowArea{100, 100, 600, 400}));
    // Hanging over the right and bottom edges (frame included): back in, against them.
    EXPECT_EQ(PlaceWindow({1000, 500}, 1500, 800, framed, kDesktop),
              (WindowArea{1920 - 1010, 27 + 1053 - 530, 1000, 500}));
    // Above the panel: just below it.
    EXPECT_EQ(PlaceWindow({600, 400}, 50, 0, framed, kDesktop), (WindowArea{50, 27, 600, 400}));
    // Larger than the area: its top-left corner at the area's.
    EXPECT_EQ(PlaceWindow({330, 160}, 40, 40, framed, kTiny), (WindowArea{0, 0, 330, 160}));
}

} // namespace
