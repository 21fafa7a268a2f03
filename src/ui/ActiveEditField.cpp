#include "ui/ActiveEditField.h"

ActiveEditField::ActiveEditField(int32_t left, int32_t top, int32_t width, int32_t period,
                                 int32_t reportDelay, int32_t reportCode, bool updateMenus)
    : TvThread(period, true), EditField(left, top, width), mReportDelay(reportDelay),
      mReportCode(reportCode), mUpdateMenus(updateMenus) {
    mLastText.Append(Text());
}

ActiveEditField::~ActiveEditField() = default;

ZafError ActiveEditField::SetText(const char* text) {
    const ZafError result = EditField::SetText(text);
    mLastText.Wipe();
    mLastText.Append(Text());
    mReportDue = NoReport;
    return result;
}

void ActiveEditField::Step() {
    const uint32_t now = mLastRun;
    const char* text = Text();
    if (mLastText.Compare(text, true) != 0) {
        auto due = static_cast<int32_t>(now + static_cast<uint32_t>(mReportDelay));
        // The marker for "no report" must not be taken for a due time.
        if (due == NoReport) {
            due = static_cast<int32_t>(static_cast<uint32_t>(NoReport) + 1u);
        }
        mReportDue = due;
        mLastText.Wipe();
        mLastText.Append(text);
    }
    if (mReportDue != NoReport &&
        static_cast<int32_t>(now - static_cast<uint32_t>(mReportDue)) >= 0) {
        mReportDue = NoReport;
        // A listener may close the window, and the field with it: then nothing more is touched.
        const Messager::Watch alive(this);
        Send(mReportCode, nullptr);
        if (!alive.Alive()) {
            return;
        }
        if (mUpdateMenus) {
            RequestMenuUpdate();
        }
    }
}
