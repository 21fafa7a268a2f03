#include "platform/kit/ZafTimeline.h"

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafTimelinePeer.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdint>

namespace {

// Room at each end of the track for the focus frame and half a marker.
constexpr int32_t kTrackInset = 6;
// The focus frame above the track, and the ticks and the gap between them and their labels.
constexpr int32_t kTrackTop = 2;
constexpr int32_t kTickLength = 4;
// Below this the track has no room for labels beneath it and takes the whole height.
constexpr int32_t kLeastTrackHeight = 8;

ZafTimelinePeer* PeerOf(const ZafTimeline* timeline) {
    return static_cast<ZafTimelinePeer*>(timeline->Peer());
}

} // namespace

ZafTimeline::ZafTimeline(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, nullptr) {
    AdoptPeer(new ZafTimelinePeer(this));
    Peer()->hide();
    SetNoncurrent(false);
}

ZafTimeline::~ZafTimeline() {
    // The peer outlives this part of the object (the base deletes it) and must not read it.
    PeerOf(this)->Forget();
}

void ZafTimeline::SetNoncurrent(bool noncurrent) {
    ZafWindowObject::SetNoncurrent(noncurrent);
    // Tab and a click both reach it: the keys typed next are the window's either way.
    Peer()->setFocusPolicy(noncurrent ? Qt::NoFocus : Qt::StrongFocus);
}

void ZafTimeline::SetRange(int32_t first, int32_t last) {
    if (first == mFirst && last == mLast) {
        return;
    }
    mFirst = first;
    mLast = last;
    Redisplay();
}

void ZafTimeline::SetCurrent(int32_t frame) {
    if (frame == mCurrent) {
        return;
    }
    mCurrent = frame;
    Redisplay();
    PeerOf(this)->ValueChanged();
}

void ZafTimeline::SetInOut(int32_t in, int32_t out) {
    if (in == mIn && out == mOut) {
        return;
    }
    mIn = in;
    mOut = out;
    Redisplay();
}

void ZafTimeline::SetGaps(std::vector<ZafFrameRange> gaps) {
    std::erase_if(gaps, [](const ZafFrameRange& gap) { return gap.to < gap.from; });
    std::sort(gaps.begin(), gaps.end(),
              [](const ZafFrameRange& a, const ZafFrameRange& b) { return a.from < b.from; });
    // Joined runs leave every number next to a gap present, which the steps rely on.
    std::vector<ZafFrameRange> joined;
    for (const ZafFrameRange& gap : gaps) {
        if (!joined.empty() && int64_t{gap.from} <= int64_t{joined.back().to} + 1) {
            joined.back().to = std::max(joined.back().to, gap.to);
        } else {
            joined.push_back(gap);
        }
    }
    if (joined == mGaps) {
        return;
    }
    mGaps = std::move(joined);
    Redisplay();
}

const ZafFrameRange* ZafTimeline::GapOf(int32_t frame) const {
    // The last gap that starts at or before frame is the only one that can hold it.
    auto after = std::upper_bound(mGaps.begin(), mGaps.end(), frame,
                                  [](int32_t f, const ZafFrameRange& gap) { return f < gap.from; });
    if (after == mGaps.begin()) {
        return nullptr;
    }
    const ZafFrameRange& gap = *(after - 1);
    return frame <= gap.to ? &gap : nullptr;
}

bool ZafTimeline::Present(int32_t frame) const {
    return !Empty() && frame >= mFirst && frame <= mLast && GapOf(frame) == nullptr;
}

int32_t ZafTimeline::NearestPresent(int32_t frame) const {
    const ZafFrameRange* gap = GapOf(frame);
    if (gap == nullptr) {
        return frame;
    }
    const bool before = gap->from > mFirst;
    const bool after = gap->to < mLast;
    if (before && (!after || frame - (gap->from - 1) <= (gap->to + 1) - frame)) {
        return gap->from - 1;
    }
    return after ? gap->to + 1 : ZafFrameUnset;
}

bool ZafTimeline::RequestPending() const {
    return ZafEventManager::Instance()->Holds(mValue, this);
}

void ZafTimeline::RequestFrame(int32_t frame) {
    if (Empty() || Disabled() || mValue == 0) {
        return;
    }
    const int32_t present = NearestPresent(std::clamp(frame, mFirst, mLast));
    if (present == ZafFrameUnset) {
        return;
    }
    mRequested = present;
    if (!RequestPending()) {
        Queue(ZafEventStruct(mValue, this));
    }
}

void ZafTimeline::Step(int32_t steps) {
    if (Empty() || steps == 0) {
        return;
    }
    int32_t from = RequestPending() ? mRequested : mCurrent;
    if (from == ZafFrameUnset) {
        from = mFirst;
    }
    from = std::clamp(from, mFirst, mLast);
    const int32_t direction = steps > 0 ? 1 : -1;
    int32_t frame = from;
    for (int32_t left = steps > 0 ? steps : -steps; left > 0; --left) {
        int32_t next = frame + direction;
        if (const ZafFrameRange* gap = GapOf(next)) {
            next = direction > 0 ? gap->to + 1 : gap->from - 1;
        }
        if (next < mFirst || next > mLast) {
            break;
        }
        frame = next;
    }
    if (frame != from) {
        RequestFrame(frame);
    }
}

ZafRegionStruct ZafTimeline::TrackRegion() const {
    const ZafRegionStruct& region = Region();
    ZafRegionStruct track;
    track.left = kTrackInset;
    track.right = region.Width() - 1 - kTrackInset;
    track.top = kTrackTop;
    const int32_t labels = kTickLength + 1 + Peer()->fontMetrics().height();
    track.bottom = region.Height() - 1 - labels;
    if (track.Height() < kLeastTrackHeight) {
        track.bottom = region.Height() - 1 - kTrackTop;
    }
    return track;
}

int32_t ZafTimeline::FrameAt(int32_t x) const {
    const ZafRegionStruct track = TrackRegion();
    return FrameAtPixel(x, track.left, track.Width(), mFirst, mLast);
}

int32_t ZafTimeline::PixelOf(int32_t frame) const {
    const ZafRegionStruct track = TrackRegion();
    return PixelOfFrame(frame, track.left, track.Width(), mFirst, mLast);
}

int32_t ZafTimeline::FrameAtPixel(int32_t x, int32_t trackLeft, int32_t trackWidth, int32_t first,
                                  int32_t last) {
    if (last <= first || trackWidth <= 1) {
        return first;
    }
    // Rounded to the nearest mark: first's mark is the track's first pixel, last's its last.
    const int64_t frames = int64_t{last} - first;
    const int64_t pixels = int64_t{trackWidth} - 1;
    const int64_t offset = std::clamp<int64_t>(int64_t{x} - trackLeft, 0, pixels);
    return static_cast<int32_t>(first + (2 * offset * frames + pixels) / (2 * pixels));
}

int32_t ZafTimeline::PixelOfFrame(int32_t frame, int32_t trackLeft, int32_t trackWidth,
                                  int32_t first, int32_t last) {
    if (last < first || trackWidth <= 0) {
        return trackLeft;
    }
    const int64_t pixels = int64_t{trackWidth} - 1;
    if (last == first) {
        return static_cast<int32_t>(trackLeft + pixels / 2);
    }
    const int64_t frames = int64_t{last} - first;
    const int64_t index = int64_t{std::clamp(frame, first, last)} - first;
    return static_cast<int32_t>(trackLeft + (2 * index * pixels + frames) / (2 * frames));
}

int32_t ZafTimeline::TickStep(int32_t first, int32_t last, int32_t trackWidth, int32_t labelWidth) {
    if (last < first || trackWidth <= 0) {
        return 0;
    }
    const int64_t count = int64_t{last} - first + 1;
    const int64_t room = std::max(labelWidth, 1);
    // Ticks step apart lie about step * trackWidth / count pixels apart.
    for (int64_t power = 1;; power *= 10) {
        for (const int64_t mantissa : {1, 2, 5}) {
            const int64_t step = mantissa * power;
            if (step * trackWidth >= room * count || step >= count) {
                return static_cast<int32_t>(std::min<int64_t>(step, INT32_MAX));
            }
        }
    }
}
