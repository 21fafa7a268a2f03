/*
 * Counts the test binary's allocations and makes chosen ones fail, to show that an operation
 * leaves its object intact and leaks nothing when memory runs out. Global operator new and the
 * string block hook both ask ShouldFail first, and they share one allocation counter and one live
 * total. Sweep arms a fault, runs the operation, disarms and then checks, moving the fault one
 * allocation later until the operation succeeds.
 */
#include "AllocFaults.h"

#include "util/UtilBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace allocfaults {
namespace {

bool gArmed = false;
uint64_t gCount = 0;
uint64_t gNth = 0;
Mode gMode = Mode::Once;
uint64_t gFailures = 0;
int64_t gLive = 0;

bool ShouldFail() {
    if (!gArmed)
        return false;
    ++gCount;
    // With nth 2, Once fails the second allocation alone, while FromThenOn also fails those after
    // it, so a retry inside the operation fails too.
    bool fail = gMode == Mode::Once ? gCount == gNth : gCount >= gNth;
    if (fail)
        ++gFailures;
    return fail;
}

void* BlockResize(void* block, std::size_t size) {
    if (ShouldFail())
        return nullptr;
    void* result = std::realloc(block, size);
    // Only a null block starts a new allocation; resizing an existing one can fail by plan but
    // leaves the live total as it was.
    if (result != nullptr && block == nullptr)
        ++gLive;
    return result;
}

void BlockRelease(void* block) {
    --gLive;
    std::free(block);
}

struct InstallHooks {
    InstallHooks() { SetUtilBlockHooks({BlockResize, BlockRelease}); }
} gInstall;

} // namespace

void Arm(uint64_t nth, Mode mode) {
    gCount = 0;
    gNth = nth;
    gMode = mode;
    gFailures = 0;
    gArmed = true;
}

void Disarm() {
    gArmed = false;
}
uint64_t Failures() {
    return gFailures;
}
int64_t Live() {
    return gLive;
}

uint64_t Sweep(const std::function<void()>& setUp, const std::function<void()>& op,
               const std::function<void()>& check, int64_t releasedOnFailure) {
    uint64_t faulted = 0;
    for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
        for (uint64_t nth = 1;; ++nth) {
            setUp();
            int64_t liveBefore = Live();
            Arm(nth, mode);
            bool threw = false;
            try {
                op();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            // Disarmed before the checks, since they may allocate themselves and must not hit the
            // fault.
            Disarm();
            if (threw) {
                EXPECT_GE(Failures(), 1u) << "bad_alloc without a fault at " << nth;
                EXPECT_EQ(Live(), liveBefore - releasedOnFailure)
                    << "leak after a fault at allocation " << nth;
                check();
                ++faulted;
            } else {
                // Succeeded: either no fault fired (done) or one was absorbed, which must not be.
                EXPECT_EQ(Failures(), 0u) << "a fault at " << nth << " was swallowed";
                break;
            }
            if (nth > 10000) {
                ADD_FAILURE() << "operation never succeeded";
                break;
            }
        }
    }
    return faulted;
}

} // namespace allocfaults

// The test binary's global allocator, counted and failable.
void* operator new(std::size_t size) {
    if (allocfaults::ShouldFail())
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure, so a zero size asks for one
    // byte.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    ++allocfaults::gLive;
    return p;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* p) noexcept {
    if (p == nullptr)
        return;
    --allocfaults::gLive;
    std::free(p);
}

void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
