#pragma once

#include "app/SampleWindow.h"
#include "ui/Commands.h"
#include "ui/TvDialogWindow.h"
#include "util/CUtilStr.h"

#include <cstdint>

class MovieWin;

// The small dialog that types a window in raw units (Ctrl+E): Low and High, or Level and Width,
// filled with the window shown when it opens. Apply (the default button: Enter in a field) sets
// the window through the movie window and fills the four fields with what was set, fitted to the
// picture's range; the pair whose text was changed since then is the one taken (Level and Width
// when both pairs were). Words that are no whole number from 0 to 65535 set nothing and say so in
// the dialog's own line. Close (or Escape, or the close box) closes it. It is modeless and owned by
// the movie window, which closes it when it goes; one is open at a time (Open).
class WindowLevelDialog : public TvDialogWindow {
public:
    static constexpr uint32_t idLow = static_cast<uint32_t>(FourCC("WnLo"));
    static constexpr uint32_t idHigh = static_cast<uint32_t>(FourCC("WnHi"));
    static constexpr uint32_t idLevel = static_cast<uint32_t>(FourCC("WnLv"));
    static constexpr uint32_t idWidth = static_cast<uint32_t>(FourCC("WnWd"));
    static constexpr int32_t cmdApply = FourCC("WnAp");

    explicit WindowLevelDialog(MovieWin* movie);
    ~WindowLevelDialog() override;

    // The dialog open now, or null.
    static WindowLevelDialog* Open() { return sOpen; }
    // The four fields from the window the movie window shows.
    void Fill();
    bool HandleMessage(int32_t code, void* data) override;
    // What the last Apply said: empty, or why nothing was set.
    const char* Complaint() const;

private:
    void Apply();
    bool ReadField(uint32_t id, uint32_t* value);

    static WindowLevelDialog* sOpen;
    MovieWin* mMovie;
    // The texts as Fill wrote them, to tell which pair was typed in since.
    CUtilStr mFilled[4];
    ZafPrompt* mComplaint = nullptr;
};
