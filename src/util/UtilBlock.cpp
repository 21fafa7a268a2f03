#include "util/UtilBlock.h"

#include <cstdlib>
#include <new>

namespace {

void* LibcResize(void* block, std::size_t size) {
    return std::realloc(block, size);
}
void LibcRelease(void* block) {
    std::free(block);
}

UtilBlockHooks gHooks{LibcResize, LibcRelease};

} // namespace

void* UtilBlockResize(void* block, std::size_t size) {
    // realloc of 0 bytes may free the block; nobody asks for that, but keep it a real allocation.
    void* result = gHooks.resize(block, size == 0 ? 1 : size);
    if (result == nullptr)
        throw std::bad_alloc();
    return result;
}

void UtilBlockFree(void* block) noexcept {
    if (block != nullptr)
        gHooks.release(block);
}

UtilBlockHooks SetUtilBlockHooks(UtilBlockHooks hooks) {
    UtilBlockHooks old = gHooks;
    gHooks.resize = hooks.resize != nullptr ? hooks.resize : LibcResize;
    gHooks.release = hooks.release != nullptr ? hooks.release : LibcRelease;
    return old;
}
