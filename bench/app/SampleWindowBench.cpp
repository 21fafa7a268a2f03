// The sample-side passes of a 1920x1080 frame against what the viewer does today, in one run.
//
// - Window16/M: WindowSamples of the window 0..M (the picture as the scale by its maximum shows
//   it) and Window16Narrow/M of a quarter of it, beside Scale16/M, SampleScale's ScaleByMaximum
//   of the same frame, for M = 65535 and 4095.
// - Table8: LookUpBytes of an 8-bit frame through a window's table, beside Copy8, a plain copy of
//   the same bytes (the least a pass over them costs).
// - Histogram16 and Histogram8: the counts of a frame of each depth, beside Read16 and Read8, a
//   read of the same frame's bytes (a sum, so nothing is skipped).
//
// The frames live in memory: these are the passes alone, without the file read before them.
// After the runs a table gives each pass's time over its yardstick's.

#include "BenchFiles.h"
#include "app/Histogram.h"
#include "app/SampleScale.h"
#include "app/SampleWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPixels = 1920 * 1080;

// A frame of two-byte samples spread over 0..maximum, as a camera's moving scene gives them.
std::vector<uint8_t> DeepFrame(uint32_t maximum) {
    std::vector<uint8_t> bytes(2 * std::size_t{kPixels});
    for (uint32_t i = 0; i < kPixels; ++i) {
        const uint32_t x = i % 1920;
        const uint32_t y = i / 1920;
        const uint32_t s = (x * 97 + y * 31 + (x * y) % 13) % (maximum + 1);
        bytes[std::size_t{2} * i] = static_cast<uint8_t>(s >> 8);
        bytes[std::size_t{2} * i + 1] = static_cast<uint8_t>(s);
    }
    return bytes;
}

std::vector<uint8_t> ByteFrame() {
    std::vector<uint8_t> bytes(kPixels);
    for (uint32_t i = 0; i < kPixels; ++i)
        bytes[i] = static_cast<uint8_t>((i % 1920) * 3 + (i / 1920));
    return bytes;
}

void Scale16(benchmark::State& state, uint32_t maximum) {
    const std::vector<uint8_t> frame = DeepFrame(maximum);
    std::vector<uint8_t> grays(kPixels);
    for (auto _ : state) {
        if (!ScaleByMaximum(frame.data(), kPixels, maximum, grays.data()))
            state.SkipWithError("above the maximum");
        benchmark::DoNotOptimize(grays.data());
    }
}

void Window16(benchmark::State& state, uint32_t maximum, SampleWindow window) {
    const std::vector<uint8_t> frame = DeepFrame(maximum);
    std::vector<uint8_t> indices(kPixels);
    for (auto _ : state) {
        if (!WindowSamples(frame.data(), kPixels, window, maximum, indices.data()))
            state.SkipWithError("above the maximum");
        benchmark::DoNotOptimize(indices.data());
    }
}

void Table8(benchmark::State& state) {
    const std::vector<uint8_t> frame = ByteFrame();
    std::vector<uint8_t> indices(kPixels);
    uint8_t table[256];
    MakeWindowTable({40, 200}, table);
    for (auto _ : state) {
        LookUpBytes(frame.data(), kPixels, table, indices.data());
        benchmark::DoNotOptimize(indices.data());
    }
}

void Copy8(benchmark::State& state) {
    const std::vector<uint8_t> frame = ByteFrame();
    std::vector<uint8_t> out(kPixels);
    for (auto _ : state) {
        std::memcpy(out.data(), frame.data(), kPixels);
        benchmark::DoNotOptimize(out.data());
    }
}

void CountDeep(benchmark::State& state) {
    const std::vector<uint8_t> frame = DeepFrame(65535);
    Histogram h;
    for (auto _ : state) {
        h.CountSamples(frame.data(), kPixels);
        benchmark::DoNotOptimize(h.Mean());
    }
}

void CountBytes(benchmark::State& state) {
    const std::vector<uint8_t> frame = ByteFrame();
    Histogram h;
    for (auto _ : state) {
        h.CountBytes(frame.data(), kPixels);
        benchmark::DoNotOptimize(h.Mean());
    }
}

// Every byte of the frame read once, eight at a time.
void ReadBytes(benchmark::State& state, std::size_t bytes) {
    const std::vector<uint8_t> frame = bytes == kPixels ? ByteFrame() : DeepFrame(65535);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (std::size_t i = 0; i + 8 <= frame.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, frame.data() + i, 8);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const uint32_t m : {65535u, 4095u}) {
        const std::string n = std::to_string(m);
        benchmark::RegisterBenchmark(("Scale16/" + n).c_str(), Scale16, m)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Window16/" + n).c_str(), Window16, m, SampleWindow{0, m})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Window16Narrow/" + n).c_str(), Window16, m,
                                     SampleWindow{m / 4, m / 2})
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Table8", Table8)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Copy8", Copy8)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Histogram16", CountDeep)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read16", ReadBytes, 2 * std::size_t{kPixels})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Histogram8", CountBytes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read8", ReadBytes, std::size_t{kPixels})
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchfiles::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-46s %12s %12s %7s\n", "pass vs yardstick, 1920x1080", "pass", "yardstick",
                "ratio");
    for (const char* n : {"65535", "4095"}) {
        reporter.PrintRatio(std::string("window 0..") + n + " vs scale by maximum",
                            std::string("Window16/") + n, std::string("Scale16/") + n);
        reporter.PrintRatio(std::string("narrow window, max ") + n + " vs scale by maximum",
                            std::string("Window16Narrow/") + n, std::string("Scale16/") + n);
    }
    reporter.PrintRatio("8-bit table pass vs copy", "Table8", "Copy8");
    reporter.PrintRatio("16-bit histogram vs reading the frame", "Histogram16", "Read16");
    reporter.PrintRatio("8-bit histogram vs reading the frame", "Histogram8", "Read8");
    benchmark::Shutdown();
    return 0;
}
