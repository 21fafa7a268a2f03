/*
 * Reads a delay in one pass over the text's characters. ParsePlayDelay does all the reading, and
 * the other two functions only reword its answer, as a yes or no or as a sentence for the user.
 */
#include "app/PlayDelay.h"

namespace {

constexpr int64_t kLongest = 2147483647;

} // namespace

PlayDelayRead ParsePlayDelay(const CUtilStr& text, int32_t* delay) {
    const char* p = text.GetCStr();
    const char* end = p + text.Length();
    if (p < end && *p == '+') {
        ++p;
    }
    // Catches a lone "+" as well as the empty text.
    if (p == end) {
        return PlayDelayRead::NotWhole;
    }
    int64_t value = 0;
    bool tooLong = false;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') {
            return PlayDelayRead::NotWhole;
        }
        // Past the limit the value stops growing, but the rest must still be digits: "9999999999x"
        // is no number at all, not a long one.
        if (!tooLong) {
            // value is at most 2147483647 before this step, so the result is at most 21474836479
            // and cannot overflow 64 bits.
            value = value * 10 + (*p - '0');
            tooLong = value > kLongest;
        }
    }
    if (tooLong) {
        return PlayDelayRead::TooLong;
    }
    *delay = static_cast<int32_t>(value);
    return PlayDelayRead::Good;
}

bool ReadPlayDelay(const CUtilStr& text, int32_t* delay) {
    return ParsePlayDelay(text, delay) == PlayDelayRead::Good;
}

CUtilStr PlayDelayReason(const CUtilStr& text) {
    int32_t delay = 0;
    const PlayDelayRead read = ParsePlayDelay(text, &delay);
    CUtilStr reason;
    if (read == PlayDelayRead::Good) {
        return reason;
    }
    reason.Append("delay: '");
    reason.Append(&text);
    reason.Append(read == PlayDelayRead::TooLong ? "' does not fit (at most 2147483647 ms)"
                                                 : "' is not a whole number of ms");
    return reason;
}
