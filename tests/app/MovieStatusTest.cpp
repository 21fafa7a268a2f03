/*
 * Pins the exact words that StatusLineText and FailureText give. Each case pairs a MovieStatus, or
 * a failure, with the whole text expected, so a change of wording has to be made here as well. The
 * statuses start from a picture on screen or from the defaults, and each sets only the fields its
 * case is about. In the full line the pattern comes first, then the play with its loop and follow
 * marks in brackets, and after a dash the picture on screen.
 */
#include "app/MovieStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Play, frame and zoom keep their defaults, which add nothing to the line: walk3 below reads as
// just its name and size.
MovieStatus Shown(const char* file, int32_t width, int32_t height) {
    MovieStatus s;
    s.shownFile.Assign(file);
    s.width = width;
    s.height = height;
    return s;
}

// The status is taken by value, so a shared one such as walk3 can be passed in and stays unchanged
// for other cases. The shown file is kept beside the failed one, since the line names both.
MovieStatus Failed(MovieStatus s, StatusState play, const char* file, PgmFailure failure) {
    s.play = play;
    s.failedFile.Assign(file);
    s.failure = failure;
    return s;
}

TEST(MovieStatusTest, SaysWhatIsShownWhatPlaysAndWhyAPlayEnded) {
    const MovieStatus walk3 = Shown("walk3.PGM", 320, 240);
    MovieStatus playing = Shown("walk12.PGM", 320, 240);
    playing.play = StatusState::Playing;
    playing.frame = 12;
    // The rate is in tenths: 249 is said as 24.9 frames/s.
    playing.rateTenths = 249;
    MovieStatus firstFrame = playing;
    firstFrame.frame = 1;
    // A rate of -1 means there is none to say yet, and the line stops after the frame number.
    firstFrame.rateTenths = -1;
    MovieStatus stopped = Shown("walk7.PGM", 320, 240);
    stopped.play = StatusState::Stopped;
    stopped.frame = 7;
    MovieStatus zoomed = walk3;
    // Only the numerator changes: 3 to 1 is said as 3x, while a ratio below 1 is said as a
    // percentage, so 1 to 4 gives 25%.
    zoomed.zoomNum = 3;
    MovieStatus halved = walk3;
    halved.zoomDen = 4;
    // A fitted ratio says its percentage, rounded, never 0%.
    MovieStatus fitted = walk3;
    // 167 / 800 is 20.875 %, which rounds to 21%.
    fitted.zoomNum = 167;
    fitted.zoomDen = 800;
    MovieStatus tiny = walk3;
    // 1 / 1000 is 0.1 %, which would round to 0, so the line says 1%.
    tiny.zoomDen = 1000;
    MovieStatus padded = playing;
    // The pattern is printed as it stands, with its %04d not filled in.
    padded.pattern.Assign("walk%04d");
    padded.loop = true;
    MovieStatus paused = Shown("walk0003.PGM", 320, 240);
    paused.play = StatusState::Paused;
    paused.frame = 3;
    paused.loop = true;
    paused.follow = true;
    // A failure does not have to end the play: here it stays paused at frame 24, and the missing
    // file follows after a semicolon.
    MovieStatus steppedPast = Failed(Shown("walk24.PGM", 320, 240), StatusState::Paused,
                                     "walk25.PGM", PgmFailure::NotFound);
    steppedPast.frame = 24;
    MovieStatus waiting = Shown("walk3.PGM", 320, 240);
    waiting.play = StatusState::Waiting;
    waiting.frame = 3;
    // The line gives both the frame on screen and the one awaited.
    waiting.waitingFor = 4;
    waiting.follow = true;
    MovieStatus notBegun;
    notBegun.play = StatusState::Waiting;
    // A frame of -1 means none has been shown, so only the awaited frame is said. Frame 0 is a
    // real number and must not be taken for none.
    notBegun.frame = -1;
    notBegun.waitingFor = 0;
    notBegun.pattern.Assign("cam%02d");
    notBegun.follow = true;
    MovieStatus starting;
    starting.play = StatusState::Playing;
    starting.frame = -1;
    MovieStatus loopOnly;
    // With no play to attach to, the mark stands alone without brackets.
    loopOnly.loop = true;
    MovieStatus badDelay;
    badDelay.play = StatusState::BadDelay;
    // The delay is kept as typed, because 99999999999 is beyond the 32-bit limit of 2147483647 and
    // the message has to quote it.
    badDelay.delayText.Assign("99999999999");
    const struct {
        MovieStatus status;
        const char* text;
    } cases[] = {
        {MovieStatus{}, ""},
        {walk3, "walk3.PGM, 320 x 240"},
        {zoomed, "walk3.PGM, 320 x 240, at 3x"},
        {halved, "walk3.PGM, 320 x 240, at 25%"},
        {fitted, "walk3.PGM, 320 x 240, at 21%"},
        {tiny, "walk3.PGM, 320 x 240, at 1%"},
        {playing, "frame 12, 24.9 frames/s - walk12.PGM, 320 x 240"},
        {firstFrame, "frame 1 - walk12.PGM, 320 x 240"},
        {stopped, "stopped at frame 7 - walk7.PGM, 320 x 240"},
        {padded, "walk%04d: frame 12, 24.9 frames/s (loop) - walk12.PGM, 320 x 240"},
        {paused, "paused at frame 3 (loop, follow) - walk0003.PGM, 320 x 240"},
        {steppedPast, "paused at frame 24; walk25.PGM not found - walk24.PGM, 320 x 240"},
        {waiting, "frame 3, waiting for frame 4 (follow) - walk3.PGM, 320 x 240"},
        {notBegun, "cam%02d: waiting for frame 0 (follow)"},
        {starting, "playing"},
        {loopOnly, "loop"},
        {Failed(Shown("walk24.PGM", 320, 240), StatusState::Ended, "walk25.PGM",
                PgmFailure::NotFound),
         "stopped: walk25.PGM not found - walk24.PGM, 320 x 240"},
        {Failed(Shown("walk2.PGM", 320, 240), StatusState::Ended, "walk3.PGM", PgmFailure::Short),
         "stopped: walk3.PGM: the file ends before its last row - walk2.PGM, 320 x 240"},
        {Failed(MovieStatus{}, StatusState::CannotStart, "walk1.PGM", PgmFailure::NotFound),
         "cannot play: walk1.PGM not found"},
        {Failed(walk3, StatusState::CannotStart, "run1.PGM", PgmFailure::TooDeep),
         "cannot play: run1.PGM: more than 16 bits a sample - walk3.PGM, 320 x 240"},
        {Failed(walk3, StatusState::ShowFailed, "x.PGM", PgmFailure::NotGraymap),
         "cannot show: x.PGM: not a graymap (P5 or P2) - walk3.PGM, 320 x 240"},
        {Failed(MovieStatus{}, StatusState::ShowFailed, "huge.PGM", PgmFailure::NoMemory),
         "cannot show: huge.PGM: not enough memory to show it"},
        {badDelay, "cannot play: delay: '99999999999' does not fit (at most 2147483647 ms)"},
    };
    for (const auto& c : cases) {
        CUtilStr text = StatusLineText(c.status);
        EXPECT_STREQ(text.GetCStr(), c.text);
    }
}

// The first two reasons read on from the file name, while the others follow a colon. The list is
// kept by hand, so a new PgmFailure value needs its own row here.
TEST(MovieStatusTest, FailureTextNamesTheFileAndTheReaderReasonForEachFailure) {
    const struct {
        PgmFailure failure;
        const char* text;
    } cases[] = {
        {PgmFailure::NotFound, "a.PGM not found"},
        {PgmFailure::CannotOpen, "a.PGM cannot be opened"},
        {PgmFailure::NotGraymap, "a.PGM: not a graymap (P5 or P2)"},
        {PgmFailure::ShortHeader, "a.PGM: the file ends inside its header"},
        {PgmFailure::BadHeader, "a.PGM: a header number is not a number that fits"},
        {PgmFailure::TooDeep, "a.PGM: more than 16 bits a sample"},
        {PgmFailure::TooLarge, "a.PGM: too large to show"},
        {PgmFailure::Short, "a.PGM: the file ends before its last row"},
        {PgmFailure::ReadFailed, "a.PGM: the file cannot be read"},
        {PgmFailure::NoMemory, "a.PGM: not enough memory to show it"},
    };
    for (const auto& c : cases) {
        CUtilStr text = FailureText(CUtilStr("a.PGM"), c.failure);
        EXPECT_STREQ(text.GetCStr(), c.text);
    }
}

} // namespace
