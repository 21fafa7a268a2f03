#pragma once

// Rows of one byte a pixel made into the 32-bit pixels (0xAARRGGBB) of a window's backing store:
// gray bytes as the grays they are, indices through a table of 256 colours. These passes are the
// whole cost of showing a frame beyond its read, so each has a road for the vector units the
// machine has, chosen once; every road gives the same pixels as the plain loop.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32 {

// The roads a pass over a row can take: the plain one (SSE2 for the grays, which every x86-64 has,
// and one index at a time for a table), or the wide one, 64 bytes a step with AVX-512 (its byte
// permutes look a table up held in vector registers). Other passes over samples take the same
// roads, so that one choice of the machine's serves them all.
enum class PixelRoad { Plain, Wide };

// Whether this machine can take the road, the fastest road it can take, and all it can take
// (the plain one first), for tests that hold every road to the same rule.
bool HasPixelRoad(PixelRoad road);
PixelRoad BestPixelRoad();
std::vector<PixelRoad> PixelRoads();

// Each gray byte v becomes the opaque pixel 0xFFvvvvvv. A road the machine lacks is taken as the
// plain one.
void ExpandGray(const std::uint8_t* src, std::uint32_t* dst, std::size_t n,
                PixelRoad road = BestPixelRoad());

// The same with the stores going straight to memory, for a picture larger than the last-level
// cache. The caller fences the stores (FenceStreams) once all its rows are written.
void StreamGray(const std::uint8_t* src, std::uint32_t* dst, std::size_t n,
                PixelRoad road = BestPixelRoad());

// Orders the streamed stores before whatever follows them.
void FenceStreams();

// A colour table made ready for expanding rows through it: kept whole for the plain road and as
// four planes of bytes (blue, green, red and alpha of each entry) for the wide one. Made once for
// a paint, used for each of its rows. A road the machine lacks is taken as the plain one.
class PixelTable {
public:
    explicit PixelTable(const std::array<std::uint32_t, 256>& colours,
                        PixelRoad road = BestPixelRoad());

    // dst[i] = colours[src[i]] for i < n.
    void Expand(const std::uint8_t* src, std::uint32_t* dst, std::size_t n) const;

    PixelRoad Road() const { return mRoad; }

private:
    alignas(64) std::uint8_t mPlanes[4][256];
    std::array<std::uint32_t, 256> mColours;
    PixelRoad mRoad;
};

} // namespace win32
