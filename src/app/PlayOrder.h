#pragma once

// The order a play shows a series' frames in, as pure rules over its SeriesList: which number's
// time comes next, what a gap does, how the ends of the in/out range turn, how many frames a late
// player skips to keep time, and what the status line says at the end.
//
// Numbers are the numbers in the files' names. The range is the present frames from `in` to
// `out` (below 0: the list's first and last); an in or out that is missing is taken inward to
// the nearest present frame, so a range always starts and ends on a frame. current below 0 means
// nothing has been shown: the play starts at the range's start in its direction (in forward, out
// reverse), as it does from a current outside the range on the side it comes from.
//
// A step goes to the next number in the direction. When that number is missing the gap policy
// decides: Stop ends the play there (the default, as a play that meets a missing frame always
// did), Skip goes on to the next present number, Hold gives the missing number as held (the frame
// on screen stays for its time, and the next step goes on from the missing number). Past the end
// of the range Once ends the play, Loop starts the range again, PingPong turns: the frame at the
// turn is shown once, not twice, and a range of one frame shows it again. End and StopAtGap are
// results, not failures; following a series that is being written waits at End instead
// (PlayRules.h).

#include "app/SeriesList.h"
#include "app/SeriesNaming.h"
#include "util/CUtilStr.h"

#include <cstdint>

enum class PlayDirection : uint8_t { Forward, Reverse };
enum class PlayLoop : uint8_t { Once, Loop, PingPong };
enum class GapPolicy : uint8_t { Stop, Skip, Hold };

struct PlayMode {
    PlayDirection direction = PlayDirection::Forward;
    PlayLoop loop = PlayLoop::Once;
    GapPolicy gaps = GapPolicy::Stop;
    int32_t in = -1;
    int32_t out = -1;
};

enum class ShowKind : uint8_t {
    Frame,     // show number
    Held,      // number is missing: keep the frame on screen for its time
    End,       // past the end of the range; number -1
    StopAtGap, // number is the missing frame the play stops at
};

struct NextShow {
    ShowKind kind = ShowKind::End;
    int32_t number = -1;
    // The direction of play after this step: a ping-pong turn reverses it.
    PlayDirection direction = PlayDirection::Forward;
    bool operator==(const NextShow&) const = default;
};

// What comes after current.
NextShow NextToShow(const SeriesList& list, int32_t current, const PlayMode& mode);

// Keeping time: the frame due at `due` is shown at `now` (timeGetTime readings, compared by
// difference). When `now` has already reached the due time of later frames (due + delay, ...),
// those frames are skipped so the play holds the clock: the answer is how many, and *skippedTotal
// (when not null) counts them over the play. Nothing is skipped with a delay below 1 or a frame
// that is not late.
int32_t FramesToSkip(uint32_t due, uint32_t now, int32_t delay, int32_t* skippedTotal);

// The step after skipping: NextToShow taken skip + 1 times (held numbers count, as they have their
// time), stopping early at End or StopAtGap. The direction in mode is the one to start from.
NextShow NextAfterSkipping(const SeriesList& list, int32_t current, PlayMode mode, int32_t skip);

// The status line at the normal end of a play: "end of walk: 24 frames", the series named as the
// status line names series (SeriesShownName).
CUtilStr PlayEndText(const SeriesNumbering& numbering, int32_t frames);
