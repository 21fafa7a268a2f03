#include "app/StatusFit.h"

#include <string_view>
#include <vector>

namespace {

constexpr const char* kEllipsis = "...";

CUtilStr Join(std::string_view a, std::string_view b, std::string_view c) {
    CUtilStr text;
    text.Append(a.data(), static_cast<uint32_t>(a.size()));
    text.Append(b.data(), static_cast<uint32_t>(b.size()));
    text.Append(c.data(), static_cast<uint32_t>(c.size()));
    return text;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The longest of the lengths (ascending, each the bytes kept by a cut at a character's start)
// for which fits holds, fits being false from some length on; 0 when none does. A binary search,
// since the status line is fitted at every frame of a narrow window.
template <typename Fits> uint32_t Longest(const std::vector<uint32_t>& lengths, Fits fits) {
    std::size_t low = 0; // lengths[low - 1] fits
    std::size_t high = lengths.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (fits(lengths[mid])) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low == 0 ? 0 : lengths[low - 1];
}

// The byte counts from 1 to most that keep whole UTF-8 characters of text: from its start (head)
// or from its end.
std::vector<uint32_t> CutLengths(std::string_view text, uint32_t most, bool head) {
    std::vector<uint32_t> lengths;
    const auto size = static_cast<uint32_t>(text.size());
    for (uint32_t n = 1; n <= most; ++n) {
        const char next = head ? (n < size ? text[n] : '\0') : text[size - n];
        if (!IsContinuation(next)) {
            lengths.push_back(n);
        }
    }
    return lengths;
}

// A part cut to room after prefix (what comes before it on the line); empty when not one of its
// characters fits.
CUtilStr CutPart(const CUtilStr& prefix, const StatusPart& part, int room,
                 const StatusMeasure& measure) {
    const std::string_view before(prefix.GetCStr(), prefix.Length());
    const std::string_view text(part.text.GetCStr(), part.text.Length());
    const auto size = static_cast<uint32_t>(text.size());
    const auto width = [&](const CUtilStr& t) { return measure(t) <= room; };
    if (part.cut == StatusCut::End) {
        const uint32_t keep = Longest(CutLengths(text, size - 1, true), [&](uint32_t n) {
            return width(Join(before, text.substr(0, n), kEllipsis));
        });
        return keep == 0 ? CUtilStr() : Join(before, text.substr(0, keep), kEllipsis);
    }
    // A path keeps its last component whole when it can, with as much of its start as fits.
    const std::size_t slash = text.rfind('/');
    const auto name = static_cast<uint32_t>(slash == std::string_view::npos ? size : size - slash);
    const std::string_view tailName = text.substr(size - name);
    if (name < size && width(Join(before, kEllipsis, tailName))) {
        const uint32_t keep = Longest(CutLengths(text, size - name, true), [&](uint32_t n) {
            CUtilStr head = Join(before, text.substr(0, n), kEllipsis);
            head.Append(tailName.data(), name);
            return width(head);
        });
        CUtilStr cut = Join(before, text.substr(0, keep), kEllipsis);
        cut.Append(tailName.data(), name);
        return cut;
    }
    // Less than the whole text: a whole text would be no cut.
    const uint32_t keep = Longest(CutLengths(text, size - 1, false), [&](uint32_t n) {
        return width(Join(before, kEllipsis, text.substr(size - n)));
    });
    return keep == 0 ? CUtilStr() : Join(before, kEllipsis, text.substr(size - keep));
}

} // namespace

CUtilStr FitStatusText(const StatusPart* parts, int32_t count, const char* separator, int width,
                       const StatusMeasure& measure) {
    CUtilStr line;
    for (int32_t i = 0; i < count; ++i) {
        const StatusPart& part = parts[i];
        if (part.text.Length() == 0) {
            continue;
        }
        CUtilStr prefix = line;
        if (prefix.Length() > 0) {
            prefix.Append(separator);
        }
        CUtilStr whole = prefix;
        whole.Append(&part.text);
        if (measure(whole) <= width) {
            line = whole;
            continue;
        }
        // The first part that does not fit whole is the last one shown, cut, if any of it fits.
        CUtilStr cut = CutPart(prefix, part, width, measure);
        if (cut.Length() > 0) {
            line = cut;
        }
        break;
    }
    return line;
}
