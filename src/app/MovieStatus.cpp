#include "app/MovieStatus.h"

#include "app/PlayDelay.h"
#include "app/PlaySpeed.h"

namespace {

// 249 gives "24.9". tenths must not be negative, or the remainder would put a minus sign after the
// point; PlayText checks this before calling.
void AppendTenths(CUtilStr& out, int32_t tenths) {
    out.AppendNum(tenths / 10);
    out.Append(".");
    out.AppendNum(tenths % 10);
}

// Appends lead and why failedFile could not be read ("stopped: walk25.PGM not found").
void AppendFailure(CUtilStr& what, const char* lead, const MovieStatus& status) {
    what.Append(lead);
    const CUtilStr why = FailureText(status.failedFile, status.failure);
    what.Append(&why);
}

// The play's modes, "reverse, ping-pong, in 5, out 20, keep time: 3 skipped, loop, follow";
// empty with none.
CUtilStr ModesText(const MovieStatus& status) {
    CUtilStr text;
    const auto add = [&text](const char* part) {
        if (text.Length() > 0)
            text.Append(", ");
        text.Append(part);
    };
    if (status.reverse)
        add("reverse");
    if (status.pingPong)
        add("ping-pong");
    if (status.in >= 0) {
        add("in ");
        text.AppendNum(status.in);
    }
    if (status.out >= 0) {
        add("out ");
        text.AppendNum(status.out);
    }
    if (status.keepTime) {
        add("keep time: ");
        text.AppendNum(status.skipped);
        text.Append(" skipped");
    }
    if (status.loop)
        add("loop");
    if (status.follow)
        add("follow");
    return text;
}

// "frame 9 of 24", or "frame 9" for a series that does not start at 1 (its range goes with the
// modes: RangeText) or is not listed.
void AppendFrame(CUtilStr& what, const MovieStatus& status, int32_t frame) {
    what.Append("frame ");
    what.AppendNum(frame);
    if (status.first == 1) {
        what.Append(" of ");
        what.AppendNum(status.last);
    }
}

// "0-23" for a series that does not start at 1; empty otherwise.
CUtilStr RangeText(const MovieStatus& status) {
    CUtilStr text;
    if (status.first < 0 || status.first == 1)
        return text;
    text.AppendNum(status.first);
    text.Append("-");
    text.AppendNum(status.last);
    return text;
}

// What a play does, with its pattern before it and its modes after it.
CUtilStr PlayText(const MovieStatus& status) {
    CUtilStr what(status.pattern);
    if (what.Length() > 0)
        what.Append(": ");
    switch (status.play) {
    case StatusState::Playing:
        if (status.frame < 0) {
            what.Append("playing");
            break;
        }
        if (status.missing >= 0) {
            what.Append("frame ");
            what.AppendNum(status.missing);
            what.Append(" missing, ");
        }
        AppendFrame(what, status, status.frame);
        if (status.rateTenths >= 0) {
            what.Append(", ");
            AppendTenths(what, status.rateTenths);
            what.Append(" frames/s");
        }
        break;
    case StatusState::Paused:
        what.Append("paused at ");
        AppendFrame(what, status, status.frame);
        if (status.failure != PgmFailure::None)
            AppendFailure(what, "; ", status);
        break;
    case StatusState::Waiting:
        if (status.frame >= 0) {
            AppendFrame(what, status, status.frame);
            what.Append(", ");
        }
        what.Append("waiting for frame ");
        what.AppendNum(status.waitingFor);
        break;
    default:
        break;
    }
    // One bracket after it: the range, the delay in use while playing, the modes.
    CUtilStr extra = status.frame >= 0 ? RangeText(status) : CUtilStr();
    const auto add = [&extra](const CUtilStr& part) {
        if (part.Length() == 0)
            return;
        if (extra.Length() > 0)
            extra.Append("; ");
        extra.Append(&part);
    };
    if (status.play == StatusState::Playing && status.delay >= 0)
        add(DelayText(status.delay));
    add(ModesText(status));
    if (extra.Length() > 0) {
        what.Append(" (");
        what.Append(&extra);
        what.Append(")");
    }
    return what;
}

// "contrast: darkest to brightest of each frame, window 1000-3000 of 65535": the mode and the
// raw range it spreads over the display, which stays said from frame to frame.
CUtilStr ContrastLine(const MovieStatus& status) {
    CUtilStr text;
    if (status.contrast == ContrastMode::Window) {
        text.Append(status.autoWindow ? "contrast: auto window " : "contrast: window ");
    } else {
        text.Append(ContrastText(status.contrast));
        text.Append(", window ");
    }
    text.AppendNum(static_cast<int32_t>(status.shownLow));
    text.Append("-");
    text.AppendNum(static_cast<int32_t>(status.shownHigh));
    text.Append(" of ");
    text.AppendNum(status.maximum);
    if (status.contrast == ContrastMode::Window && status.autoWindow)
        text.Append(", 0.35 % clipped at each end");
    return text;
}

} // namespace

CUtilStr ShownText(const MovieStatus& status) {
    CUtilStr text;
    if (status.shownFile.Length() == 0) {
        return text;
    }
    text.Append(&status.shownFile);
    text.Append(", ");
    text.AppendNum(status.width);
    text.Append(" x ");
    text.AppendNum(status.height);
    if (status.zoomNum < status.zoomDen) {
        // A fitted ratio (167/800) means nothing to a person; its percentage does.
        const int64_t percent =
            (int64_t{200} * status.zoomNum + status.zoomDen) / (int64_t{2} * status.zoomDen);
        text.Append(", at ");
        text.AppendNum(static_cast<int32_t>(percent < 1 ? 1 : percent));
        text.Append("%");
    } else if (status.zoomNum > 1) {
        text.Append(", at ");
        text.AppendNum(status.zoomNum);
        text.Append("x");
    }
    return text;
}

CUtilStr FailureText(const CUtilStr& file, PgmFailure failure) {
    // A file that is not there is "not found"; one that is there has something wrong inside it.
    CUtilStr text(file);
    const bool absent = failure == PgmFailure::NotFound || failure == PgmFailure::CannotOpen;
    text.Append(absent ? " " : ": ");
    text.Append(PgmFailureText(failure));
    return text;
}

namespace {

// What plays or why it stopped, with the modes.
CUtilStr WhatText(const MovieStatus& status) {
    CUtilStr what;
    switch (status.play) {
    case StatusState::Idle:
        what = ModesText(status);
        break;
    case StatusState::Playing:
    case StatusState::Paused:
    case StatusState::Waiting:
        what = PlayText(status);
        break;
    case StatusState::Stopped:
        what.Append("stopped");
        if (status.frame >= 0) {
            what.Append(" at frame ");
            what.AppendNum(status.frame);
        }
        // A step after the stop that found no frame.
        if (status.failure != PgmFailure::None)
            AppendFailure(what, "; ", status);
        break;
    case StatusState::Ended: {
        AppendFailure(what, "stopped: ", status);
        break;
    }
    case StatusState::Finished:
        if (status.missing >= 0) {
            what.Append("stopped: frame ");
            what.AppendNum(status.missing);
            what.Append(" missing");
        } else {
            what.Append(&status.endText);
        }
        break;
    case StatusState::CannotStart: {
        AppendFailure(what, "cannot play: ", status);
        break;
    }
    case StatusState::BadDelay: {
        what.Append("cannot play: ");
        const CUtilStr reason = PlayDelayReason(status.delayText);
        what.Append(&reason);
        break;
    }
    case StatusState::ShowFailed: {
        AppendFailure(what, "cannot show: ", status);
        break;
    }
    }
    if (status.reading.Length() > 0) {
        // What is being read comes first: it is what the window waits for.
        CUtilStr reading("reading ");
        reading.Append(&status.reading);
        if (what.Length() > 0)
            reading.Append(" - ");
        reading.Append(&what);
        what = reading;
    }
    return what;
}

} // namespace

void StatusLineParts(const MovieStatus& status, StatusPart (&parts)[statusPartCount]) {
    parts[0].text = WhatText(status);
    parts[0].cut = StatusCut::End;
    parts[1].text = status.note;
    parts[1].cut = StatusCut::End;
    // The contrast and the map of the picture on screen: of a deep picture always, of one byte a
    // sample once another than its bytes as they stand is chosen.
    parts[2].text.Wipe();
    if (status.shownFile.Length() > 0 &&
        (status.deep || status.contrast != ContrastMode::ScaleByMaximum))
        parts[2].text = ContrastLine(status);
    if (status.mapName != nullptr && status.shownFile.Length() > 0) {
        if (parts[2].text.Length() > 0)
            parts[2].text.Append(", ");
        parts[2].text.Append("map ");
        parts[2].text.Append(status.mapName);
    }
    parts[2].cut = StatusCut::End;
    parts[3].text = ShownText(status);
    parts[3].cut = StatusCut::Middle;
}

CUtilStr StatusLineText(const MovieStatus& status) {
    StatusPart parts[statusPartCount];
    StatusLineParts(status, parts);
    CUtilStr text;
    const auto append = [&text](const CUtilStr& part) {
        if (part.Length() == 0)
            return;
        if (text.Length() > 0)
            text.Append(" - ");
        text.Append(&part);
    };
    for (const StatusPart& part : parts)
        append(part.text);
    append(status.readout);
    append(status.saved);
    return text;
}
