#pragma once

// The kit's save dialog: asks where to save, with a list of kinds to save as (the filters), over
// the toolkit's own file dialog, modal over its owner window.
//
// Tests answer it through SetSaveDialogHook: the hook gets the caption, the suggested name and the
// filters, and says the name and the filter chosen in place of a person; with no hook the dialog
// opens. A dialog that is cancelled answers false and chooses nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZafWindowObject;

class ZafFileDialog {
public:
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
