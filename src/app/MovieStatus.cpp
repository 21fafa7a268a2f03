#include "app/MovieStatus.h"

namespace {

void AppendTenths(CUtilStr& out, int32_t tenths) {
    out.AppendNum(tenths / 10);
    out.Append(".");
    out.AppendNum(tenths % 10);
}

// "<what> - walk24.PGM, 320 x 240", or <what> alone with nothing on screen.
CUtilStr WithShown(CUtilStr what, const MovieStatus& status) {
    const CUtilStr shown = ShownText(status);
    if (shown.Length() > 0) {
        if (what.Length() > 0) {
            what.Append(" - ");
        }
        what.Append(&shown);
    }
    return what;
}

// Appends lead and why failedFile could not be read ("stopped: walk25.PGM not found").
void AppendFailure(CUtilStr& what, const char* lead, const MovieStatus& status) {
    what.Append(lead);
    const CUtilStr why = FailureText(status.failedFile, status.failure);
    what.Append(&why);
}

// "loop", "follow", "loop, follow"; empty with neither.
CUtilStr ModesText(const MovieStatus& status) {
    CUtilStr text;
    if (status.loop)
        text.Append("loop");
    if (status.loop && status.follow)
        text.Append(", ");
    if (status.follow)
        text.Append("follow");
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
        what.Append("frame ");
        what.AppendNum(status.frame);
        if (status.rateTenths >= 0) {
            what.Append(", ");
            AppendTenths(what, status.rateTenths);
            what.Append(" frames/s");
        }
        break;
    case StatusState::Paused:
        what.Append("paused at frame ");
        what.AppendNum(status.frame);
        if (status.failure != PgmFailure::None)
            AppendFailure(what, "; ", status);
        break;
    case StatusState::Waiting:
        if (status.frame >= 0) {
            what.Append("frame ");
            what.AppendNum(status.frame);
            what.Append(", ");
        }
        what.Append("waiting for frame ");
        what.AppendNum(status.waitingFor);
        break;
    default:
        break;
    }
    const CUtilStr modes = ModesText(status);
    if (modes.Length() > 0) {
        what.Append(" (");
        what.Append(&modes);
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
    if (status.zoomDen > 1) {
        text.Append(", at 1/");
        text.AppendNum(status.zoomDen);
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

CUtilStr StatusLineText(const MovieStatus& status) {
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
    case StatusState::CannotStart: {
        AppendFailure(what, "cannot play: ", status);
        break;
    }
    case StatusState::BadDelay:
        what.Append("cannot play: the delay ");
        what.Append(&status.delayText);
        what.Append(" does not fit (at most 2147483647 ms)");
        break;
    case StatusState::ShowFailed: {
        AppendFailure(what, "cannot show: ", status);
        break;
    }
    }
    CUtilStr text = WithShown(what, status);
    const auto append = [&text](const char* part) {
        if (text.Length() > 0)
            text.Append(" - ");
        text.Append(part);
    };
    if (status.shownFile.Length() > 0 &&
        (status.deep || status.contrast != ContrastMode::ScaleByMaximum)) {
        const CUtilStr contrast = ContrastLine(status);
        append(contrast.GetCStr());
    }
    if (status.mapName != nullptr && status.shownFile.Length() > 0) {
        CUtilStr map("map ");
        map.Append(status.mapName);
        append(map.GetCStr());
    }
    if (status.readout.Length() > 0)
        append(status.readout.GetCStr());
    if (status.saved.Length() > 0)
        append(status.saved.GetCStr());
    return text;
}
