#include "util/CUtilStr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kTotal = size_t{64} << 20;
constexpr size_t kChunk = 1024;

// A 64 MiB string built from 1 KiB appends: the growth rule's fixed slack must not make this
// quadratic. std::string, which grows geometrically, is the yardstick.
void BM_CUtilStrBuild64MiB(benchmark::State& state) {
    std::string chunk(kChunk, 'x');
    for (auto _ : state) {
        CUtilStr s;
        for (size_t n = 0; n < kTotal; n += kChunk)
            s.Append(chunk.data(), kChunk);
        benchmark::DoNotOptimize(s.GetCStr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_CUtilStrBuild64MiB)->Unit(benchmark::kMillisecond);

void BM_StdStringBuild64MiB(benchmark::State& state) {
    std::string chunk(kChunk, 'x');
    for (auto _ : state) {
        std::string s;
        for (size_t n = 0; n < kTotal; n += kChunk)
            s.append(chunk.data(), kChunk);
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}
BENCHMARK(BM_StdStringBuild64MiB)->Unit(benchmark::kMillisecond);

} // namespace
