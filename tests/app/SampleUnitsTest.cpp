/*
 * Checks that an option of the form scale,offset,unit turns raw samples into readout text, and
 * that a malformed option is refused. Parse comes first and fills the object; Text, ValueText and
 * Name then read what it stored.
 */
#include "app/SampleUnits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The value is sample * scale + offset: 30300 * 0.01 - 273.15 gives 29.85. The finer of scale and
// offset sets the decimals, so 280 reads 280.00 under a scale of 0.04.
TEST(SampleUnits, WellFormedUnitsGiveReadoutsWithTheDecimalsOfAStep) {
    const struct {
        const char* option;
        uint32_t sample;
        const char* text;
    } cases[] = {
        {"0.01,-273.15,degC", 30300, "29.85 degC"},
        {"0.01,-273.15,degC", 27315, "0.00 degC"},
        {"0.01,-273.15,degC", 27314, "-0.01 degC"},
        {"0.04,0,K", 7000, "280.00 K"},
        {"0.5,0,mm", 3, "1.5 mm"},
        {"1,0,mm", 1234, "1234 mm"},
        {"1,-0.5,mm", 3, "2.5 mm"},    // the offset's decimals count
        {"1e-3,0,m", 1500, "1.500 m"}, // an exponent
        {"-0.1,0.3,V", 3, "0.0 V"},    // a negative scale; -5.5e-17 is no -0.0
        {"-0.1,10,V", 101, "-0.1 V"},
        {"0.0000001,0,x", 12, "0.000001 x"}, // at most six decimals
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that nothing an earlier option stored can make a later
        // one pass.
        SampleUnits units;
        ASSERT_TRUE(units.Parse(c.option)) << c.option;
        EXPECT_STREQ(units.Text(c.sample).GetCStr(), c.text) << c.option << " " << c.sample;
    }
    SampleUnits units;
    ASSERT_TRUE(units.Parse("0.01,-273.15,degC"));
    EXPECT_STREQ(units.ValueText(30300).GetCStr(), "29.85");
    EXPECT_STREQ(units.Name(), "degC");
    // Never parsed: the raw samples.
    EXPECT_STREQ(SampleUnits().Text(4095).GetCStr(), "4095");
}

TEST(SampleUnits, BadOptionsAreRefusedAndLeaveTheUnitsAsTheyWere) {
    SampleUnits units;
    ASSERT_TRUE(units.Parse("0.01,-273.15,degC"));
    for (const char* bad : {"",
                            ",,",
                            "0.01,-273.15",
                            "0.01,-273.15,",
                            ",0,K",
                            "0.01,,K",
                            "0,0,K",
                            "0.0,0,K",
                            "x,0,K",
                            "0.01x,0,K",
                            "0.01,1-,K",
                            " 0.01,0,K",
                            "0.01,0, K",
                            "0.01,0,deg C",
                            "0.01,0,K,",
                            "0.01,0,K,x",
                            "inf,0,K",
                            "nan,0,K",
                            "0.01,inf,K",
                            "1e999,0,K",
                            "0x10,0,K",
                            "+1,0,K",
                            ".5,0,K",
                            "5.,0,K",
                            "1e,0,K",
                            "1..2,0,K",
                            "--1,0,K",
                            "1,0,abcdefghijklmnop",
                            "1,0,tab\there"}) {
        EXPECT_FALSE(units.Parse(bad)) << bad;
    }
    EXPECT_FALSE(units.Parse(nullptr));
    // Checked after the refusals, because several bad options start with sound fields. Had Parse
    // stored the 1 and 0 of the option with the sixteen-letter unit before refusing it, 30300
    // would no longer read 29.85.
    EXPECT_STREQ(units.Text(30300).GetCStr(), "29.85 degC");
}

} // namespace
