#pragma once

#include <cstddef>

// The heap blocks behind CUtilStr (and so behind every list and stream buffer) come from here. They
// are resized in place where the allocator can, which keeps a long string that grows by small
// appends from being copied at every step of its growth rule.
//
// UtilBlockResize never returns null: it throws std::bad_alloc and leaves the old block as it was,
// so a string that fails to grow keeps its content. A null block is a fresh allocation.
void* UtilBlockResize(void* block, std::size_t size);
void UtilBlockFree(void* block) noexcept;

// Tests replace the allocator to fail chosen allocations; the framework never calls this. A hook's
// resize returns null for a failure. Passing null hooks restores the C library's allocator.
struct UtilBlockHooks {
    void* (*resize)(void* block, std::size_t size);
    void (*release)(void* block);
};
UtilBlockHooks SetUtilBlockHooks(UtilBlockHooks hooks);
