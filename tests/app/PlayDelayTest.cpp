#include "app/PlayDelay.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayDelayTest, EveryDelayThatFitsReadsAsBeforeAndOneThatDoesNotIsRefused) {
    const struct {
        const char* text;
        bool fits;
        int32_t delay;
    } cases[] = {
        {"100", true, 100},
        {"", true, 0},
        {"abc", true, 0},
        {"2.5", true, 3},
        {" -7", true, -7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483646.5", true, 2147483647},
        {"2147483647.4", true, 2147483647},
        {"99999999999", false, 0},  // would wrap to 1215752191 ms, about 14 days
        {"2147483648", false, 0},   // one past the top
        {"2147483647.5", false, 0}, // rounds past it
        {"-2147483649", false, 0},
        {"1.0000000001", false, 0}, // a fraction GetValue cannot read
        {"00000000000000000100", true, 100},
    };
    for (const auto& c : cases) {
        int32_t delay = 12345;
        EXPECT_EQ(ReadPlayDelay(CUtilStr(c.text), &delay), c.fits) << c.text;
        EXPECT_EQ(delay, c.fits ? c.delay : 12345) << c.text;
        if (c.fits) { // and just as the field was read before
            EXPECT_EQ(delay, CUtilStr(c.text).GetValue(1)) << c.text;
        }
    }
}

} // namespace
