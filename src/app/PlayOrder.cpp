#include "app/PlayOrder.h"

#include <climits>

namespace {

struct Range {
    int32_t in;
    int32_t out;
};

// The range's present ends; false when no frame lies in it.
bool PresentRange(const SeriesList& list, const PlayMode& mode, Range* range) {
    const int32_t in =
        mode.in < 0 ? list.First() : (list.Contains(mode.in) ? mode.in : list.Next(mode.in));
    const int32_t out =
        mode.out < 0 ? list.Last() : (list.Contains(mode.out) ? mode.out : list.Previous(mode.out));
    if (in < 0 || out < 0 || in > out)
        return false;
    *range = {in, out};
    return true;
}

NextShow Show(ShowKind kind, int32_t number, PlayDirection direction) {
    return {kind, number, direction};
}

// The step from current inside the range, or End when the next number lies past its end.
NextShow StepWithin(const SeriesList& list, int32_t current, PlayDirection direction,
                    const Range& range, GapPolicy gaps) {
    const bool forward = direction == PlayDirection::Forward;
    if (forward ? current >= range.out : current <= range.in)
        return Show(ShowKind::End, -1, direction);
    const int32_t candidate = forward ? current + 1 : current - 1;
    if (list.Contains(candidate))
        return Show(ShowKind::Frame, candidate, direction);
    switch (gaps) {
    case GapPolicy::Stop:
        return Show(ShowKind::StopAtGap, candidate, direction);
    case GapPolicy::Skip:
        // The range ends on present frames, so the next present one lies inside it.
        return Show(ShowKind::Frame, forward ? list.Next(current) : list.Previous(current),
                    direction);
    case GapPolicy::Hold:
        return Show(ShowKind::Held, candidate, direction);
    }
    return Show(ShowKind::End, -1, direction);
}

PlayDirection Opposite(PlayDirection direction) {
    return direction == PlayDirection::Forward ? PlayDirection::Reverse : PlayDirection::Forward;
}

} // namespace

NextShow NextToShow(const SeriesList& list, int32_t current, const PlayMode& mode) {
    Range range{};
    if (!PresentRange(list, mode, &range))
        return Show(ShowKind::End, -1, mode.direction);
    const bool forward = mode.direction == PlayDirection::Forward;
    if (current < 0 || (forward && current < range.in))
        return Show(ShowKind::Frame, forward ? range.in : range.out, mode.direction);
    if (!forward && current > range.out)
        return Show(ShowKind::Frame, range.out, mode.direction);
    const NextShow step = StepWithin(list, current, mode.direction, range, mode.gaps);
    if (step.kind != ShowKind::End)
        return step;
    switch (mode.loop) {
    case PlayLoop::Once:
        return step;
    case PlayLoop::Loop:
        return Show(ShowKind::Frame, forward ? range.in : range.out, mode.direction);
    case PlayLoop::PingPong: {
        const PlayDirection back = Opposite(mode.direction);
        if (range.in == range.out)
            return Show(ShowKind::Frame, range.in, back);
        // From past the end (a frame shown before the range was narrowed) the turn starts at the
        // end.
        if (forward ? current > range.out : current < range.in)
            return Show(ShowKind::Frame, forward ? range.out : range.in, back);
        return StepWithin(list, current, back, range, mode.gaps);
    }
    }
    return step;
}

int32_t FramesToSkip(uint32_t due, uint32_t now, int32_t delay, int32_t* skippedTotal) {
    // A difference of readings, so the clock's wrap at 2^32 changes nothing; a reading before the
    // due time is not late at all.
    const auto late = static_cast<int32_t>(now - due);
    if (delay < 1 || late < delay)
        return 0;
    const int32_t skip = late / delay;
    if (skippedTotal != nullptr)
        *skippedTotal = *skippedTotal > INT32_MAX - skip ? INT32_MAX : *skippedTotal + skip;
    return skip;
}

NextShow NextAfterSkipping(const SeriesList& list, int32_t current, PlayMode mode, int32_t skip) {
    NextShow next = Show(ShowKind::End, -1, mode.direction);
    for (int32_t i = 0; i <= skip; ++i) {
        next = NextToShow(list, current, mode);
        if (next.kind == ShowKind::End || next.kind == ShowKind::StopAtGap)
            return next;
        current = next.number;
        mode.direction = next.direction;
    }
    return next;
}

CUtilStr PlayEndText(const SeriesNumbering& numbering, int32_t frames) {
    CUtilStr text("end of ");
    const CUtilStr name = SeriesShownName(numbering);
    text.Append(&name);
    text.Append(": ");
    text.AppendNum(frames);
    text.Append(frames == 1 ? " frame" : " frames");
    return text;
}
