/*
 * Checks finding a colour map by name, the colours of the two gray ramps, and those of the other
 * five maps against published values. Each test gets its map through ColourMap::Find, which
 * returns whether the name is known and hands the map back through a pointer, so success is
 * asserted before the map is read. Colours are then asked for by an index of 0 to 255.
 */
#include "app/ColourMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

TEST(ColourMap, NamesAreFoundWithoutRegardToCase) {
    const ColourMap* map = nullptr;
    for (const char* name :
         {"gray", "GRAY", "Inverted", "viridis", "Inferno", "MAGMA", "cividis", "TurBo"}) {
        ASSERT_TRUE(ColourMap::Find(name, &map)) << name;
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(map->Name(), lower);
    }
    // The loop above ends on TurBo, so map points at turbo here. The failed lookups below must
    // leave it there; they include a prefix (vir) and a longer word (viridisx), since only a whole
    // name matches.
    const ColourMap* untouched = map;
    for (const char* name : {"", "vir", "viridisx", "grey ", "jet", "plasma"})
        EXPECT_FALSE(ColourMap::Find(name, &map)) << name;
    EXPECT_FALSE(ColourMap::Find(nullptr, &map));
    EXPECT_EQ(map, untouched);
    EXPECT_EQ(ColourMap::Count(), 7);
}

TEST(ColourMap, GrayRampsRunBothWays) {
    const ColourMap* gray = nullptr;
    const ColourMap* inverted = nullptr;
    ASSERT_TRUE(ColourMap::Find("gray", &gray));
    ASSERT_TRUE(ColourMap::Find("inverted", &inverted));
    // The counter is wider than the index because a uint8_t would wrap from 255 to 0 and never end
    // the loop.
    for (uint32_t i = 0; i < 256; ++i) {
        const auto index = static_cast<uint8_t>(i);
        // Multiplying by 0x010101 puts one value in all three bytes: index 128 gives 0x808080 here
        // and, from 127, 0x7F7F7F in the inverted map.
        EXPECT_EQ(gray->Colour(index), i * 0x010101u);
        EXPECT_EQ(inverted->Colour(index), (255 - i) * 0x010101u);
    }
}

// Published values (red, green, blue from 0 to 1) at knots of each table: the first, the last,
// the middle pair and a few between, as the maps' authors give them.
struct Knot {
    const char* map;
    int index;
    double red;
    double green;
    double blue;
};

// inferno and magma begin with the same colour, so only their later knots tell them apart.
constexpr Knot kKnots[] = {
    {"viridis", 0, 0.267004, 0.004874, 0.329415},   {"viridis", 1, 0.268510, 0.009605, 0.335427},
    {"viridis", 64, 0.229739, 0.322361, 0.545706},  {"viridis", 127, 0.128729, 0.563265, 0.551229},
    {"viridis", 128, 0.127568, 0.566949, 0.550556}, {"viridis", 192, 0.369214, 0.788888, 0.382914},
    {"viridis", 255, 0.993248, 0.906157, 0.143936}, {"inferno", 0, 0.001462, 0.000466, 0.013866},
    {"inferno", 64, 0.341500, 0.062325, 0.429425},  {"inferno", 128, 0.735683, 0.215906, 0.330245},
    {"inferno", 192, 0.978422, 0.557937, 0.034931}, {"inferno", 255, 0.988362, 0.998364, 0.644924},
    {"magma", 0, 0.001462, 0.000466, 0.013866},     {"magma", 64, 0.316654, 0.071690, 0.485380},
    {"magma", 128, 0.716387, 0.214982, 0.475290},   {"magma", 192, 0.986700, 0.535582, 0.382210},
    {"magma", 255, 0.987053, 0.991438, 0.749504},   {"cividis", 0, 0.000000, 0.135112, 0.304751},
    {"cividis", 64, 0.263738, 0.307831, 0.422789},  {"cividis", 128, 0.488697, 0.485318, 0.471008},
    {"cividis", 192, 0.736488, 0.680629, 0.424028}, {"cividis", 255, 0.995737, 0.909344, 0.217772},
    {"turbo", 0, 0.18995, 0.07176, 0.23217},        {"turbo", 64, 0.15844, 0.73551, 0.92305},
    {"turbo", 128, 0.64362, 0.98999, 0.23356},      {"turbo", 192, 0.98360, 0.49291, 0.12849},
    {"turbo", 255, 0.47960, 0.01583, 0.01055},
};

TEST(ColourMap, PerceptualMapsMatchTheirPublishedValuesAtTheKnots) {
    for (const Knot& k : kKnots) {
        const ColourMap* map = nullptr;
        ASSERT_TRUE(ColourMap::Find(k.map, &map)) << k.map;
        const auto i = static_cast<uint8_t>(k.index);
        const std::string where = std::string(k.map) + " at " + std::to_string(k.index);
        // One step either way passes: viridis at 0 has red 0.267004 * 255 = 68.09, rounded to 68,
        // so 67 to 69 will do.
        EXPECT_LE(std::fabs(map->Red(i) - std::round(k.red * 255)), 1.0) << where;
        EXPECT_LE(std::fabs(map->Green(i) - std::round(k.green * 255)), 1.0) << where;
        EXPECT_LE(std::fabs(map->Blue(i) - std::round(k.blue * 255)), 1.0) << where;
    }
}

} // namespace
