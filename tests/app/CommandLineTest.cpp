/*
 * Runs ParseStartOptions over tables of arguments and compares the options it fills in, or the
 * words it refuses with. The arguments come as a count and an array of strings, with no program
 * name in front. Success writes to a StartOptions; a refusal returns false, puts its reason in the
 * error string and is expected to leave the options alone. A name on the line becomes a file, a
 * series or both, depending on its ending and its digits.
 */
#include "app/CommandLine.h"

#include "app/ColourMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed along so that the whole string is compared, not just the part before a zero
// byte.
std::string Str(const CUtilStr& s) {
    return {s.GetCStr(), s.Length()};
}

} // namespace

// A name ending in .pgm, in either case, is a file, and dropping the digits before the ending
// gives its series: shots/walk7.PGM yields shots/walk, while pic.pgm has no digits and yields
// none. A name without that ending is taken as a series just as it stands, including a lone - and
// one with ~ or %04d.
TEST(CommandLine, TakesTheOptionsAndAFileOrASeries) {
    const struct {
        std::vector<const char*> args;
        // Tells --delay 0 from no delay given, as delay reads 0 in both cases.
        bool hasDelay;
        int32_t delay;
        bool loop, follow, play;
        const char* file;
        const char* series;
    } cases[] = {
        {{}, false, 0, false, false, false, "", ""},
        {{"walk"}, false, 0, false, false, false, "", "walk"},
        {{"shots/walk7.PGM"}, false, 0, false, false, false, "shots/walk7.PGM", "shots/walk"},
        {{"pic.pgm"}, false, 0, false, false, false, "pic.pgm", ""},
        {{"--play", "frame0001.pgm"}, false, 0, false, false, true, "frame0001.pgm", "frame"},
        {{"--delay", "40", "--loop", "--follow", "--play", "cam%04d"},
         true,
         40,
         true,
         true,
         true,
         "",
         "cam%04d"},
        {{"--delay=5", "walk"}, true, 5, false, false, false, "", "walk"},
        {{"--delay", "0"}, true, 0, false, false, false, "", ""},
        {{"--delay", "+2147483647"}, true, INT32_MAX, false, false, false, "", ""},
        {{"--", "--loop"}, false, 0, false, false, false, "", "--loop"}, // a name after --
        {{"-"}, false, 0, false, false, false, "", "-"},
        {{"~/shots/walk"}, false, 0, false, false, false, "", "~/shots/walk"},
    };
    for (const auto& c : cases) {
        StartOptions o;
        CUtilStr error;
        ASSERT_TRUE(ParseStartOptions(static_cast<int>(c.args.size()), c.args.data(), &o, &error))
            << Str(error);
        EXPECT_EQ(o.hasDelay, c.hasDelay);
        EXPECT_EQ(o.delay, c.delay);
        EXPECT_EQ(o.loop, c.loop);
        EXPECT_EQ(o.follow, c.follow);
        EXPECT_EQ(o.play, c.play);
        EXPECT_EQ(Str(o.file), c.file);
        EXPECT_EQ(Str(o.series), c.series);
    }
}

// An option with nothing after it and one with an empty value are refused differently: --delay
// asks for a number, while --delay= is read as the value '' and quoted back.
TEST(CommandLine, RefusesWhatItCannotTakeAndSaysWhy) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"walk", "run"}, "unexpected argument 'run'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--delay"}, "--delay needs a number of milliseconds"},
        // The Delay field's words and reasons (PlayDelay.h), under the option's name.
        {{"--delay", "2147483648"}, "--delay: '2147483648' does not fit (at most 2147483647 ms)"},
        {{"--delay=-5"}, "--delay: '-5' is not a whole number of ms"},
        {{"--delay", "12ms"}, "--delay: '12ms' is not a whole number of ms"},
        {{"--delay", "2.5"}, "--delay: '2.5' is not a whole number of ms"},
        {{"--delay="}, "--delay: '' is not a whole number of ms"},
        {{"--delay", " 40"}, "--delay: ' 40' is not a whole number of ms"},
        {{"--play"}, "--play needs a FILE or SERIES to play"},
        {{"--play", "pic.pgm"}, "--play: no numbered series holds 'pic.pgm'"},
        {{"--map"}, "--map needs the name of a colour map"},
        {{"--map", "jet"},
         "--map: no colour map is called 'jet' (gray, inverted, viridis, inferno, magma, cividis, "
         "turbo)"},
        {{"--map="},
         "--map: no colour map is called '' (gray, inverted, viridis, inferno, magma, "
         "cividis, turbo)"},
        {{"--units"}, "--units needs SCALE,OFFSET,NAME"},
        {{"--units", "0.01,degC"},
         "--units: not SCALE,OFFSET,NAME (as 0.01,-273.15,degC): "
         "'0.01,degC'"},
        {{"--units=0,1,K"}, "--units: not SCALE,OFFSET,NAME (as 0.01,-273.15,degC): '0,1,K'"},
    };
    for (const auto& c : cases) {
        StartOptions o;
        // Set beforehand because no case here gives --loop: a parser that put back the defaults
        // before failing would leave this false.
        o.loop = true;
        CUtilStr error;
        EXPECT_FALSE(ParseStartOptions(static_cast<int>(c.args.size()), c.args.data(), &o, &error));
        EXPECT_EQ(Str(error), c.error);
        EXPECT_TRUE(o.loop); // untouched
    }
}

// --map takes a map by its name in any case and --units what a sample stands for, either as the
// next word or after "="; the defaults are the gray ramp and the raw samples.
TEST(CommandLine, TakesAColourMapAndUnits) {
    const char* none[] = {"pic.pgm"};
    StartOptions o;
    CUtilStr error;
    ASSERT_TRUE(ParseStartOptions(1, none, &o, &error));
    // Without --map this is null, not a pointer to the gray map, so code that reads it has to test
    // it first.
    EXPECT_EQ(o.map, nullptr);
    EXPECT_FALSE(o.hasUnits);
    const char* given[] = {"--map", "Viridis", "--units=0.01,-273.15,degC", "pic.pgm"};
    ASSERT_TRUE(ParseStartOptions(4, given, &o, &error)) << Str(error);
    ASSERT_NE(o.map, nullptr);
    EXPECT_STREQ(o.map->Name(), "viridis");
    ASSERT_TRUE(o.hasUnits);
    // 30300 * 0.01 - 273.15 = 303 - 273.15 = 29.85.
    EXPECT_EQ(Str(o.units.Text(30300)), "29.85 degC");
    const char* joined[] = {"--map=turbo", "--units", "2,0,mm"};
    // The same options are filled again, so turbo and mm must replace the viridis and degC left by
    // the call before.
    ASSERT_TRUE(ParseStartOptions(3, joined, &o, &error)) << Str(error);
    EXPECT_STREQ(o.map->Name(), "turbo");
    EXPECT_EQ(Str(o.units.Text(3)), "6 mm");
}
