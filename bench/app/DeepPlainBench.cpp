// Deep (two bytes a sample) and plain (P2) frames, measured against the least work that shows them,
// in the same run.
//
// Each case plays a series of distinct files from the page cache (48 MiB in all, more than the
// last-level cache holds), 640x480 and 1920x1080.
//
// - DeepFloor: open the next file, read it whole into a page-aligned buffer, close it, and turn
//   each sample into its 32-bit gray straight into the target image with SSE2: the byte swap, the
//   exact scale by the maximum as a multiply, a carry and a shift (no division), and the expand,
//   in one pass. Deep12Floor is the same for maximum 4095, with its own constants.
// - DeepFrame: what the movie window does for each frame of a series: ReadPGM (the raw samples,
//   the exact scale into display grays) into the back frame, swapped to the front; Deep12Frame the
//   same for maximum 4095.
// - PlainRead: ReadPGM of a plain file, beside netpbm's pgm_readpgm of the same file, which is the
//   reading pgmtopgm does (in-process here, so that no process start is counted against it).
// - The 8-bit binary Frame of the same size, for the rows beside these.
//
// After the runs a table gives each road's time over its yardstick's.

#include "BenchFiles.h"
#include "app/CBitmap.h"
#include "io/FileSpec.h"
#include "platform/win32/Gdi.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum class Form { Bytes, Deep, Deep12, Plain, PlainDeep };

struct Series {
    std::vector<std::string> paths;
    int width;
    int height;
    std::size_t headerBytes;
    std::size_t fileBytes;
};

QTemporaryDir* gDir;

constexpr std::size_t seriesBytes = 48u << 20;

// Sample (x, y) of frame n: a ramp that moves, over the whole range of the maximum.
int SampleOf(int x, int y, std::size_t n, int maximum) {
    return static_cast<int>((std::size_t(x) * 97 + std::size_t(y) * 31 + n * 13) %
                            std::size_t(maximum + 1));
}

// Frame n's raster: binary (one or two bytes a sample) or plain (a line of decimal words a row).
std::string Raster(int width, int height, std::size_t n, int maximum, bool plain) {
    std::string bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = SampleOf(x, y, n, maximum);
            if (plain) {
                bytes += std::to_string(v);
                bytes.push_back(x + 1 == width ? '\n' : ' ');
            } else if (maximum > 255) {
                bytes.push_back(static_cast<char>(v >> 8));
                bytes.push_back(static_cast<char>(v & 0xFF));
            } else {
                bytes.push_back(static_cast<char>(v));
            }
        }
    }
    return bytes;
}

Series MakeSeries(int width, int height, Form form) {
    const int maximum = form == Form::Deep || form == Form::PlainDeep ? 65535
                        : form == Form::Deep12                        ? 4095
                                                                      : 255;
    const bool plain = form == Form::Plain || form == Form::PlainDeep;
    const std::string header = std::string(plain ? "P2\n" : "P5\n") + std::to_string(width) + " " +
                               std::to_string(height) + "\n" + std::to_string(maximum) + "\n";
    Series s{{}, width, height, header.size(), 0};
    std::size_t frames = 0;
    for (std::size_t total = 0; total < seriesBytes; ++frames) {
        const std::string bytes = header + Raster(width, height, frames, maximum, plain);
        s.paths.push_back(gDir->path().toStdString() + "/" + std::to_string(width) + "x" +
                          std::to_string(height) + "_" + std::to_string(int(form)) + "_" +
                          std::to_string(frames) + ".pgm");
        std::ofstream(s.paths.back(), std::ios::binary) << bytes;
        s.fileBytes = bytes.size();
        total += bytes.size();
        if (plain && frames >= 7)
            break; // plain files are read slowly enough that eight of them leave any cache cold
    }
    return s;
}

QImage& Target(const Series& s) {
    return benchfiles::Target(s.width, s.height);
}

// ReadPGM into the back frame and the frames swapped, as the movie window shows each frame.
void Frame(benchmark::State& state, const Series* s) {
    benchfiles::FramePair frames;
    std::size_t next = 0;
    for (auto _ : state) {
        benchfiles::ReadNextOf(state, s->paths, next, frames.Back());
        benchmark::DoNotOptimize(frames.Swap());
    }
}

// A maximum's exact scale as one multiplication: the gray of s is (s * factor + add) >> (16 +
// shift). For 65535 it is (s * 255 + 32895) >> 16; 4095 has one too. main checks both for every
// sample before anything is measured.
struct Multiply {
    uint32_t maximum;
    uint32_t factor;
    uint32_t add;
    uint32_t shift;
};

constexpr Multiply full{65535, 255, 32895, 0};
constexpr Multiply twelveBits{4095, 65296, 522352, 4};

bool KeepsTheRule(const Multiply& m) {
    for (uint32_t s = 0; s <= m.maximum; ++s) {
        const uint64_t gray = (uint64_t{s} * m.factor + m.add) >> (16 + m.shift);
        if (gray != (s * 255 + m.maximum / 2) / m.maximum)
            return false;
    }
    return true;
}

// Samples, most significant byte first, to 32-bit grays in one pass: the byte swap, the scale as
// a multiply, a carry and a shift (no division), and the expand.
void ScaleExpand(const unsigned char* src, uint32_t* dst, std::size_t n, const Multiply& m) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(m.factor));
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i addLow = _mm_set1_epi16(static_cast<int16_t>(m.add & 0xFFFF));
    const __m128i addLowFlipped = _mm_set1_epi16(static_cast<int16_t>((m.add & 0xFFFF) ^ 0x8000));
    const __m128i addHigh = _mm_set1_epi16(static_cast<int16_t>(m.add >> 16));
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(m.shift));
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; i + 16 <= n; i += 16) {
        __m128i g[2];
        for (std::size_t k = 0; k < 2; ++k) {
            const __m128i raw =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16 * k));
            const __m128i v = _mm_or_si128(_mm_slli_epi16(raw, 8), _mm_srli_epi16(raw, 8));
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(v, factor), addLow);
            const __m128i carry = _mm_cmplt_epi16(_mm_xor_si128(sum, flip), addLowFlipped);
            const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(v, factor), addHigh);
            g[k] = _mm_srl_epi16(_mm_sub_epi16(high, carry), shift);
        }
        benchfiles::StoreGrays(_mm_packus_epi16(g[0], g[1]), alpha, dst + i);
    }
#endif
    for (; i < n; ++i) {
        const uint64_t s = uint32_t{src[2 * i]} << 8 | src[2 * i + 1];
        const auto g = static_cast<uint32_t>((s * m.factor + m.add) >> (16 + m.shift));
        dst[i] = 0xFF000000u | g * 0x010101u;
    }
}

// The floor of a series of the given maximum.
void DeepFloor(benchmark::State& state, const Series* s, const Multiply* m) {
    const std::size_t pixels = std::size_t(s->width) * s->height;
    auto* buffer = static_cast<unsigned char*>(
        std::aligned_alloc(4096, (s->fileBytes + 4095) & ~std::size_t{4095}));
    QImage& target = Target(*s);
    auto* into = reinterpret_cast<uint32_t*>(target.bits());
    std::size_t next = 0;
    for (auto _ : state) {
        const bool whole = benchfiles::ReadWhole(s->paths[next], buffer, s->fileBytes);
        next = (next + 1) % s->paths.size();
        if (!whole)
            state.SkipWithError("short read");
        ScaleExpand(buffer + s->headerBytes, into, pixels, *m);
        benchmark::DoNotOptimize(target.constBits());
    }
    std::free(buffer);
}

void ReadOnly(benchmark::State& state, const Series* s) {
    benchfiles::ReadPgmOf(state, s->paths);
}

void NetpbmRead(benchmark::State& state, const Series* s) {
    benchfiles::NetpbmReadOf(state, s->paths);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pm_init(argv[0], 0);
    if (!KeepsTheRule(full) || !KeepsTheRule(twelveBits)) {
        std::fprintf(stderr, "a floor's scale does not keep the rule\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const struct { int w, h; } sizes[] = {{640, 480}, {1920, 1080}};
    std::vector<Series> series;
    series.reserve(10);
    std::vector<std::string> names;
    auto add = [](const std::string& full, auto fn, const Series* s) {
        benchmark::RegisterBenchmark(full.c_str(), fn, s)->Unit(benchmark::kMicrosecond);
    };
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        names.push_back(name);
        series.push_back(MakeSeries(size.w, size.h, Form::Deep));
        add("DeepFrame/" + name, Frame, &series.back());
        benchmark::RegisterBenchmark(("DeepFloor/" + name).c_str(), DeepFloor, &series.back(),
                                     &full)
            ->Unit(benchmark::kMicrosecond);
        series.push_back(MakeSeries(size.w, size.h, Form::Deep12));
        add("Deep12Frame/" + name, Frame, &series.back());
        benchmark::RegisterBenchmark(("Deep12Floor/" + name).c_str(), DeepFloor, &series.back(),
                                     &twelveBits)
            ->Unit(benchmark::kMicrosecond);
        series.push_back(MakeSeries(size.w, size.h, Form::Bytes));
        add("BytesFrame/" + name, Frame, &series.back());
        series.push_back(MakeSeries(size.w, size.h, Form::Plain));
        add("PlainRead/" + name, ReadOnly, &series.back());
        add("PlainNetpbm/" + name, NetpbmRead, &series.back());
        series.push_back(MakeSeries(size.w, size.h, Form::PlainDeep));
        add("PlainDeepRead/" + name, ReadOnly, &series.back());
        add("PlainDeepNetpbm/" + name, NetpbmRead, &series.back());
    }
    benchmark::Initialize(&argc, argv);
    benchfiles::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %12s %12s %7s\n", "road vs yardstick", "road", "yardstick", "ratio");
    for (const std::string& n : names) {
        reporter.PrintRatio("deep frame vs deep floor, " + n, "DeepFrame/" + n, "DeepFloor/" + n);
        reporter.PrintRatio("deep frame, maximum 4095, vs its floor, " + n, "Deep12Frame/" + n,
                            "Deep12Floor/" + n);
        reporter.PrintRatio("8-bit binary frame vs deep floor, " + n, "BytesFrame/" + n,
                            "DeepFloor/" + n);
        reporter.PrintRatio("plain 8-bit ReadPGM vs pgm_readpgm, " + n, "PlainRead/" + n,
                            "PlainNetpbm/" + n);
        reporter.PrintRatio("plain deep ReadPGM vs pgm_readpgm, " + n, "PlainDeepRead/" + n,
                            "PlainDeepNetpbm/" + n);
    }
    benchmark::Shutdown();
    return 0;
}
