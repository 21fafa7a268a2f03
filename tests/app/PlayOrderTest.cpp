/*
 * Checks which frame a play shows next, given the numbers present in a series, the current number
 * and a PlayMode. Single steps go through Check and whole runs through Play, which feeds each
 * answer back in as the next current number and direction. Later tests cover the frames dropped to
 * keep time and the text shown at the end. The functions are given all they need in each call, so
 * the tests share no state.
 */
#include "app/PlayOrder.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr auto F = PlayDirection::Forward;
constexpr auto R = PlayDirection::Reverse;
constexpr auto kFrame = ShowKind::Frame;
constexpr auto kHeld = ShowKind::Held;
constexpr auto kEnd = ShowKind::End;
constexpr auto kGap = ShowKind::StopAtGap;

SeriesList Of(const std::vector<int32_t>& numbers) {
    SeriesList list;
    for (int32_t n : numbers)
        list.Add(n);
    return list;
}

// A bound of -1 leaves that end open, so the play then runs to the first or last frame present.
PlayMode Mode(PlayDirection direction, PlayLoop loop, GapPolicy gaps, int32_t in = -1,
              int32_t out = -1) {
    PlayMode m;
    m.direction = direction;
    m.loop = loop;
    m.gaps = gaps;
    m.in = in;
    m.out = out;
    return m;
}

// One step: the number shown now, the mode, and the expected kind, number and direction. The
// expected direction matters because a ping-pong turn changes it.
struct Case {
    int32_t current;
    PlayMode mode;
    NextShow expected;
};

void Check(const SeriesList& list, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(NextToShow(list, c.current, c.mode), c.expected)
            << "from " << c.current << " dir " << int(c.mode.direction) << " loop "
            << int(c.mode.loop) << " gaps " << int(c.mode.gaps) << " in " << c.mode.in << " out "
            << c.mode.out;
    }
}

// The frames a play shows from its start, n steps.
std::vector<int32_t> Play(const SeriesList& list, PlayMode mode, int steps) {
    std::vector<int32_t> shown;
    // -1 stands for nothing shown yet, so the first step gives the start of the range: its low end
    // forward, its high end in reverse.
    int32_t current = -1;
    for (int i = 0; i < steps; ++i) {
        const NextShow next = NextToShow(list, current, mode);
        if (next.kind == kEnd || next.kind == kGap)
            break;
        // The sign marks a held number, which works as long as the lists start at 1, since 0 has
        // no negative.
        shown.push_back(next.kind == kHeld ? -next.number : next.number);
        current = next.number;
        // Without carrying the direction over, a ping-pong play would turn at the end and then
        // step straight back: 1, 2, 3, 2, 3.
        mode.direction = next.direction;
    }
    return shown;
}

constexpr auto Once = PlayLoop::Once;
constexpr auto Loop = PlayLoop::Loop;
constexpr auto Ping = PlayLoop::PingPong;
constexpr auto Stop = GapPolicy::Stop;
constexpr auto Skip = GapPolicy::Skip;
constexpr auto Hold = GapPolicy::Hold;

TEST(PlayOrder, StepsAndEndsWithoutGaps) {
    const SeriesList list = Of({1, 2, 3, 4});
    // From 4, the last frame, ping-pong turns to 3, since 4 has just been shown. From 9, beyond
    // the range, it turns to 4, which has not. Once from 9 ends going forward but enters at 4 in
    // reverse.
    Check(list, {
                    {-1, Mode(F, Once, Stop), {kFrame, 1, F}},
                    {-1, Mode(R, Once, Stop), {kFrame, 4, R}},
                    {1, Mode(F, Once, Stop), {kFrame, 2, F}},
                    {4, Mode(F, Once, Stop), {kEnd, -1, F}},
                    {1, Mode(R, Once, Stop), {kEnd, -1, R}},
                    {3, Mode(R, Once, Stop), {kFrame, 2, R}},
                    {4, Mode(F, Loop, Stop), {kFrame, 1, F}},
                    {1, Mode(R, Loop, Stop), {kFrame, 4, R}},
                    {4, Mode(F, Ping, Stop), {kFrame, 3, R}},
                    {1, Mode(R, Ping, Stop), {kFrame, 2, F}},
                    {0, Mode(F, Once, Stop), {kFrame, 1, F}}, // before the range: its start
                    {9, Mode(R, Once, Stop), {kFrame, 4, R}},
                    {9, Mode(F, Once, Stop), {kEnd, -1, F}},
                    {9, Mode(F, Ping, Stop), {kFrame, 4, R}},
                    {INT32_MAX, Mode(F, Loop, Stop), {kFrame, 1, F}},
                });
    // An empty series ends at once even when looping, as there is no frame to go round to.
    EXPECT_EQ(NextToShow(SeriesList(), -1, Mode(F, Loop, Stop)), (NextShow{kEnd, -1, F}));
}

TEST(PlayOrder, PingPongShowsTheTurningFrameOnce) {
    const SeriesList list = Of({1, 2, 3});
    EXPECT_EQ(Play(list, Mode(F, Ping, Stop), 9),
              (std::vector<int32_t>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
    EXPECT_EQ(Play(list, Mode(R, Ping, Stop), 5), (std::vector<int32_t>{3, 2, 1, 2, 3}));
    EXPECT_EQ(Play(list, Mode(F, Loop, Stop), 7), (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(Play(list, Mode(F, Once, Stop), 7), (std::vector<int32_t>{1, 2, 3}));
    // With a single frame both ends are the same, so ping-pong and loop go on showing it instead
    // of ending.
    EXPECT_EQ(Play(Of({5}), Mode(F, Ping, Stop), 3), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(Play(Of({5}), Mode(F, Loop, Stop), 3), (std::vector<int32_t>{5, 5, 5}));
}

TEST(PlayOrder, GapsStopSkipOrHold) {
    const SeriesList list = Of({1, 2, 5, 6});
    // Stop names the first missing number in the direction of play: 3 going up from 2, 4 going
    // down from 5. Hold steps through each missing number, so the current number may itself be one
    // that is not in the list.
    Check(list, {
                    {2, Mode(F, Once, Stop), {kGap, 3, F}},
                    {5, Mode(R, Once, Stop), {kGap, 4, R}},
                    {2, Mode(F, Once, Skip), {kFrame, 5, F}},
                    {5, Mode(R, Once, Skip), {kFrame, 2, R}},
                    {2, Mode(F, Once, Hold), {kHeld, 3, F}},
                    {3, Mode(F, Once, Hold), {kHeld, 4, F}},
                    {4, Mode(F, Once, Hold), {kFrame, 5, F}},
                    {4, Mode(R, Once, Hold), {kHeld, 3, R}},
                });
    // Held numbers come back negated in this record of the play.
    EXPECT_EQ(Play(list, Mode(F, Once, Hold), 10), (std::vector<int32_t>{1, 2, -3, -4, 5, 6}));
    // Skip leaves the gap out on the way back as well: 6, 5, 2, 1.
    EXPECT_EQ(Play(list, Mode(F, Ping, Skip), 7), (std::vector<int32_t>{1, 2, 5, 6, 5, 2, 1}));
    // The gap at 3 stops the play before it reaches 6, so the loop never gets to go round.
    EXPECT_EQ(Play(list, Mode(F, Loop, Stop), 7), (std::vector<int32_t>{1, 2}));
    // A ping-pong turn that meets a gap at once applies the policy in the new direction.
    const SeriesList turnAtGap = Of({1, 2, 4});
    // At 4, the last frame, the play turns and the next number down is the missing 3, so the
    // answer carries both the gap and the new direction.
    EXPECT_EQ(NextToShow(turnAtGap, 4, Mode(F, Ping, Stop)), (NextShow{kGap, 3, R}));
    EXPECT_EQ(NextToShow(turnAtGap, 4, Mode(F, Ping, Hold)), (NextShow{kHeld, 3, R}));
}

TEST(PlayOrder, InAndOutBoundThePlay) {
    const SeriesList list = Of({1, 2, 3, 4, 5, 6, 8, 9, 10});
    EXPECT_EQ(Play(list, Mode(F, Loop, Stop, 3, 5), 7),
              (std::vector<int32_t>{3, 4, 5, 3, 4, 5, 3}));
    EXPECT_EQ(Play(list, Mode(R, Loop, Stop, 3, 5), 4), (std::vector<int32_t>{5, 4, 3, 5}));
    EXPECT_EQ(Play(list, Mode(F, Ping, Stop, 3, 5), 6), (std::vector<int32_t>{3, 4, 5, 4, 3, 4}));
    // Only the in bound is set; the play ends at 6 because 7 is missing and the policy is Stop,
    // not because the series is over.
    EXPECT_EQ(Play(list, Mode(F, Once, Stop, 4, -1), 20), (std::vector<int32_t>{4, 5, 6}));
    // A missing in or out is taken inward to a present frame.
    EXPECT_EQ(Play(list, Mode(F, Loop, Skip, 7, 12), 5), (std::vector<int32_t>{8, 9, 10, 8, 9}));
    EXPECT_EQ(Play(list, Mode(R, Loop, Skip, 0, 7), 8),
              (std::vector<int32_t>{6, 5, 4, 3, 2, 1, 6, 5}));
    // In 6 and out 7 shrink to the single frame 6, so looping from 6 gives 6 again. In 7 and out 7
    // hold no frame at all, and the play ends even though it loops.
    Check(list, {
                    {1, Mode(F, Loop, Stop, 3, 5), {kFrame, 3, F}}, // before in: the start
                    {9, Mode(F, Loop, Stop, 3, 5), {kFrame, 3, F}}, // past out: loops
                    {9, Mode(F, Once, Stop, 3, 5), {kEnd, -1, F}},
                    {9, Mode(R, Once, Stop, 3, 5), {kFrame, 5, R}},
                    {1, Mode(R, Ping, Stop, 3, 5), {kFrame, 3, F}},
                    {4, Mode(F, Loop, Stop, 6, 7), {kFrame, 6, F}},
                    {6, Mode(F, Loop, Stop, 6, 7), {kFrame, 6, F}},
                    {4, Mode(F, Loop, Stop, 7, 7), {kEnd, -1, F}}, // no frame in the range
                });
}

TEST(PlayOrderKeepTime, SkipsTheFramesWhoseTimeHasPassed) {
    // The skip is the lateness divided by the delay, rounded down: 119 ms late at 40 ms a frame is
    // 2. Across the wrap of the 32-bit clock, 70 - 0xFFFFFFF0 is 86, again 2. Being early, or a
    // delay of 0 or less, skips nothing.
    const struct {
        uint32_t due;
        uint32_t now;
        int32_t delay;
        int32_t skip;
    } cases[] = {
        {1000, 1000, 40, 0},
        {1000, 1039, 40, 0},
        {1000, 1040, 40, 1},
        {1000, 1079, 40, 1},
        {1000, 1119, 40, 2},
        {1000, 1120, 40, 3},
        {1000, 990, 40, 0}, // early: nothing to skip
        {1000, 5000, 0, 0},
        {1000, 5000, -5, 0},
        {0xFFFFFFF0u, 70, 40, 2}, // across the wrap
        {1000, 1000 + 100000, 1, 100000},
    };
    int32_t total = 0;
    int32_t expectedTotal = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(FramesToSkip(c.due, c.now, c.delay, &total), c.skip) << c.due << " " << c.now;
        // FramesToSkip adds to the total it is given and does not overwrite it, so the sum grows
        // over the rows.
        expectedTotal += c.skip;
        EXPECT_EQ(total, expectedTotal);
    }
    // The total is optional; a null pointer still gives the count, 200 / 40 = 5.
    EXPECT_EQ(FramesToSkip(1000, 1200, 40, nullptr), 5);
}

TEST(PlayOrderKeepTime, SkippingFollowsTheOrder) {
    const SeriesList list = Of({1, 2, 3, 5});
    // A skip of n passes over n shows and returns the one after, so 0 is a plain step. From 1 with
    // 2 skipped, 2 and 3 are passed and the held 4 comes back.
    EXPECT_EQ(NextAfterSkipping(list, 1, Mode(F, Once, Hold), 0), (NextShow{kFrame, 2, F}));
    EXPECT_EQ(NextAfterSkipping(list, 1, Mode(F, Once, Hold), 2), (NextShow{kHeld, 4, F}));
    EXPECT_EQ(NextAfterSkipping(list, 1, Mode(F, Once, Hold), 9), (NextShow{kEnd, -1, F}));
    // A gap or an end met while skipping cuts the skipping short and is returned itself, whatever
    // count is left.
    EXPECT_EQ(NextAfterSkipping(list, 1, Mode(F, Once, Stop), 9), (NextShow{kGap, 4, F}));
    // Passes 3 and 5, turning at 5, and comes back to 3 in reverse: the turn is kept while
    // skipping.
    EXPECT_EQ(NextAfterSkipping(list, 2, Mode(F, Ping, Skip), 2), (NextShow{kFrame, 3, R}));
    EXPECT_EQ(NextAfterSkipping(list, 3, Mode(F, Loop, Skip), 2), (NextShow{kFrame, 2, F}));
}

TEST(PlayOrderTexts, TheEndSaysTheSeriesAndItsFrames) {
    SeriesNumbering n;
    n.prefix = CUtilStr("shots/walk");
    // The folder is left out of the name, and the count decides between frame and frames. With a
    // width set, one # stands for each padded digit.
    EXPECT_STREQ(PlayEndText(n, 24).GetCStr(), "end of walk: 24 frames");
    EXPECT_STREQ(PlayEndText(n, 1).GetCStr(), "end of walk: 1 frame");
    n.width = 4;
    EXPECT_STREQ(PlayEndText(n, 300).GetCStr(), "end of walk####: 300 frames");
}

} // namespace
