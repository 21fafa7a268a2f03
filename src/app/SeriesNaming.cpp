/*
 * Splits a typed series name or file name into the parts of a numbered series (prefix, padding
 * width, suffix, first frame) and writes those parts back as names. FindNumbering goes by an
 * explicit pattern if ParseFramePattern reads one, else it tries padding widths in turn. Each
 * trial name comes from FrameName and goes to the caller's probe, so a change to FrameName's
 * spelling also changes which series are found. Nothing is kept between calls.
 */
#include "app/SeriesNaming.h"

#include <string_view>

namespace {

// The view borrows the string's text, so it must not outlive the string or a change to it.
std::string_view View(const CUtilStr& text) {
    return {text.GetCStr(), text.Length()};
}

CUtilStr Text(std::string_view text) {
    CUtilStr out;
    out.Assign(text.data(), static_cast<uint32_t>(text.size()));
    return out;
}

// Where the last path component starts.
std::size_t LeafStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

SeriesNumbering Numbering(std::string_view prefix, std::string_view suffix, int32_t width) {
    SeriesNumbering n;
    n.prefix = Text(prefix);
    n.suffix = Text(suffix);
    n.width = width;
    return n;
}

// The start of a numbering: frame 0 when it is there, else frame 1 when that is; false for
// neither.
bool FindStart(SeriesNumbering* n, const FrameProbe& exists) {
    for (int32_t first = 0; first <= 1; ++first) {
        if (exists(FrameName(*n, first))) {
            n->first = first;
            n->found = true;
            return true;
        }
    }
    return false;
}

// A name typed with the padding's zeros ("frame000" for frame0001.pgm ...) names the same first
// nine frames unpadded, and then frame00010 where the series has frame0010. When the series goes
// on that way, the zeros are taken as the padding; the frames before 10 are the same either way.
SeriesNumbering ZerosAsPadding(const SeriesNumbering& unpadded, const FrameProbe& exists) {
    const std::string_view name = View(unpadded.prefix);
    std::size_t begin = name.size();
    // Stopping at the leaf keeps zeros that end a folder's name out of the padding.
    while (begin > LeafStart(name) && name[begin - 1] == '0')
        --begin;
    const auto zeros = static_cast<int32_t>(name.size() - begin);
    if (zeros == 0 || zeros + 1 > maxLookedUpWidth)
        return unpadded;
    // The typed zeros plus the one digit of a low number make the width: "frame000" gives prefix
    // "frame" and width 4.
    SeriesNumbering padded = Numbering(name.substr(0, begin), {}, zeros + 1);
    padded.first = unpadded.first;
    padded.found = true;
    // 10 is the first number the two numberings spell differently; if both files exist, or
    // neither, the name stands as typed.
    if (exists(FrameName(padded, 10)) && !exists(FrameName(unpadded, 10)))
        return padded;
    return unpadded;
}

} // namespace

bool ParseFramePattern(const CUtilStr& name, SeriesNumbering* out) {
    const std::string_view text = View(name);
    const std::size_t leaf = LeafStart(text);
    // Starting at the leaf leaves a % in a folder's name alone, and one that begins no valid
    // pattern only moves the search to the next.
    for (std::size_t at = text.find('%', leaf); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        std::size_t i = at + 1;
        int32_t width = 0;
        if (i < text.size() && text[i] == '0') {
            ++i;
            std::size_t digits = 0;
            // The limit of three digits keeps width small; a fourth digit then fails the test for
            // 'd'.
            while (i < text.size() && IsDigit(text[i]) && digits < 3) {
                width = width * 10 + (text[i] - '0');
                ++i;
                ++digits;
            }
            if (digits == 0 || width < 1 || width > maxPatternWidth)
                continue;
        }
        if (i < text.size() && text[i] == 'd') {
            *out = Numbering(text.substr(0, at), text.substr(i + 1), width);
            return true;
        }
    }
    const std::size_t last = text.rfind('#');
    if (last == std::string_view::npos || last < leaf)
        return false;
    // Only the last run of # counts: "a#b##" gives prefix "a#b" and width 2.
    std::size_t begin = last;
    while (begin > leaf && text[begin - 1] == '#')
        --begin;
    const auto width = static_cast<int32_t>(last + 1 - begin);
    if (width > maxPatternWidth)
        return false;
    *out = Numbering(text.substr(0, begin), text.substr(last + 1), width);
    return true;
}

SeriesNumbering FindNumbering(const CUtilStr& seriesName, const FrameProbe& exists) {
    SeriesNumbering pattern;
    if (ParseFramePattern(seriesName, &pattern)) {
        // The pattern is returned even when neither start exists; found tells the caller which.
        FindStart(&pattern, exists);
        return pattern;
    }
    const std::string_view name = View(seriesName);
    // Width 1 is skipped because it writes the same names as 0. The first width with a frame 0 or
    // 1 wins, so walk1 is preferred to walk01.
    for (int32_t width = 0; width <= maxLookedUpWidth; width = width == 0 ? 2 : width + 1) {
        SeriesNumbering n = Numbering(name, {}, width);
        if (FindStart(&n, exists))
            return width == 0 ? ZerosAsPadding(n, exists) : n;
    }
    return Numbering(name, {}, 0);
}

// Pads to the width but never cuts: at width 4, 12 becomes 0012 and 10000 stays whole.
CUtilStr FrameName(const SeriesNumbering& numbering, int32_t number) {
    CUtilStr digits;
    digits.AppendNum(number);
    CUtilStr name(numbering.prefix);
    // A negative number is no frame of any series, but it is still written as a number.
    for (auto n = static_cast<int32_t>(digits.Length()); n < numbering.width; ++n)
        name.Append("0");
    name.Append(&digits);
    name.Append(&numbering.suffix);
    return name;
}

CUtilStr NumberingText(const SeriesNumbering& numbering) {
    const std::string_view prefix = View(numbering.prefix);
    CUtilStr text = Text(prefix.substr(LeafStart(prefix)));
    // Width 1 pads nothing, so it is shown as %d just like 0.
    if (numbering.width > 1) {
        text.Append("%0");
        text.AppendNum(numbering.width);
        text.Append("d");
    } else {
        text.Append("%d");
    }
    text.Append(&numbering.suffix);
    return text;
}

bool HasPgmExtension(const char* name) {
    const std::string_view text(name);
    if (text.size() < 4)
        return false;
    const std::string_view ext = text.substr(text.size() - 4);
    return ext[0] == '.' && (ext[1] == 'p' || ext[1] == 'P') && (ext[2] == 'g' || ext[2] == 'G') &&
           (ext[3] == 'm' || ext[3] == 'M');
}

// For "shots/walk0012.pgm" the outputs are "shots/walk0012" and "shots/walk". A name without final
// digits still fills withoutExtension, but empties series and returns false.
bool SeriesOfFile(const CUtilStr& fileName, CUtilStr* withoutExtension, CUtilStr* series) {
    std::string_view name = View(fileName);
    if (HasPgmExtension(fileName.GetCStr()))
        name.remove_suffix(4);
    withoutExtension->Assign(name.data(), static_cast<uint32_t>(name.size()));
    std::size_t end = name.size();
    const std::size_t leaf = LeafStart(name);
    while (end > leaf && IsDigit(name[end - 1]))
        --end;
    if (end == name.size()) {
        series->Wipe();
        return false;
    }
    series->Assign(name.data(), static_cast<uint32_t>(end));
    return true;
}

CUtilStr PgmPath(const CUtilStr& name) {
    CUtilStr path(name);
    // An extension already there keeps its case, so a full file name passes through unchanged.
    if (!HasPgmExtension(name.GetCStr()))
        path.Append(".PGM");
    return path;
}

CUtilStr FolderOf(const CUtilStr& name) {
    const std::string_view text = View(name);
    const std::size_t leaf = LeafStart(text);
    if (leaf == 0)
        return CUtilStr(".");
    // A leaf at 1 means the only slash is the root's, which has to stay; otherwise the slash
    // before the leaf is dropped.
    return leaf == 1 ? CUtilStr("/") : Text(text.substr(0, leaf - 1));
}
