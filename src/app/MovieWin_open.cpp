// The movie window's opening of what a person has: a name on the command line, files and folders
// dropped onto the window, the desktop's Open dialog, the names typed into Series Name and PGM
// Name that are files or folders, and the settings kept between runs.

#include "app/MovieWin.h"

#include "app/PlayDelay.h"
#include "app/SeriesList.h"
#include "app/SeriesNaming.h"
#include "app/WindowFit.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafDragDrop.h"
#include "platform/kit/ZafFileDialog.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafText.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "ui/TvDialogWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Turns one name into a playing series or a picture on screen. OpenPath asks the disk whether the
// name is a folder: OpenFolder then finds the series in it, writes the pattern into Series Name
// and starts play from the fields, while OpenFile goes through PGM Name and cmdShow, or reads
// directly. What went wrong or was found is left in mState.note, which shows at the next
// UpdateStatus. LoadSettings has to run before OpenStartName and SaveSettings, since mUseSettings,
// which it sets, decides whether size, delay and recent folders are restored or written.
constexpr const char* firstHint = "Type a series name and press Enter, or drop a folder";

// A missing path yields INVALID_FILE_ATTRIBUTES, which has every bit set, the directory bit too,
// so it is ruled out before that bit is tested.
bool IsFolder(const CUtilStr& name) {
    const CUtilStr path = UserPath(name.GetCStr());
    const win32::DWORD kind = win32::GetFileAttributesA(path.GetCStr());
    return kind != win32::INVALID_FILE_ATTRIBUTES && (kind & win32::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The name Series Name takes for a folder's series: its prefix with a '#' for each digit of the
// padding, a pattern the player reads back as the same numbering.
CUtilStr SeriesField(const SeriesNumbering& numbering) {
    // Prefix "shot" with width 4 gives "shot####" and then the suffix; width 0 or 1 counts as no
    // padding and adds no '#'.
    CUtilStr field(numbering.prefix);
    for (int32_t i = 0; numbering.width >= 2 && i < numbering.width; ++i)
        field.Append("#");
    field.Append(&numbering.suffix);
    return field;
}

// The keys of the window, from its one table, in a dialog of their own.
class KeysHelpDialog : public TvDialogWindow {
public:
    explicit KeysHelpDialog(TvWindowBase* owner) : TvDialogWindow(600, 420, "Keys", owner) {
        auto* text = new ZafText(8, 8, 584, 364);
        Add(text);
        const CUtilStr keys = KeysHelpText();
        text->SetText(keys.GetCStr());
        text->SetReadOnly(true);
        text->SetAccessibleName("Keys");
        AddButton(512, 384, 80, 28, "Close", cmdClose, 0, true);
    }
};

} // namespace

// Needs mStatusLine to exist already, as the readout is placed from its region.
void MovieWin::BuildOpenSupport() {
    // The readout goes beside the status line, at its right, once there is one.
    const ZafRegionStruct status = mStatusLine->Region();
    mReadoutLine = AddLabel(status.right, status.top, 1, nullptr, 0, 0, 0);
    mReadoutLine->SetOptions(ZafPromptAlignRight);
    mReadoutLine->SetAccessibleName("Sample under the pointer");
    mStatusLine->SetStatusBar();
    SetAcceptFileDrops(true);
}

// Folders are added behind what mRecent already holds, so this expects an empty list and a single
// call.
void MovieWin::LoadSettings() {
    mUseSettings = true;
    char delay[16] = {};
    if (win32::GetPrivateProfileStringA("play", "delay", "", delay, sizeof delay, profileFile) >
        0) {
        int32_t value = 0;
        // The value serves as a check alone: the field gets the text as it was stored, and text
        // that does not parse leaves the field as it is.
        if (ReadPlayDelay(CUtilStr(delay), &value))
            SetFieldText(idDelay, delay);
    }
    // Entries are read newest first, the order RememberFolder keeps. A missing or empty key is
    // skipped, so folder1 and folder3 alone become the first two entries.
    for (int32_t i = 0; i < recentCount; ++i) {
        char key[16] = {};
        std::snprintf(key, sizeof key, "folder%d", i + 1);
        char folder[4096] = {};
        if (win32::GetPrivateProfileStringA("recent", key, "", folder, sizeof folder, profileFile) >
            0)
            mRecent.emplace_back(folder);
    }
}

// A file wins over a series when both are given.
void MovieWin::OpenStartName(const StartOptions& options) {
    if (options.file.Length() > 0) {
        OpenFile(options.file);
    } else if (options.series.Length() > 0 && IsFolder(options.series)) {
        // A folder plays whether or not --play asked for it: it is what it was opened for.
        OpenFolder(options.series);
        // Leaves before the play option below, so cmdPlay is not sent on top of the play
        // OpenFolder has begun, nor after a folder that failed.
        return;
    } else if (options.series.Length() > 0) {
        SetFieldText(idSeries, options.series.GetCStr());
    } else {
        // The saved size is for a start without a name; a picture or folder that opens sizes the
        // window itself.
        if (mUseSettings)
            RestoreWindowSize();
        mState.note.Assign(CUtilStr(firstHint));
        UpdateStatus();
    }
    if (options.play)
        HandleMessage(cmdPlay, nullptr);
}

// A path that does not exist counts as a file, so OpenFile deals with it.
bool MovieWin::OpenPath(const CUtilStr& path) {
    return IsFolder(path) ? OpenFolder(path) : OpenFile(path);
}

// True means a series was found, not that it plays: if the delay field does not parse,
// PlayFromFields pauses the player instead.
bool MovieWin::OpenFolder(const CUtilStr& folder) {
    mState.note.Wipe();
    FolderSeries series;
    if (!FindFolderSeries(UserPath(folder.GetCStr()), &series, nullptr)) {
        mState.note.Append("cannot read the folder ");
        mState.note.Append(&folder);
        UpdateStatus();
        return false;
    }
    // A readable folder is remembered even when no series is found in it.
    RememberFolder(folder);
    if (!series.found) {
        mState.note = FolderSeriesText(series, folder);
        UpdateStatus();
        return false;
    }
    const SeriesNumbering& numbering = series.numbering;
    const CUtilStr field = SeriesField(numbering);
    // Comes before PlayFromFields, which takes the series name from this field and not from an
    // argument.
    SetFieldText(idSeries, field.GetCStr());
    PlayFromFields(PlayFocus::Timeline);
    mState.note = FolderSeriesText(series, folder);
    UpdateStatus();
    // The first frame comes with the player's first step; the window takes its size then.
    mSizeToNextPicture = true;
    return true;
}

bool MovieWin::OpenFile(const CUtilStr& file) {
    mState.note.Wipe();
    // Both conditions matter: a name without the extension that matches nothing on disk goes on to
    // PGM Name below, where the extension can still be added.
    if (!HasPgmExtension(file.GetCStr()) &&
        win32::GetFileAttributesA(UserPath(file.GetCStr()).GetCStr()) !=
            win32::INVALID_FILE_ATTRIBUTES) {
        // A file named otherwise (a graymap saved without the extension, or as .pnm) is read as
        // it stands; PGM Name, which would add ".PGM" to its name, is left alone.
        mContrast.held = {};
        PgmFailure why = PgmFailure::None;
        if (!StartRead(UserPath(file.GetCStr()), ReadFor::Show, &why))
            return true; // it goes on alone; its end shows it or warns
        if (why != PgmFailure::None) {
            ShowFailed(file, why);
            return false;
        }
        UpdateStatus();
        SizeWindowToPicture();
        return true;
    }
    SetFieldText(idFile, file.GetCStr());
    CUtilStr withoutExtension;
    CUtilStr series;
    // A file that belongs to no series leaves Series Name as it was.
    if (SeriesOfFile(file, &withoutExtension, &series))
        SetFieldText(idSeries, series.GetCStr());
    // The outcome comes back through mLastFailure, not through this call.
    HandleMessage(cmdShow, nullptr);
    if (mLastFailure != PgmFailure::None)
        return false;
    SizeWindowToPicture();
    return true;
}

// True means the name has been dealt with here; false lets the command go on with what the field
// now holds.
bool MovieWin::OpenFieldName(int32_t field) {
    CUtilStr text;
    GetFieldText(static_cast<uint32_t>(field), text);
    if (text.Length() == 0)
        return false;
    // OpenFolder's own result is dropped: a failure is already in the note, and false would send
    // the folder's name on as a series or picture name.
    if (IsFolder(text))
        return OpenFolder(text), true;
    if (field == idSeries && HasPgmExtension(text.GetCStr())) {
        // A frame's name plays its series, as on the command line.
        CUtilStr withoutExtension;
        CUtilStr series;
        if (SeriesOfFile(text, &withoutExtension, &series))
            SetFieldText(idSeries, series.GetCStr());
    }
    return false;
}

void MovieWin::AskAndOpen(bool folder) {
    std::string start;
    if (!mRecent.empty())
        start = mRecent.front().GetCStr();
    std::string chosen;
    if (!ZafFileDialog::AskOpen(this, folder ? ZafFileChoice::Folder : ZafFileChoice::File,
                                folder ? "Open a folder of frames" : "Open a picture", start,
                                "PGM pictures (*.pgm *.PGM);;All files (*)", &chosen))
        return;
    // OpenPath looks at the disk again, so the choice is opened for what it is, whichever dialog
    // was asked for.
    OpenPath(CUtilStr(chosen.c_str()));
}

// Moves the folder to the front without listing it twice: with A, B, C held, opening B gives B, A,
// C. The oldest entries beyond recentCount drop off.
void MovieWin::RememberFolder(const CUtilStr& folder) {
    const CUtilStr path = UserPath(folder.GetCStr());
    mRecent.erase(
        std::remove_if(mRecent.begin(), mRecent.end(),
                       [&path](const CUtilStr& f) { return f.Compare(&path, true) == 0; }),
        mRecent.end());
    mRecent.insert(mRecent.begin(), path);
    if (mRecent.size() > static_cast<std::size_t>(recentCount))
        mRecent.resize(static_cast<std::size_t>(recentCount));
}

void MovieWin::SaveSettings() {
    if (!mUseSettings)
        return;
    // In full screen the region is the screen's, not a size to come back to, so the size saved
    // earlier stays.
    if (!mFullScreen) {
        char number[16] = {};
        std::snprintf(number, sizeof number, "%d", Region().Width());
        win32::WritePrivateProfileStringA("window", "width", number, profileFile);
        std::snprintf(number, sizeof number, "%d", Region().Height());
        win32::WritePrivateProfileStringA("window", "height", number, profileFile);
    }
    CUtilStr delay;
    GetFieldText(idDelay, delay);
    int32_t value = 0;
    // A delay that does not parse is not written, which keeps the last good one.
    if (ReadPlayDelay(delay, &value))
        win32::WritePrivateProfileStringA("play", "delay", delay.GetCStr(), profileFile);
    for (int32_t i = 0; i < recentCount; ++i) {
        char key[16] = {};
        std::snprintf(key, sizeof key, "folder%d", i + 1);
        const auto at = static_cast<std::size_t>(i);
        // A null value deletes the key. With two folders held, folder3 and later keys are removed,
        // so old entries do not return at the next start.
        win32::WritePrivateProfileStringA(
            "recent", key, at < mRecent.size() ? mRecent[at].GetCStr() : nullptr, profileFile);
    }
}

void MovieWin::RestoreWindowSize() {
    const auto width =
        static_cast<int32_t>(win32::GetPrivateProfileIntA("window", "width", 0, profileFile));
    const auto height =
        static_cast<int32_t>(win32::GetPrivateProfileIntA("window", "height", 0, profileFile));
    // A missing key reads as 0; a size under either minimum leaves the window as it is.
    if (width < minWidth || height < minHeight)
        return;
    WindowLayout layout;
    layout.minWidth = minWidth;
    layout.minHeight = minHeight;
    FrameExtents(&layout.frameWidth, &layout.frameHeight);
    const ZafRegionStruct screen = AvailableArea();
    const WindowArea area{screen.left, screen.top, screen.Width(), screen.Height()};
    WindowSize size{std::min(width, area.width), std::min(height, area.height)};
    // Without a known screen area the minimum above would give a width of zero or less, so the
    // saved size is taken uncut.
    if (area.width <= 0)
        size = WindowSize{width, height};
    const WindowArea placed = PlaceWindow(size, Region().left, Region().top, layout, area);
    // Right and bottom are inclusive, hence the -1: left 100 and width 800 end at 899.
    Resize(ZafRegionStruct{placed.left, placed.top, placed.left + size.width - 1,
                           placed.top + size.height - 1});
}

void MovieWin::ShowKeysHelp() {
    auto* help = new KeysHelpDialog(this);
    help->OpenWindow();
}

// True tells the caller the command is finished. Play and Show can return false after preparing
// their field, so that the usual handling follows.
bool MovieWin::HandleOpenCommand(int32_t code) {
    switch (code) {
    case moviecmd::cmdOpenFile:
        AskAndOpen(false);
        return true;
    case moviecmd::cmdOpenFolder:
        AskAndOpen(true);
        return true;
    case moviecmd::cmdKeysHelp:
        ShowKeysHelp();
        return true;
    case moviecmd::cmdFullScreen:
        SetFullScreenView(!mFullScreen);
        return true;
    case moviecmd::cmdEscape:
        // Escape first leaves full screen; it takes a second press to stop the play.
        if (mFullScreen)
            SetFullScreenView(false);
        else
            HandleMessage(cmdStop, nullptr);
        return true;
    case moviecmd::cmdPanLeft:
        PanBy(-panStep, 0);
        return true;
    case moviecmd::cmdPanRight:
        PanBy(panStep, 0);
        return true;
    case moviecmd::cmdPanUp:
        PanBy(0, -panStep);
        return true;
    case moviecmd::cmdPanDown:
        PanBy(0, panStep);
        return true;
    case cmdPlay:
        // Wiped before opening, since OpenFolder may write a new note that has to stay.
        mState.note.Wipe();
        return OpenFieldName(idSeries);
    case cmdShow:
        mState.note.Wipe();
        return OpenFieldName(idFile);
    default:
        return false;
    }
}
