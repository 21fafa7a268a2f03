#include "platform/win32/PixelRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace win32;

namespace {

constexpr std::uint32_t sentinel = 0x12345678u;

// Every byte value, then a run of others, so that every length and start below sees all kinds.
std::vector<std::uint8_t> Bytes() {
    std::vector<std::uint8_t> bytes(256 + 300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i < 256 ? i : i * 167 + 13);
    return bytes;
}

// A table whose four bytes vary apart from one another, alpha included, so that a plane taken for
// another or a pixel put in another's place shows.
std::array<std::uint32_t, 256> Colours() {
    std::array<std::uint32_t, 256> colours{};
    std::uint32_t seed = 2463534242u;
    for (std::uint32_t& c : colours) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        c = seed;
    }
    return colours;
}

// Runs expand(src, dst, n) for lengths about the roads' steps (16 and 64 pixels), from every
// start of the source and of the destination within a cache line, and checks each pixel against
// want and the pixels either side untouched.
template <typename Expand, typename Want>
void CheckRows(const char* what, Expand expand, Want want) {
    const std::vector<std::uint8_t> bytes = Bytes();
    alignas(64) static std::uint32_t dst[400 + 32];
    for (const std::size_t n : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 129, 200, 256, 300}) {
        for (std::size_t to = 0; to < 16; ++to) {
            for (const std::size_t from : {std::size_t{0}, std::size_t{1}, 255 - to}) {
                for (std::uint32_t& d : dst)
                    d = sentinel;
                expand(bytes.data() + from, dst + 1 + to, n);
                ASSERT_EQ(dst[to], sentinel) << what << " wrote before, n " << n;
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(dst[1 + to + i], want(bytes[from + i]))
                        << what << " n " << n << " to " << to << " from " << from << " i " << i;
                ASSERT_EQ(dst[1 + to + n], sentinel) << what << " wrote past, n " << n;
            }
        }
    }
}

TEST(PixelRows, GrayBytesBecomeOpaqueGraysOnEveryRoad) {
    const auto gray = [](std::uint8_t v) { return 0xFF000000u | v * 0x010101u; };
    for (const PixelRoad road : PixelRoads()) {
        CheckRows(
            "expand",
            [road](const std::uint8_t* s, std::uint32_t* d, std::size_t n) {
                ExpandGray(s, d, n, road);
            },
            gray);
        CheckRows(
            "stream",
            [road](const std::uint8_t* s, std::uint32_t* d, std::size_t n) {
                StreamGray(s, d, n, road);
                FenceStreams();
            },
            gray);
    }
}

TEST(PixelRows, IndicesGoThroughTheirTableOnEveryRoad) {
    const std::array<std::uint32_t, 256> colours = Colours();
    for (const PixelRoad road : PixelRoads()) {
        const PixelTable table(colours, road);
        ASSERT_EQ(table.Road(), road);
        CheckRows(
            road == PixelRoad::Plain ? "plain table" : "wide table",
            [&table](const std::uint8_t* s, std::uint32_t* d, std::size_t n) {
                table.Expand(s, d, n);
            },
            [&colours](std::uint8_t v) { return colours[v]; });
    }
}

} // namespace
