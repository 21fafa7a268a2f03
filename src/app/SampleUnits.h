#pragma once

#include "util/CUtilStr.h"

#include <cstdint>

// The physical value of a raw sample, for a readout and a colour bar: value = sample * scale +
// offset, in a unit with a name (--units 0.01,-273.15,degC reads a thermal camera's centikelvins
// as degrees Celsius).
//
// Parse takes exactly SCALE,OFFSET,NAME: two decimal numbers (digits with an optional sign, point
// and exponent, as 0.01, -273.15, 1e-3; no blanks, no "inf" or "nan", no hexadecimal), the scale
// not zero, and a name of 1 to 15 printable non-blank characters other than a comma. Anything else
// is false and leaves the units as they were.
//
// Values are written with as many decimals as one step of the sample shows (0.01 gives two, 0.04
// two, 0.5 one, 1 or more none) or as the offset was typed with, whichever is more, at most 6,
// with a point whatever the locale, and never as -0.00. Units that were never parsed are the raw
// samples: scale 1, offset 0, no name.
class SampleUnits {
public:
    SampleUnits() = default;

    bool Parse(const char* text);

    double Value(uint32_t sample) const { return sample * mScale + mOffset; }
    // "29.85": the value alone, as a colour bar's labels show it beside a title with the unit.
    CUtilStr ValueText(uint32_t sample) const;
    // "29.85 degC", or the value alone when there is no name.
    CUtilStr Text(uint32_t sample) const;

    double Scale() const { return mScale; }
    double Offset() const { return mOffset; }
    const char* Name() const { return mName; }
    int32_t Decimals() const { return mDecimals; }

    static constexpr int32_t maxName = 15;
    static constexpr int32_t maxDecimals = 6;

private:
    double mScale = 1.0;
    double mOffset = 0.0;
    int32_t mDecimals = 0;
    char mName[maxName + 1] = {};
};
