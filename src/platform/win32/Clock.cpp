#include "platform/win32/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <utility>

namespace win32 {
namespace {

// A test clock, when set, holds its reading in the low 32 bits and the flag in bit 32, so that one
// atomic word says both whether it is set and what it reads.
constexpr std::uint64_t kTestClockSet = std::uint64_t{1} << 32;
std::atomic<std::uint64_t> gTestClock{0};

// What SleepUntil was asked for on a test clock.
std::mutex gSleepsMutex;
std::vector<DWORD> gSleeps;

std::uint64_t MonotonicMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

DWORD RealMilliseconds() {
    return static_cast<DWORD>(MonotonicMilliseconds()); // the wrap at 2^32 is the contract
}

} // namespace

DWORD timeGetTime() {
    const std::uint64_t test = gTestClock.load(std::memory_order_relaxed);
    if (test & kTestClockSet) {
        return static_cast<DWORD>(test);
    }
    return RealMilliseconds();
}

bool SleepUntil(DWORD ms) {
    if (gTestClock.load(std::memory_order_relaxed) & kTestClockSet) {
        const std::lock_guard lock(gSleepsMutex);
        gSleeps.push_back(ms);
        return false;
    }
    const std::uint64_t now = MonotonicMilliseconds();
    // Come already (0, or a time behind, which the unsigned difference makes huge) or too far.
    const DWORD ahead = ms - static_cast<DWORD>(now);
    if (ahead == 0 || ahead > 2)
        return false;
    const std::uint64_t until = now + ahead;
    timespec at{};
    at.tv_sec = static_cast<time_t>(until / 1000u);
    at.tv_nsec = static_cast<long>(until % 1000u * 1000000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    return true;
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
    const std::lock_guard lock(gSleepsMutex);
    gSleeps.clear();
}

std::vector<DWORD> TakeSleepRequests() {
    const std::lock_guard lock(gSleepsMutex);
    return std::exchange(gSleeps, {});
}

} // namespace testing
} // namespace win32
