#pragma once

#include <cstdint>

// The colour tables a picture's 256 display indices can be shown through (--map NAME): gray,
// inverted gray, and the perceptual maps viridis, inferno, magma, cividis and turbo. Each is 256
// colours, 0x00RRGGBB: laid out in memory as a device-independent bitmap's colour table
// (blue, green, red, 0) and as a Qt colour table with its top byte set, so the picture stays a byte
// a pixel and only the expand to 32-bit pixels reads the colours.
//
// The maps are fixed tables that live as long as the program; Find hands out pointers to them.
// docs/colour-maps.md says where the perceptual maps' values come from and under which licence.
class ColourMap {
public:
    // The map of that name, matched without regard to ASCII case ("Viridis", "GRAY"); false
    // (*map untouched) for an unknown or null name.
    static bool Find(const char* name, const ColourMap** map);
    // The number of maps and each by position, in the order --help lists them.
    static int32_t Count();
    static const ColourMap& At(int32_t index);

    // The map's name as --map takes it, in lower case.
    const char* Name() const { return mName; }
    // The colour of index i as 0x00RRGGBB.
    uint32_t Colour(uint8_t i) const { return mTable[i]; }
    uint8_t Red(uint8_t i) const { return static_cast<uint8_t>(mTable[i] >> 16); }
    uint8_t Green(uint8_t i) const { return static_cast<uint8_t>(mTable[i] >> 8); }
    uint8_t Blue(uint8_t i) const { return static_cast<uint8_t>(mTable[i]); }
    // All 256 colours.
    const uint32_t* Table() const { return mTable; }

    constexpr ColourMap(const char* name, const uint32_t* table) : mName(name), mTable(table) {}

private:
    const char* mName;
    const uint32_t* mTable;
};
