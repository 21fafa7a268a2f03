#include "app/StatusFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten pixels a character, a UTF-8 character counted once whatever its bytes.
int Measure(const CUtilStr& text) {
    int chars = 0;
    const char* p = text.GetCStr();
    for (uint32_t i = 0; i < text.Length(); ++i) {
        chars += (static_cast<unsigned char>(p[i]) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return 10 * chars;
}

std::string Fit(const char* frame, const char* state, const char* file, int chars) {
    const StatusPart parts[] = {{CUtilStr(frame), StatusCut::End},
                                {CUtilStr(state), StatusCut::End},
                                {CUtilStr(file), StatusCut::Middle}};
    const CUtilStr text = FitStatusText(parts, 3, " - ", chars * 10, Measure);
    EXPECT_LE(Measure(text), chars * 10) << text.GetCStr();
    return {text.GetCStr(), text.Length()};
}

TEST(StatusFitTest, LowerPartsGoFirstAndAFileNameKeepsItsEnd) {
    const char* frame = "frame 12";
    const char* state = "playing, 25.0 f/s";
    const char* file = "/home/ann/shots/walk0012.PGM, 320 x 240";
    const struct {
        int chars;
        const char* text;
    } cases[] = {
        // All of it: 8 + 3 + 17 + 3 + 39 = 70 characters.
        {70, "frame 12 - playing, 25.0 f/s - /home/ann/shots/walk0012.PGM, 320 x 240"},
        {69, "frame 12 - playing, 25.0 f/s - /home/ann/s.../walk0012.PGM, 320 x 240"},
        // The folders go from the middle, then the name from its start.
        {58, "frame 12 - playing, 25.0 f/s - .../walk0012.PGM, 320 x 240"},
        {57, "frame 12 - playing, 25.0 f/s - ...walk0012.PGM, 320 x 240"},
        {35, "frame 12 - playing, 25.0 f/s - ...0"},
        // Not one character of the file: the two parts alone, the state never cut for it.
        {34, "frame 12 - playing, 25.0 f/s"},
        {28, "frame 12 - playing, 25.0 f/s"},
        {27, "frame 12 - playing, 25.0..."},
        {15, "frame 12 - p..."},
        {14, "frame 12"},
        {8, "frame 12"},
        {7, "fram..."},
        {4, "f..."},
        {3, ""}, // not even one character and "..."
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fit(frame, state, file, c.chars), c.text) << c.chars;
}

TEST(StatusFitTest, EmptyPartsAreLeftOutAndNoCutSplitsACharacter) {
    EXPECT_EQ(Fit("", "stopped: walk25.PGM not found", "walk24.PGM", 40),
              "stopped: walk25.PGM not found - ...4.PGM");
    EXPECT_EQ(Fit("", "", "walk24.PGM", 10), "walk24.PGM");
    EXPECT_EQ(Fit("", "", "", 10), "");
    // Two-byte characters: a cut keeps whole ones, from either end.
    EXPECT_EQ(Fit("", "", "éééééé/żółw0012.PGM", 14), "...ółw0012.PGM");
    EXPECT_EQ(Fit("", "", "éééééé/żółw0012.PGM", 18), "éé.../żółw0012.PGM");
    EXPECT_EQ(Fit("", "état très long", "", 8), "état ...");
    // A state with no room for one character hides what comes after it, though that would fit.
    EXPECT_EQ(Fit("frame 12", "playing", "ab", 14), "frame 12");
}

} // namespace
