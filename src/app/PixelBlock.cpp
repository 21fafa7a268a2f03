#include "app/PixelBlock.h"

#include "util/UtilBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t pageBytes = 4096;
// Below this a slow copy costs a few microseconds at most, not worth a page of slack.
constexpr uint32_t alignFrom = 16 * 1024;

} // namespace

void PixelBlock::PrepareForRead(uint32_t count) {
    mStrLen = 0;
    if (count < alignFrom)
        return;
    const bool aligned = reinterpret_cast<std::uintptr_t>(mBuf) % pageBytes == 0;
    if (mBuf != nullptr && aligned && count < mBufSize)
        return;
    // The block holds mBufSize + 2 bytes and the content must stay below mBufSize.
    const std::size_t bytes = (std::size_t{count} + 3 + pageBytes - 1) / pageBytes * pageBytes;
    if (bytes - 2 > UINT32_MAX)
        throw std::bad_alloc();
    // The old content is not kept, so the old block goes first: the two are never held together.
    Release();
    void* block = std::aligned_alloc(pageBytes, bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    // An aligned block is an ordinary one to the C library: it is freed and resized like any other,
    // so the string's own growth and release keep working on it.
    mBuf = static_cast<char*>(block);
    mBufSize = static_cast<uint32_t>(bytes - 2);
}

uint8_t* PixelBlock::PrepareForWrite(uint32_t count) {
    PrepareForRead(count);
    Assign(nullptr, count);
    return Bytes();
}

void PixelBlock::Release() {
    UtilBlockFree(mBuf);
    mBuf = nullptr;
    mBufSize = 0;
    mStrLen = 0;
}
