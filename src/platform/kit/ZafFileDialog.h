#pragma once

// The desktop's dialog for choosing a file or a folder to open. Qt picks the dialog: the desktop's
// own (through its portal) where the platform offers one, else Qt's. The dialog is modal and runs
// Qt's nested loop, so no pass of the kit's loop runs until it closes.
//
// Tests answer it through SetDialogHook: the hook gets what is asked and the folder it starts in,
// fills the chosen path and says whether one was chosen, in place of a dialog.
//
// The save dialog asks where to save, with a list of kinds to save as (the filters), modal over
// its owner window; tests answer it through SetSaveDialogHook: the hook gets the caption, the
// suggested name and the filters, and says the name and the filter chosen. A dialog that is
// cancelled answers false and chooses nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZafWindow;
class ZafWindowObject;

enum class ZafFileChoice {
    File,   // an existing file, offered through filter
    Folder, // an existing folder
};

class ZafFileDialog {
public:
    using DialogHook = std::function<bool(ZafFileChoice what, const std::string& startFolder,
                                          std::string* chosen)>;

    // Asks for a file or folder above owner (may be null), starting in startFolder (empty: the
    // current folder); filter is Qt's filter text ("PGM pictures (*.pgm *.PGM)"), only for a file.
    // True with the chosen path in *chosen; false, *chosen untouched, when the dialog was
    // cancelled.
    static bool AskOpen(ZafWindow* owner, ZafFileChoice what, const char* caption,
                        const std::string& startFolder, const char* filter, std::string* chosen);
    static void SetDialogHook(DialogHook hook);
    // caption, the suggested name, the filters ("Samples (*.pgm)"), and out the chosen name and
    // the index of the filter chosen; false for a cancelled dialog.
    using SaveHook = std::function<bool(const std::string& caption, const std::string& suggested,
                                        const std::vector<std::string>& filters,
                                        std::string* chosen, int32_t* filter)>;

    // Asks for a name to save to; false (nothing chosen) when the person cancels.
    static bool AskSaveName(ZafWindowObject* owner, const std::string& caption,
                            const std::string& suggested, const std::vector<std::string>& filters,
                            std::string* chosen, int32_t* filter);
    // Replaces the dialog (tests); an empty hook brings the dialog back.
    static void SetSaveDialogHook(SaveHook hook);
};
