/*
 * Presses speed keys on a PlaySpeed and checks the resulting delay, motion and return value. A
 * typed delay is the base which the keys scale; Press returns false when a press changes nothing.
 * The last test checks how a delay is put into words with its frame rate.
 */
#include "app/PlaySpeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using K = SpeedKey;

// Ignores what Press returns, so a refused key passes unnoticed here; the bounds test checks
// refusals one by one.
PlaySpeed After(int32_t typed, const std::vector<SpeedKey>& keys) {
    PlaySpeed speed(typed);
    for (SpeedKey key : keys)
        speed.Press(key);
    return speed;
}

std::vector<SpeedKey> Times(SpeedKey key, int n) {
    return std::vector<SpeedKey>(static_cast<std::size_t>(n), key);
}

TEST(PlaySpeed, KeysScaleTheTypedDelay) {
    // Half and Double name the speed, so Half doubles the delay: 40 becomes 80. Slower multiplies
    // it by 1.1 and Faster divides by it, rounded to whole ms: 100 / 1.1 = 90.9 gives 91. The
    // first PlayForward only starts the play; a repeat in the same direction doubles the speed.
    const struct {
        int32_t typed;
        std::vector<SpeedKey> keys;
        int32_t delay;
    } cases[] = {
        {40, {}, 40},
        {100, {K::Slower}, 110},
        {100, {K::Faster}, 91},
        {100, {K::Slower, K::Slower}, 121},
        {40, {K::Half}, 80},
        {40, {K::Double}, 20},
        {40, {K::Double, K::Double, K::Double}, 5},
        {40, {K::Half, K::Slower, K::TypedDelay}, 40},
        {40, {K::PlayForward}, 40},
        {40, {K::PlayForward, K::PlayForward}, 20},
        {40, {K::PlayForward, K::PlayForward, K::PlayForward}, 10},
        {40, {K::PlayForward, K::PlayForward, K::PlayReverse}, 40}, // the other way: 1x again
        {40, {K::PlayReverse, K::PlayReverse}, 20},
        {40, {K::PlayForward, K::PlayForward, K::Pause}, 40},
        {40, {K::PlayForward, K::PlayForward, K::Half}, 40}, // doubled, then halved
        {40, {K::PlayForward, K::PlayForward, K::TypedDelay}, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(After(c.typed, c.keys).Delay(), c.delay)
            << c.typed << " after " << c.keys.size() << " keys";
}

TEST(PlaySpeed, OppositePressesReturnExactly) {
    // Every press of these is taken; refused ones are shown below.
    for (int32_t typed : {7, 40, 333, 20000}) {
        // Rounding after each press would not return: 7 ms would go to 6, then 5, and stay there,
        // as 5 / 1.1 rounds to 5 again. The delay has to be worked out from the typed value and
        // the presses.
        std::vector<SpeedKey> keys = Times(K::Faster, 10);
        const std::vector<SpeedKey> back = Times(K::Slower, 10);
        keys.insert(keys.end(), back.begin(), back.end());
        const PlaySpeed speed = After(typed, keys);
        EXPECT_EQ(speed.Delay(), typed) << typed;
        // Compared exactly: presses that cancel must leave no floating-point remainder in the
        // factor.
        EXPECT_EQ(speed.Factor(), 1.0) << typed;
        const PlaySpeed mixed =
            After(typed, {K::Slower, K::Half, K::Slower, K::Double, K::Faster, K::Faster});
        EXPECT_EQ(mixed.Delay(), typed) << typed;
    }
}

TEST(PlaySpeed, BoundsRefuseThePressAndChangeNothing) {
    PlaySpeed fast(2);
    EXPECT_TRUE(fast.Press(K::Double)); // 1 ms
    EXPECT_FALSE(fast.Press(K::Double));
    EXPECT_FALSE(fast.Press(K::Faster));
    EXPECT_EQ(fast.Delay(), 1);
    EXPECT_TRUE(fast.Press(K::Half)); // the refused presses left no steps behind
    EXPECT_EQ(fast.Delay(), 2);

    // Half would give 80000 ms and is refused, while Slower gives 44000 and is taken, so a refusal
    // concerns the one press and not the keys after it.
    PlaySpeed slow(40000);
    EXPECT_FALSE(slow.Press(K::Half));
    EXPECT_TRUE(slow.Press(K::Slower));
    EXPECT_EQ(slow.Delay(), 44000);
    EXPECT_TRUE(slow.Press(K::TypedDelay));
    EXPECT_EQ(slow.Delay(), 40000);

    PlaySpeed beyond(100000); // typed beyond the bound: only faster is taken
    EXPECT_FALSE(beyond.Press(K::Slower));
    EXPECT_TRUE(beyond.Press(K::Double));
    EXPECT_EQ(beyond.Delay(), 50000);

    // A delay of 0 cannot be scaled. The first PlayForward is still taken because it changes the
    // motion; the second would only double the speed, so it is refused.
    PlaySpeed none(0);
    EXPECT_FALSE(none.Press(K::Faster));
    EXPECT_FALSE(none.Press(K::Half));
    EXPECT_TRUE(none.Press(K::PlayForward));
    EXPECT_FALSE(none.Press(K::PlayForward));
    EXPECT_EQ(none.Delay(), 0);
}

TEST(PlaySpeed, JKLSetTheMotion) {
    PlaySpeed speed(40);
    EXPECT_EQ(speed.Motion(), PlayMotion::Paused);
    EXPECT_TRUE(speed.Press(K::PlayReverse));
    EXPECT_EQ(speed.Motion(), PlayMotion::Reverse);
    EXPECT_TRUE(speed.Press(K::PlayForward));
    EXPECT_EQ(speed.Motion(), PlayMotion::Forward);
    EXPECT_TRUE(speed.Press(K::Pause));
    EXPECT_EQ(speed.Motion(), PlayMotion::Paused);
    // Already paused, so this press changes nothing and is refused.
    EXPECT_FALSE(speed.Press(K::Pause));
    // A new typed delay replaces the base without starting or stopping the play.
    speed.SetTypedDelay(100);
    EXPECT_EQ(speed.Delay(), 100);
    EXPECT_EQ(speed.Motion(), PlayMotion::Paused);
}

TEST(PlaySpeedTexts, DelayAndRate) {
    // The rate is 1000 / delay to three significant digits without trailing zeros: 1000 / 7 =
    // 142.86 gives 143, and 1000 / 60000 gives 0.0167. Delays of 0 or less have no rate and read
    // as 0 ms.
    const struct {
        int32_t delay;
        const char* text;
    } cases[] = {
        {40, "40 ms, 25 fps"},
        {30, "30 ms, 33.3 fps"},
        {100, "100 ms, 10 fps"},
        {1000, "1000 ms, 1 fps"},
        {3000, "3000 ms, 0.333 fps"},
        {60000, "60000 ms, 0.0167 fps"},
        {7, "7 ms, 143 fps"},
        {1, "1 ms, 1000 fps"},
        {11, "11 ms, 90.9 fps"},
        {400, "400 ms, 2.5 fps"},
        {16, "16 ms, 62.5 fps"},
        {0, "0 ms, as fast as frames come"},
        {-3, "0 ms, as fast as frames come"},
        {2000, "2000 ms, 0.5 fps"},
        {1500, "1500 ms, 0.667 fps"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DelayText(c.delay).GetCStr(), c.text) << c.delay;
}

} // namespace
