/*
 * Times XPtrList against std::vector on two jobs: keeping entries sorted while they are added, and
 * removing entries by position where order need not be kept. Each pair draws the same
 * pseudo-random pointers and positions from fixed seeds, so both sides get equal work. The
 * pointers are made from random numbers and must never be dereferenced; they are only compared and
 * moved.
 */
#include "util/XPtrList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr size_t kEntries = 100000;

std::vector<void*> Items() {
    std::mt19937_64 rng(777);
    std::vector<void*> items(kEntries);
    for (auto& p : items)
        p = reinterpret_cast<void*>(static_cast<uintptr_t>(rng()));
    return items;
}

// Sorted Add of 100,000 entries in random order (by address, the default order).
void BM_XPtrListSortedAdd100k(benchmark::State& state) {
    std::vector<void*> items = Items();
    for (auto _ : state) {
        XPtrList list(XPtrList::SortAscending, XPtrList::DefaultOrder);
        for (void* p : items)
            list.Add(p);
        benchmark::DoNotOptimize(list.Fetch(1));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_XPtrListSortedAdd100k)->Unit(benchmark::kMillisecond);

void BM_VectorSortedInsert100k(benchmark::State& state) {
    std::vector<void*> items = Items();
    for (auto _ : state) {
        std::vector<void*> v;
        // std::less gives pointers a total order, which the built-in < does not promise for
        // unrelated ones. Each insert finds its place by binary search, then shifts the later
        // entries up by one.
        for (void* p : items)
            v.insert(std::lower_bound(v.begin(), v.end(), p, std::less<void*>()), p);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_VectorSortedInsert100k)->Unit(benchmark::kMillisecond);

// OrderFast: 100,000 entries removed one by one at random positions (the last entry fills the
// gap); std::vector with swap-and-pop does the same.
std::vector<int32_t> RemovalOrder() {
    std::mt19937 rng(4242);
    std::vector<int32_t> at;
    // n is the number of entries left, so each position is valid when its turn comes: the first
    // lies in 1..100000, the last is rng() % 1 + 1 = 1.
    for (size_t n = kEntries; n > 0; --n)
        at.push_back(static_cast<int32_t>(rng() % n) + 1);
    return at;
}

void BM_XPtrListFastRemove100k(benchmark::State& state) {
    std::vector<void*> items = Items();
    std::vector<int32_t> at = RemovalOrder();
    for (auto _ : state) {
        // Filling stays out of the timing: the removals empty the list, so each iteration needs a
        // full one.
        state.PauseTiming();
        XPtrList list(XPtrList::OrderFast);
        for (void* p : items)
            list.Add(p);
        state.ResumeTiming();
        for (int32_t i : at)
            list.RemoveElement(i);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_XPtrListFastRemove100k)->Unit(benchmark::kMicrosecond);

void BM_VectorSwapPop100k(benchmark::State& state) {
    std::vector<void*> items = Items();
    std::vector<int32_t> at = RemovalOrder();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<void*> v(items);
        state.ResumeTiming();
        for (int32_t i : at) {
            // Positions count from 1, the vector from 0. If i names the last entry, it is copied
            // onto itself and then popped.
            v[static_cast<size_t>(i - 1)] = v.back();
            v.pop_back();
        }
        benchmark::DoNotOptimize(v.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_VectorSwapPop100k)->Unit(benchmark::kMicrosecond);

} // namespace
