/*
 * Keeps the typed delay unchanged and counts key presses as whole steps beside it. Press turns a
 * key into proposed counts, Take accepts them only if the resulting delay respects the bounds, and
 * Delay and Factor work out their results from the counts on demand. DelayText is separate and
 * words a delay with its frame rate.
 */
#include "app/PlaySpeed.h"

#include <cmath>

void PlaySpeed::SetTypedDelay(int32_t typedDelay) {
    *this = PlaySpeed(typedDelay);
}

// A typed 100 with tenths 1 and halvings -1 gives 100 * 1.1 / 2 = 55.
double PlaySpeed::DelayFor(int32_t tenths, int32_t halvings) const {
    // Computed afresh from the whole steps each time, so no rounding builds up between presses.
    return std::ldexp(static_cast<double>(mTyped) * std::pow(1.1, tenths), halvings);
}

double PlaySpeed::Factor() const {
    return std::ldexp(std::pow(1.1, mTenths), mHalvings - mShuttle);
}

int32_t PlaySpeed::Delay() const {
    // A typed delay below minDelay is used as it stands, and Take refuses steps on it.
    if (mTyped < minDelay)
        return mTyped;
    return static_cast<int32_t>(std::lround(DelayFor(mTenths, mHalvings - mShuttle)));
}

bool PlaySpeed::Take(int32_t tenths, int32_t halvings, int32_t shuttle) {
    if (mTyped < minDelay)
        return false;
    // Both delays are compared unrounded, so a small step that rounds to the same millisecond
    // still counts as movement.
    const double now = DelayFor(mTenths, mHalvings - mShuttle);
    const double next = DelayFor(tenths, halvings - shuttle);
    // A typed delay beyond a bound may still be moved towards it.
    if ((next < minDelay && next < now) || (next > maxDelay && next > now))
        return false;
    mTenths = tenths;
    mHalvings = halvings;
    mShuttle = shuttle;
    return true;
}

bool PlaySpeed::Press(SpeedKey key) {
    switch (key) {
    case SpeedKey::Slower:
        return Take(mTenths + 1, mHalvings, mShuttle);
    case SpeedKey::Faster:
        return Take(mTenths - 1, mHalvings, mShuttle);
    case SpeedKey::Half:
        return Take(mTenths, mHalvings + 1, mShuttle);
    case SpeedKey::Double:
        return Take(mTenths, mHalvings - 1, mShuttle);
    case SpeedKey::TypedDelay: {
        const bool changed = mTenths != 0 || mHalvings != 0 || mShuttle != 0;
        mTenths = mHalvings = mShuttle = 0;
        return changed;
    }
    case SpeedKey::Pause: {
        const bool changed = mMotion != PlayMotion::Paused || mShuttle != 0;
        mMotion = PlayMotion::Paused;
        mShuttle = 0;
        return changed;
    }
    case SpeedKey::PlayReverse:
    case SpeedKey::PlayForward: {
        const PlayMotion motion =
            key == SpeedKey::PlayForward ? PlayMotion::Forward : PlayMotion::Reverse;
        // Repeating the direction in play halves the delay each time, 100 to 50 to 25; changing
        // direction drops those halvings.
        if (mMotion == motion)
            return Take(mTenths, mHalvings, mShuttle + 1);
        mMotion = motion;
        mShuttle = 0;
        return true;
    }
    }
    return false;
}

CUtilStr DelayText(int32_t delay) {
    CUtilStr text;
    if (delay < 1) {
        text.Append("0 ms, as fast as frames come");
        return text;
    }
    text.AppendNum(delay);
    text.Append(" ms, ");
    // Three figures: whole frames a second up to 10 ms, then one more place for each tenfold.
    int32_t places = 0;
    // A delay of 30 gets one place: the rate comes to 333 tenths, shown as 33.3.
    for (int64_t bound = 10; delay > bound && places < 4; bound *= 10)
        ++places;
    int64_t scale = 1;
    for (int32_t i = 0; i < places; ++i)
        scale *= 10;
    // Rounded to the nearest in units of 1/scale frames a second.
    const int64_t rate = (1000 * scale * 2 + delay) / (2 * static_cast<int64_t>(delay));
    int64_t whole = rate / scale;
    int64_t fraction = rate % scale;
    text.AppendNum(static_cast<int32_t>(whole));
    // Drops trailing zeros, so 40 ms reads "25 fps" and not "25.0 fps".
    while (places > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    if (places > 0) {
        text.Append(".");
        CUtilStr digits;
        digits.AppendNum(static_cast<int32_t>(fraction));
        // Restores zeros lost from the front of the fraction: 960 ms gives 104 hundredths,
        // fraction 4, written as "1.04".
        for (auto n = static_cast<int32_t>(digits.Length()); n < places; ++n)
            text.Append("0");
        text.Append(&digits);
    }
    text.Append(" fps");
    return text;
}
