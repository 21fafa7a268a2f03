#include "platform/win32/Clock.h"

#include <atomic>
#include <ctime>

namespace win32 {
namespace {

// A test clock, when set, holds its reading in the low 32 bits and the flag in bit 32, so that one
// atomic word says both whether it is set and what it reads.
constexpr std::uint64_t kTestClockSet = std::uint64_t{1} << 32;
std::atomic<std::uint64_t> gTestClock{0};

DWORD RealMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms); // the wrap at 2^32 is the contract
}

} // namespace

DWORD timeGetTime() {
    const std::uint64_t test = gTestClock.load(std::memory_order_relaxed);
    if (test & kTestClockSet) {
        return static_cast<DWORD>(test);
    }
    return RealMilliseconds();
}

namespace testing {

void SetClock(DWORD ms) {
    gTestClock.store(kTestClockSet | ms, std::memory_order_relaxed);
}

void AdvanceClock(DWORD ms) {
    std::uint64_t old = gTestClock.load(std::memory_order_relaxed);
    std::uint64_t next;
    do {
        const DWORD now = (old & kTestClockSet) ? static_cast<DWORD>(old) : RealMilliseconds();
        next = kTestClockSet | static_cast<DWORD>(now + ms);
    } while (!gTestClock.compare_exchange_weak(old, next, std::memory_order_relaxed));
}

void UseRealClock() {
    gTestClock.store(0, std::memory_order_relaxed);
}

} // namespace testing
} // namespace win32
