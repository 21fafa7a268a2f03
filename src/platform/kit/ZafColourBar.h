#pragma once

// The kit's colour bar: the 256 colours a picture's display indices are shown in, as a vertical
// strip (index 255 at the top, 0 at the bottom), with a label at each end and one in the middle,
// for any window that shows pictures through a colour table. The program gives it the colours and
// the labels (what the ends stand for, in raw units or physical ones); each setter repaints.
//
// To assistive technology it is an image named by SetAccessibleName ("Colour bar"), whose
// description says the labels from the bottom up.

#include "platform/kit/ZafWindowObject.h"

#include <cstdint>
#include <string>

class ZafColourBar : public ZafWindowObject {
public:
    static constexpr int32_t stripWidth = 14;

    ZafColourBar(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafColourBar() override;

    // 256 colours, 0x00RRGGBB; null is the gray ramp.
    void SetColours(const uint32_t* colours);
    uint32_t Colour(int32_t index) const { return mColours[index & 0xFF]; }
    void SetLabels(const std::string& bottom, const std::string& middle, const std::string& top);
    const std::string& Bottom() const { return mBottom; }
    const std::string& Middle() const { return mMiddle; }
    const std::string& Top() const { return mTop; }

private:
    uint32_t mColours[256] = {};
    std::string mBottom;
    std::string mMiddle;
    std::string mTop;
};
