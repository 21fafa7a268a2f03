#include "app/FrameRate.h"

void FrameRate::Reset(uint32_t /*now*/) {
    mCount = 0;
    mNext = 0;
}

void FrameRate::Shown(uint32_t now) {
    mTimes[static_cast<std::size_t>(mNext)] = now;
    mNext = (mNext + 1) % maxFrames;
    if (mCount < maxFrames) {
        ++mCount;
    }
}

int32_t FrameRate::TenthsPerSecond(uint32_t now) const {
    if (mCount < 2) {
        return -1;
    }
    // Newest first, while within the last second.
    int32_t within = 0;
    uint32_t oldest = now;
    for (int32_t i = 1; i <= mCount; ++i) {
        const uint32_t t = mTimes[static_cast<std::size_t>((mNext - i + maxFrames) % maxFrames)];
        if (now - t >= 1000) {
            break;
        }
        ++within;
        oldest = t;
    }
    if (within < 2) {
        return within * 10;
    }
    // The rate of the intervals between them: a count of the frames in the window would read 26
    // for a steady 25 whenever a frame's jitter puts one more of them inside the second.
    const uint32_t newest = mTimes[static_cast<std::size_t>((mNext - 1 + maxFrames) % maxFrames)];
    const uint32_t span = newest - oldest;
    return span == 0 ? -1 : static_cast<int32_t>(int64_t{within - 1} * 10000 / span);
}
