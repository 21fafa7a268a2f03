/*
 * Times lookups in Hashtable at two load factors against std::unordered_map on the same work. Both
 * benchmarks build the same shuffled key set from fixed seeds, fill their table outside the timed
 * loop, then look up each key once per iteration in a second shuffled order. The sum of the found
 * values goes to DoNotOptimize, so that the lookups are not optimised away.
 */
#include "util/Hashtable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kKeys = 100000;

std::vector<uint32_t> Keys() {
    std::mt19937 rng(12345);
    std::vector<uint32_t> keys(kKeys);
    for (auto& k : keys)
        k = rng();
    // std::unique drops only adjacent duplicates, hence the sort; the shuffle then undoes the
    // sorted order. The result can hold fewer than kKeys keys.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

// Lookup of every one of 100,000 stored keys, in an order unrelated to insertion. The argument is
// the load factor.
void BM_HashtableLookup100k(benchmark::State& state) {
    std::vector<uint32_t> keys = Keys();
    Hashtable table(false, static_cast<int32_t>(state.range(0)));
    // Storing key + 1 keeps key 0 from becoming a null value; widening first keeps 0xFFFFFFFF from
    // wrapping to 0 where pointers have 64 bits.
    for (uint32_t k : keys)
        table.Put(k, nullptr, reinterpret_cast<void*>(uintptr_t{k} + 1));
    std::vector<uint32_t> order = keys;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (uint32_t k : order)
            sum += reinterpret_cast<uintptr_t>(table.Lookup(k));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * order.size()));
}
BENCHMARK(BM_HashtableLookup100k)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapLookup100k(benchmark::State& state) {
    std::vector<uint32_t> keys = Keys();
    std::unordered_map<uint32_t, void*> map;
    for (uint32_t k : keys)
        map[k] = reinterpret_cast<void*>(uintptr_t{k} + 1);
    std::vector<uint32_t> order = keys;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (uint32_t k : order)
            sum += reinterpret_cast<uintptr_t>(map[k]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * order.size()));
}
BENCHMARK(BM_UnorderedMapLookup100k)->Unit(benchmark::kMicrosecond);

} // namespace
