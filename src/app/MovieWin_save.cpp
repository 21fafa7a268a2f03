// The movie window's save of a series: the frames of the in/out range (or of the whole series),
// each read from its own file and written as a numbered binary graymap, numbered and padded as
// the source frames are.

#include "app/MovieWin.h"
#include "app/PgmWriter.h"
#include "app/SeriesNaming.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafFileDialog.h"
#include "ui/BitmapPane.h"

#include <string>
#include <vector>

namespace {

// The prefix a chosen name stands for: the name without ".pgm" (any case), without the source's
// suffix when it ends with it, and without its trailing digits, so that "/out/shot0001.pgm" and
// "/out/shot" both give "/out/shot".
CUtilStr TargetPrefix(const std::string& chosen, const SeriesNumbering& source) {
    std::string name = chosen;
    if (HasPgmExtension(name.c_str()))
        name.resize(name.size() - 4);
    const std::string suffix = source.suffix.Length() > 0 ? source.suffix.GetCStr() : "";
    if (!suffix.empty() && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    name.resize(end);
    return name.c_str();
}

// "out####": the saved series as a pattern the viewer plays, a run of "#" as wide as the padding.
CUtilStr SavedPattern(const CUtilStr& prefix, const SeriesNumbering& source) {
    CUtilStr text = prefix;
    const int32_t width = source.width > 1 ? source.width : 1;
    for (int32_t d = 0; d < width; ++d)
        text.Append("#");
    text.Append(&source.suffix);
    return text;
}

// The present frames from in (the first without it) to out (the last without it), in order.
std::vector<int32_t> FramesToSave(const SeriesList& list, const PlayMode& mode) {
    const int32_t from = mode.in >= 0 ? mode.in : list.First();
    const int32_t to = mode.out >= 0 ? mode.out : list.Last();
    std::vector<int32_t> frames;
    for (int32_t k = 0; k < list.Count(); ++k) {
        const int32_t number = list.At(k);
        if (number >= from && number <= to)
            frames.push_back(number);
    }
    return frames;
}

// "cannot save out0007.pgm: why (6 frames saved before it)": the frame the save stopped at.
CUtilStr FailedText(const CUtilStr& target, const CUtilStr& why, int32_t written) {
    CUtilStr said("cannot save ");
    said.Append(&target);
    said.Append(": ");
    said.Append(&why);
    if (written > 0) {
        said.Append(" (");
        said.AppendNum(written);
        said.Append(written == 1 ? " frame saved before it)" : " frames saved before it)");
    }
    return said;
}

} // namespace

void MovieWin::SaveSeries() {
    // The frames are copied at once: the dialog runs the loop, and a play that follows its folder
    // may list the series again meanwhile.
    const SeriesNumbering numbering = mPlayer.Numbering();
    const std::vector<int32_t> frames = FramesToSave(mPlayer.List(), mPlayer.Mode());
    if (mPlayer.PlaysImages()) {
        // The images of one file have no files of their own to read one by one.
        mState.saved = "cannot save a file of several images as a series";
        mSavedOf = mPane->ShownBitmap();
        UpdateStatus();
        return;
    }
    if (frames.empty())
        return;
    // The source's own name for the first frame, as Ctrl+S offers the file on screen.
    std::string suggested = SavedFrameName(numbering.prefix, numbering, frames.front()).GetCStr();
    const std::size_t slash = suggested.rfind('/');
    if (slash != std::string::npos)
        suggested = suggested.substr(slash + 1);
    std::string chosen;
    int32_t filter = 0;
    if (!ZafFileDialog::AskSaveName(this, "Save the frames as a numbered series", suggested,
                                    {"Numbered frames, their own samples (*.pgm)"}, &chosen,
                                    &filter) ||
        chosen.empty())
        return;
    const CUtilStr prefix = TargetPrefix(chosen, numbering);
    CUtilStr said;
    int32_t written = 0;
    // A bitmap of its own: the picture on screen and the play's frames stay as they are.
    CBitmap frame;
    PgmWriter writer;
    for (const int32_t number : frames) {
        const CUtilStr source = UserPath(PgmPath(FrameName(numbering, number)).GetCStr());
        const CUtilStr target = SavedFrameName(prefix, numbering, number);
        FileSpec spec;
        spec.Set(source.GetCStr());
        CUtilStr why;
        if (!frame.ReadPGM(&spec))
            why = FailureText(source, frame.Failure());
        else if (!writer.Write(target.GetCStr(), frame))
            writer.ErrorText(&why);
        if (why.Length() > 0) {
            said = FailedText(target, why, written);
            break;
        }
        ++written;
    }
    if (said.Length() == 0) {
        said.Append("saved ");
        said.AppendNum(written);
        said.Append(written == 1 ? " frame as " : " frames as ");
        const CUtilStr pattern = SavedPattern(prefix, numbering);
        said.Append(&pattern);
    }
    mState.saved = said;
    mSavedOf = mPane->ShownBitmap();
    UpdateStatus();
}
