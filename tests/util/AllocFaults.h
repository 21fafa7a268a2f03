#pragma once

#include <cstdint>
#include <functional>

// Fails chosen allocations of this test binary: every global operator new and every string block
// (through UtilBlock's hooks) counts as one allocation. A fault plan arms the Nth allocation from
// now on to fail, once or from then on, and counts live allocations so that a sweep can tell a
// leak.
namespace allocfaults {

enum class Mode { Once, FromThenOn };

void Arm(uint64_t nth, Mode mode);
void Disarm();
// How many allocations failed since the last Arm.
uint64_t Failures();
// Allocations made through the seam and not yet freed.
int64_t Live();

// Runs op under a fault at the 1st, 2nd, ... allocation, in both modes, until it succeeds without
// a fault firing. Before each try, setUp rebuilds the object; after each failed try, check must
// find it exactly as it was. Returns the number of faulted tries (so a caller can show the seam
// fired). releasedOnFailure is the number of allocations of setUp that a failing op hands back
// by design (a key object the operation took charge of).
uint64_t Sweep(const std::function<void()>& setUp, const std::function<void()>& op,
               const std::function<void()>& check, int64_t releasedOnFailure = 0);

} // namespace allocfaults
