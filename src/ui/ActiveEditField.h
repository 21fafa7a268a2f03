#pragma once

// An edit field that tells its listeners once the user has stopped changing its text for a
// while: a timer thread that looks at the text at each step and, when the text has stayed the
// same for mReportDelay milliseconds since the last change it saw, sends mReportCode (null data)
// to its listeners, once per quiet period.
//
// Changes are seen at the thread's period, not per key stroke. Text set by the program makes no
// report and cancels a pending one. The report is made whether or not the field has the focus.
// Times are compared by their difference, so the clock's wrap at 2^32 changes nothing.
//
// The kit window owns the field; the scheduler never deletes it (it is kept when done).

#include "threads/TvThread.h"
#include "ui/EditField.h"
#include "ui/Messager.h"
#include "util/CUtilStr.h"

#include <cstdint>

class ActiveEditField : public TvThread, public EditField, public Messager {
public:
    static constexpr int32_t NoReport = 0x7FFFFFFF;

    // period: how often the text is looked at (ms); reportDelay: the quiet time (ms); reportCode:
    // what is sent; updateMenus: ask for a menu update after each report. Starts idle with the
    // field's initial (empty) text.
    ActiveEditField(int32_t left, int32_t top, int32_t width, int32_t period, int32_t reportDelay,
                    int32_t reportCode, bool updateMenus);
    ~ActiveEditField() override;

    using EditField::SetText;
    ZafError SetText(const char* text) override;
    void Step() override;

    bool ReportPending() const { return mReportDue != NoReport; }
    int32_t ReportDue() const { return mReportDue; }

private:
    CUtilStr mLastText;
    int32_t mReportDue = NoReport;
    int32_t mReportDelay;
    int32_t mReportCode;
    bool mUpdateMenus;
};
