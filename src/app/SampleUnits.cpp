#include "app/SampleUnits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// Past a run of digits from at; *count is how many there were.
const char* SkipDigits(const char* at, const char* to, int32_t* count) {
    const char* start = at;
    while (at < to && IsDigit(*at))
        ++at;
    *count = static_cast<int32_t>(at - start);
    return at;
}

// A decimal number filling the whole of [from, to): an optional leading minus, digits, an
// optional point followed by digits, and an optional exponent. from_chars alone would also take
// "inf", "nan" and hexadecimal forms that a typed option should not have, so the form is checked
// first. *decimals is the count of digits after the point (0 with an exponent, which says
// nothing the point's digits could).
bool ParseNumber(const char* from, const char* to, double* value, int32_t* decimals) {
    const char* at = from < to && *from == '-' ? from + 1 : from;
    int32_t whole = 0;
    at = SkipDigits(at, to, &whole);
    int32_t after = 0;
    if (at < to && *at == '.') {
        at = SkipDigits(at + 1, to, &after);
        if (after == 0)
            return false;
    }
    if (whole == 0)
        return false;
    if (at < to && (*at == 'e' || *at == 'E')) {
        ++at;
        if (at < to && (*at == '-' || *at == '+'))
            ++at;
        int32_t exponent = 0;
        at = SkipDigits(at, to, &exponent);
        if (exponent == 0)
            return false;
        after = 0;
    }
    if (at != to)
        return false;
    const std::from_chars_result result = std::from_chars(from, to, *value);
    if (result.ec != std::errc() || result.ptr != to || !std::isfinite(*value))
        return false;
    *decimals = after;
    return true;
}

// The decimals that show one step of scale: the least d with |scale| * 10^d at least 1 (a
// tolerance keeps 0.01 at two, which is 0.01000000000000000021 in a double).
int32_t StepDecimals(double scale) {
    double step = std::fabs(scale);
    int32_t d = 0;
    while (d < SampleUnits::maxDecimals && step < 1.0 - 1e-9) {
        step *= 10.0;
        ++d;
    }
    return d;
}

} // namespace

bool SampleUnits::Parse(const char* text) {
    if (text == nullptr)
        return false;
    const char* firstComma = std::strchr(text, ',');
    if (firstComma == nullptr)
        return false;
    const char* secondComma = std::strchr(firstComma + 1, ',');
    if (secondComma == nullptr)
        return false;
    const char* name = secondComma + 1;
    const std::size_t nameLength = std::strlen(name);
    if (nameLength == 0 || nameLength > maxName)
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u <= ' ' || u == 0x7F || u == ',')
            return false;
    }
    double scale = 0.0;
    double offset = 0.0;
    int32_t scaleDecimals = 0;
    int32_t offsetDecimals = 0;
    if (!ParseNumber(text, firstComma, &scale, &scaleDecimals) ||
        !ParseNumber(firstComma + 1, secondComma, &offset, &offsetDecimals) || scale == 0.0)
        return false;
    const int32_t step = StepDecimals(scale);
    mScale = scale;
    mOffset = offset;
    mDecimals = step > offsetDecimals ? step : offsetDecimals;
    mDecimals = mDecimals > maxDecimals ? maxDecimals : mDecimals;
    std::memcpy(mName, name, nameLength + 1);
    return true;
}

CUtilStr SampleUnits::ValueText(uint32_t sample) const {
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, Value(sample),
                                                      std::chars_format::fixed, mDecimals);
    const char* start = buffer;
    // A value that rounds to zero from below reads 0, not -0.
    if (buffer[0] == '-' &&
        std::strspn(buffer + 1, "0.") == static_cast<std::size_t>(result.ptr - buffer - 1))
        start = buffer + 1;
    CUtilStr out;
    out.Append(start, static_cast<uint32_t>(result.ptr - start));
    return out;
}

CUtilStr SampleUnits::Text(uint32_t sample) const {
    CUtilStr out = ValueText(sample);
    if (mName[0] != '\0') {
        out.Append(" ");
        out.Append(mName);
    }
    return out;
}
