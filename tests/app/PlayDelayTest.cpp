/*
 * Runs one table of typed texts through ParsePlayDelay, ReadPlayDelay and PlayDelayReason, which
 * must agree on each text. A good text sets the delay and has no reason; a refused one leaves the
 * delay alone and has a reason that quotes the text.
 */
#include "app/PlayDelay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const CUtilStr& s) {
    return {s.GetCStr(), s.Length()};
}

TEST(PlayDelayTest, OnlyDigitsThatFitAreADelayAndTheReasonSaysWhyNot) {
    // A text that is no whole number is NotWhole even when its digits would also be too many;
    // TooLong is kept for pure numbers above 2147483647.
    const struct {
        const char* text;
        PlayDelayRead read;
        int32_t delay;
    } cases[] = {
        {"100", PlayDelayRead::Good, 100},
        {"0", PlayDelayRead::Good, 0},
        {"+40", PlayDelayRead::Good, 40},
        {"00000000000000000100", PlayDelayRead::Good, 100}, // zeros are no length
        {"2147483647", PlayDelayRead::Good, 2147483647},
        {"abc", PlayDelayRead::NotWhole, 0},
        {"0.5", PlayDelayRead::NotWhole, 0},
        {"2.0", PlayDelayRead::NotWhole, 0},
        {"1e3", PlayDelayRead::NotWhole, 0},
        {"", PlayDelayRead::NotWhole, 0},
        {" 40", PlayDelayRead::NotWhole, 0},
        {"40 ", PlayDelayRead::NotWhole, 0},
        {"40ms", PlayDelayRead::NotWhole, 0},
        {"-5", PlayDelayRead::NotWhole, 0},
        {"-0", PlayDelayRead::NotWhole, 0},
        {"+", PlayDelayRead::NotWhole, 0},
        {"+-5", PlayDelayRead::NotWhole, 0},
        {"0x10", PlayDelayRead::NotWhole, 0},
        {"99999999999x", PlayDelayRead::NotWhole, 0}, // not a number, however long its digits
        {"2147483648", PlayDelayRead::TooLong, 0},    // one past the top
        {"99999999999", PlayDelayRead::TooLong, 0},   // would wrap to 1215752191 ms
        {"4294967336", PlayDelayRead::TooLong, 0},    // 2^32 + 40: wraps to 40 in 32 bits
        {"99999999999999999999999", PlayDelayRead::TooLong, 0}, // past 64 bits too
    };
    for (const auto& c : cases) {
        const CUtilStr text(c.text);
        // No row expects 12345, so finding it afterwards proves that a refused text left the
        // output untouched.
        int32_t delay = 12345;
        EXPECT_EQ(ParsePlayDelay(text, &delay), c.read) << c.text;
        const bool good = c.read == PlayDelayRead::Good;
        EXPECT_EQ(delay, good ? c.delay : 12345) << c.text;
        // Set again, or a value stored by ParsePlayDelay would hide a ReadPlayDelay that stores
        // nothing.
        delay = 12345;
        EXPECT_EQ(ReadPlayDelay(text, &delay), good) << c.text;
        EXPECT_EQ(delay, good ? c.delay : 12345) << c.text;
        // The reason is worked out from the text alone, so it needs no earlier parse.
        const std::string reason = Str(PlayDelayReason(text));
        switch (c.read) {
        case PlayDelayRead::Good:
            EXPECT_EQ(reason, "") << c.text;
            break;
        case PlayDelayRead::NotWhole:
            EXPECT_EQ(reason, "delay: '" + std::string(c.text) + "' is not a whole number of ms");
            break;
        case PlayDelayRead::TooLong:
            EXPECT_EQ(reason,
                      "delay: '" + std::string(c.text) + "' does not fit (at most 2147483647 ms)");
            break;
        }
    }
}

} // namespace
