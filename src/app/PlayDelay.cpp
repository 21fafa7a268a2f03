#include "app/PlayDelay.h"

namespace {

constexpr int64_t kLimit = int64_t{1} << 31;

// The value of the last run of digits in [begin, end), or more than kLimit when it is too long
// for that; GetValue reads the same run.
int64_t LastRun(const char* begin, const char* end, int32_t* digits) {
    const char* p = end;
    while (p > begin && (p[-1] < '0' || p[-1] > '9')) {
        --p;
    }
    const char* runEnd = p;
    while (p > begin && p[-1] >= '0' && p[-1] <= '9') {
        --p;
    }
    int64_t value = 0;
    *digits = static_cast<int32_t>(runEnd - p);
    for (; p < runEnd; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLimit) {
            return kLimit + 1;
        }
    }
    return value;
}

} // namespace

bool ReadPlayDelay(const CUtilStr& text, int32_t* delay) {
    const char* begin = text.GetCStr();
    const char* end = begin + text.Length();
    // The sign and the split as GetValue finds them: a '-' before anything but blanks, the last
    // '.' of the text.
    const char* dot = nullptr;
    bool negative = false;
    bool blanksSoFar = true;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '-' && blanksSoFar) {
            negative = true;
        }
        if (*p != ' ') {
            blanksSoFar = false;
        }
        if (*p == '.') {
            dot = p;
        }
    }
    int32_t digits = 0;
    int64_t value = LastRun(begin, dot != nullptr ? dot : end, &digits);
    if (dot != nullptr) {
        int32_t fracDigits = 0;
        const int64_t frac = LastRun(dot + 1, end, &fracDigits);
        // Beyond nine digits the fraction itself has no value GetValue can give.
        if (fracDigits > 9) {
            return false;
        }
        int64_t place = 1;
        for (int32_t i = 0; i < fracDigits; ++i) {
            place *= 10;
        }
        value += (place / 2 + frac) / place;
    }
    if (value > (negative ? kLimit : kLimit - 1)) {
        return false;
    }
    *delay = text.GetValue(1);
    return true;
}
