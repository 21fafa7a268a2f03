// The movie window's side of the player: the frames it is asked to show, what it reports, the
// timeline, and the player's keys.

#include "app/GoToDialog.h"
#include "app/MovieWin.h"
#include "app/PlayDelay.h"
#include "platform/kit/ZafTimeline.h"
#include "platform/win32/Clock.h"

bool MovieWin::ShowFrame(const FrameRequest& frame, PgmFailure* why) {
    // The images of one file are read here: their cursor is the player's.
    if (frame.images != nullptr) {
        *why = ReadAndShow(frame);
        return true;
    }
    return StartRead(frame.path, ReadFor::Player, why);
}

void MovieWin::AbandonFrame() {
    if (mReadFor != ReadFor::Player)
        return;
    mReader.Abandon();
    mReadFor = ReadFor::Nobody;
    mState.reading.Wipe();
}

void MovieWin::PlayStepped() {
    // A step that kept playing has put a frame on screen (or holds one for a missing number).
    if (mPlayer.State() != PlayState::Playing || mPlayer.ShownFrame() < 0) {
        TakeReport();
        return;
    }
    const uint32_t now = win32::timeGetTime();
    mRate.Shown(now);
    const bool first = mState.play != StatusState::Playing || mState.frame < 0;
    mState.play = StatusState::Playing;
    mState.frame = mPlayer.ShownFrame();
    mState.missing = mPlayer.MissingFrame();
    // The whole report (a few texts) only when the line is written, at most every statusPeriod
    // ms, or when the series as listed has changed under the timeline.
    const SeriesList& list = mPlayer.List();
    const bool listChanged = !mPlayer.PlaysImages() && (list.Count() != mTimelineCount ||
                                                        list.First() != mTimeline->First() ||
                                                        list.Last() != mTimeline->Last());
    if (!first && !listChanged && now - mStatusAt < statusPeriod) {
        mTimeline->SetCurrent(mState.frame);
        return;
    }
    const PlayReport report = mPlayer.Report();
    ReportToTimeline(report);
    mState.pattern = report.pattern;
    mState.first = report.first;
    mState.last = report.last;
    mState.skipped = report.skipped;
    // A ping-pong turns on its own: the line says which way it goes now.
    mState.reverse = report.mode.direction == PlayDirection::Reverse;
    mState.rateTenths = mRate.TenthsPerSecond(now);
    UpdateStatus();
}

void MovieWin::ReportToTimeline(const PlayReport& report) {
    // No series listed (-1 for both ends) is an empty range, not a series of the one frame -1.
    const int32_t first = report.first >= 0 ? report.first : 0;
    const int32_t last = report.first >= 0 ? report.last : -1;
    if (first != mTimeline->First() || last != mTimeline->Last() ||
        mPlayer.List().Count() != mTimelineCount) {
        mTimeline->SetRange(first, last);
        mTimelineCount = mPlayer.List().Count();
        std::vector<ZafFrameRange> gaps;
        if (!mPlayer.PlaysImages())
            for (const FrameGap& gap : mPlayer.List().Gaps())
                gaps.push_back({gap.first, gap.last});
        mTimeline->SetGaps(std::move(gaps));
    }
    mTimeline->SetInOut(report.mode.in, report.mode.out);
    if (report.shown >= 0)
        mTimeline->SetCurrent(report.shown);
}

void MovieWin::TakeReport() {
    const PlayReport report = mPlayer.Report();
    ReportToTimeline(report);
    mState.pattern = report.pattern;
    mState.loop = report.loop;
    mState.follow = report.follow;
    mState.first = report.first;
    mState.last = report.last;
    mState.missing = report.missing;
    mState.delay = report.delay;
    mState.skipped = report.skipped;
    mState.keepTime = report.keepTime;
    mState.reverse = report.mode.direction == PlayDirection::Reverse;
    mState.pingPong = mPlayer.PingPong();
    mState.in = report.mode.in;
    mState.out = report.mode.out;
    mState.endText = report.endText;
    // Each frame of a play says so itself (PlayStepped), at most every statusPeriod ms.
    if (report.state == PlayState::Playing && mState.play == StatusState::Playing) {
        UpdateStatus();
        return;
    }
    StatusState play = mState.play;
    switch (report.state) {
    case PlayState::Idle:
        break;
    case PlayState::Playing:
        play = StatusState::Playing;
        break;
    case PlayState::Paused:
        play = StatusState::Paused;
        break;
    case PlayState::Waiting:
        play = StatusState::Waiting;
        break;
    case PlayState::Stopped:
        play = StatusState::Stopped;
        break;
    case PlayState::Ended:
        play = report.shown < 0 ? StatusState::CannotStart : StatusState::Ended;
        break;
    case PlayState::Finished:
        play = StatusState::Finished;
        break;
    }
    mState.play = play;
    mState.frame = report.shown;
    mState.waitingFor = report.tried;
    mState.failure = report.why;
    mState.failedFile.Assign(report.triedFile);
    mRate.Reset(win32::timeGetTime());
    mState.rateTenths = -1;
    UpdateStatus();
}

void MovieWin::PlayFromFields(PlayFocus focus) {
    static CUtilStr delayText;
    delayText.Wipe();
    GetFieldText(idDelay, delayText);
    int32_t delay = 0;
    if (!ReadPlayDelay(delayText, &delay)) {
        // Nothing plays: a delay of some other length would be no answer to what was typed.
        mPlayer.Pause();
        mState.play = StatusState::BadDelay;
        mState.delayText.Assign(delayText);
        UpdateStatus();
        return;
    }
    static CUtilStr text;
    text.Wipe();
    GetFieldText(idSeries, text);
    mRate.Reset(win32::timeGetTime());
    mState.play = StatusState::Playing;
    mState.frame = -1;
    mState.rateTenths = -1;
    mPlayer.Start(this, text, delay);
    TakeReport();
    // A button takes the focus from the keyboard only: one pressed from the keyboard keeps it,
    // so that Tab goes on to Stop.
    if (focus == PlayFocus::Timeline && InnermostCurrent() != GetControl(cmdPlay))
        mTimeline->SetFocus(true);
}

void MovieWin::AskForFrame() {
    if (mGoTo != nullptr)
        return;
    const int32_t shown = mPlayer.ShownFrame();
    mGoTo = new GoToDialog(
        this, shown,
        [this](int32_t frame) {
            mPlayer.Seek(frame);
            TakeReport();
        },
        [this] { mGoTo = nullptr; });
}

namespace {

// The speed key of a command, if it is one.
bool SpeedKeyOf(int32_t code, SpeedKey* key) {
    switch (code) {
    case moviecmd::cmdSlower:
        *key = SpeedKey::Slower;
        return true;
    case moviecmd::cmdFaster:
        *key = SpeedKey::Faster;
        return true;
    case moviecmd::cmdHalf:
        *key = SpeedKey::Half;
        return true;
    case moviecmd::cmdDouble:
        *key = SpeedKey::Double;
        return true;
    case moviecmd::cmdTypedDelay:
        *key = SpeedKey::TypedDelay;
        return true;
    case moviecmd::cmdReverse:
        *key = SpeedKey::PlayReverse;
        return true;
    case moviecmd::cmdHalt:
        *key = SpeedKey::Pause;
        return true;
    case moviecmd::cmdForward:
        *key = SpeedKey::PlayForward;
        return true;
    default:
        return false;
    }
}

// The move of a command, if it is one.
bool MoveOf(int32_t code, FrameMove* move) {
    switch (code) {
    case moviecmd::cmdNext:
        *move = FrameMove::Next;
        return true;
    case moviecmd::cmdPrevious:
        *move = FrameMove::Previous;
        return true;
    case moviecmd::cmdFirst:
        *move = FrameMove::First;
        return true;
    case moviecmd::cmdLast:
        *move = FrameMove::Last;
        return true;
    case moviecmd::cmdTenForward:
        *move = FrameMove::TenForward;
        return true;
    case moviecmd::cmdTenBack:
        *move = FrameMove::TenBack;
        return true;
    default:
        return false;
    }
}

} // namespace

bool MovieWin::HandlePlayerCommand(int32_t code) {
    SpeedKey key{};
    if (SpeedKeyOf(code, &key)) {
        const int32_t before = mPlayer.DelayInUse();
        mPlayer.Speed(key);
        // The field shows the delay in use, so that what is typed next starts from it.
        if (mPlayer.DelayInUse() != before) {
            CUtilStr delay;
            delay.AppendNum(mPlayer.DelayInUse());
            SetFieldText(idDelay, delay.GetCStr());
        }
        return true;
    }
    FrameMove move{};
    if (MoveOf(code, &move)) {
        mPlayer.Move(move);
        return true;
    }
    const int32_t shown = mPlayer.ShownFrame();
    const PlayMode& mode = mPlayer.Mode();
    switch (code) {
    case cmdPause:
        mPlayer.PauseOrContinue();
        return true;
    case moviecmd::cmdSeek:
        mPlayer.Seek(mTimeline->RequestedFrame());
        return true;
    case moviecmd::cmdGoTo:
        AskForFrame();
        return true;
    case moviecmd::cmdInPoint:
        if (shown >= 0)
            mPlayer.SetInOut(shown, mode.out >= 0 && mode.out < shown ? -1 : mode.out);
        return true;
    case moviecmd::cmdOutPoint:
        if (shown >= 0)
            mPlayer.SetInOut(mode.in >= 0 && mode.in > shown ? -1 : mode.in, shown);
        return true;
    case moviecmd::cmdClearInOut:
        mPlayer.SetInOut(-1, -1);
        return true;
    case moviecmd::cmdPingPong:
        mPlayer.SetPingPong(!mPlayer.PingPong());
        return true;
    case moviecmd::cmdGaps:
        mPlayer.SetGapPolicy(mode.gaps == GapPolicy::Stop   ? GapPolicy::Skip
                             : mode.gaps == GapPolicy::Skip ? GapPolicy::Hold
                                                            : GapPolicy::Stop);
        return true;
    case moviecmd::cmdKeepTime:
        mPlayer.SetKeepTime(!mPlayer.KeepTime());
        return true;
    case cmdLoop:
        mPlayer.SetLoop(!mPlayer.Loop());
        return true;
    case cmdFollow:
        mPlayer.SetFollow(!mPlayer.Follow());
        return true;
    default:
        return false;
    }
}
