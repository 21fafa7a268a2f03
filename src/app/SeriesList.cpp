#include "app/SeriesList.h"

#include "platform/win32/FindFiles.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace {

constexpr std::string_view kExtension = ".pgm";
// Every 32-bit number fits in ten digits.
constexpr std::size_t kMaxDigits = 10;

std::string_view View(const CUtilStr& text) {
    return {text.GetCStr(), text.Length()};
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Folded(x) == Folded(y);
           });
}

std::string FoldedText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Folded(c);
    return out;
}

// The digits as a number; false when they do not fit 32 bits.
bool ParseNumber(std::string_view digits, int32_t* number) {
    if (digits.empty() || digits.size() > kMaxDigits)
        return false;
    int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    if (value > INT32_MAX)
        return false;
    *number = static_cast<int32_t>(value);
    return true;
}

std::size_t LeafStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The folder a prefix lies in, as the file calls take it: "." for none, "/" for the root.
std::string FolderOf(std::string_view prefix) {
    const std::size_t slash = prefix.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return std::string(prefix.substr(0, slash == 0 ? 1 : slash));
}

struct Entry {
    std::string name;
    bool regular;
};

// Every entry of folder; false when it cannot be read (an empty folder is no failure).
bool ReadFolder(const std::string& folder, std::vector<Entry>* entries) {
    win32::WIN32_FIND_DATAA data;
    const std::string pattern = folder + "/*";
    win32::HANDLE search = win32::FindFirstFileA(pattern.c_str(), &data);
    if (search == win32::INVALID_HANDLE_VALUE)
        return win32::GetLastError() == win32::ERROR_FILE_NOT_FOUND;
    do {
        entries->push_back({data.cFileName, data.dwFileAttributes == win32::FILE_ATTRIBUTE_NORMAL});
    } while (win32::FindNextFileA(search, &data));
    win32::FindClose(search);
    return true;
}

// One spelling of a frame: the file calls open the exact spelling when there is one, else the
// first in byte order, and only a regular file opens.
struct Spelling {
    int32_t number;
    bool exact;
    const Entry* entry;
};

// The frames of numbering among entries, ascending.
std::vector<int32_t> FramesOf(const SeriesNumbering& numbering, const std::vector<Entry>& entries) {
    std::vector<Spelling> spellings;
    for (const Entry& entry : entries) {
        int32_t number = 0;
        if (SeriesList::NumberOf(numbering, entry.name.c_str(), &number))
            spellings.push_back({number, false, &entry});
    }
    // Every spelling is checked for exactness only once its number is known.
    for (Spelling& s : spellings) {
        CUtilStr exact = FrameName(numbering, s.number);
        exact.Append(".PGM");
        const std::string_view full = View(exact);
        s.exact = s.entry->name == full.substr(LeafStart(full));
    }
    std::sort(spellings.begin(), spellings.end(), [](const Spelling& a, const Spelling& b) {
        return std::tie(a.number, b.exact, a.entry->name) <
               std::tie(b.number, a.exact, b.entry->name);
    });
    std::vector<int32_t> numbers;
    numbers.reserve(spellings.size());
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        const bool firstOfNumber = i == 0 || spellings[i - 1].number != spellings[i].number;
        if (firstOfNumber && spellings[i].entry->regular)
            numbers.push_back(spellings[i].number);
    }
    return numbers;
}

// A numbered name of a folder: its prefix (as spelled), the width its digits say (0 for no
// leading zero) and how many digits it has.
struct Numbered {
    std::string_view prefix;
    int32_t width;
    int32_t digits;
    int32_t number;
};

bool ReadNumbered(std::string_view name, Numbered* out) {
    if (name.size() <= kExtension.size() || !SameFolded(name.substr(name.size() - 4), kExtension))
        return false;
    name.remove_suffix(kExtension.size());
    std::size_t begin = name.size();
    while (begin > 0 && IsDigit(name[begin - 1]))
        --begin;
    const std::string_view digits = name.substr(begin);
    int32_t number = 0;
    if (!ParseNumber(digits, &number))
        return false;
    const auto count = static_cast<int32_t>(digits.size());
    *out = {name.substr(0, begin), digits.size() > 1 && digits[0] == '0' ? count : 0, count,
            number};
    return true;
}

// A series of a folder: its prefix folded to lower case, and its width (0: unpadded).
using GroupKey = std::pair<std::string, int32_t>;

struct SeriesGroup {
    std::string spelling; // of the prefix, the first in byte order
    std::set<int32_t> numbers;
};

// Every numbered series among entries. A name with leading zeros says its width; one without them
// goes with the widest padded series of its prefix that its digits reach.
std::map<GroupKey, SeriesGroup> GroupSeries(const std::vector<Entry>& entries) {
    std::vector<Numbered> names;
    std::map<std::string, std::set<int32_t>> paddedWidths;
    for (const Entry& entry : entries) {
        Numbered n{};
        if (!entry.regular || !ReadNumbered(entry.name, &n))
            continue;
        names.push_back(n);
        if (n.width > 0)
            paddedWidths[FoldedText(n.prefix)].insert(n.width);
    }
    std::map<GroupKey, SeriesGroup> groups;
    for (const Numbered& n : names) {
        std::string key = FoldedText(n.prefix);
        int32_t width = n.width;
        const auto widths = paddedWidths.find(key);
        if (width == 0 && widths != paddedWidths.end()) {
            for (int32_t w : widths->second)
                if (w <= n.digits)
                    width = w; // ascending, so the last that fits is the widest
        }
        SeriesGroup& g = groups[{std::move(key), width}];
        if (g.numbers.empty() || n.prefix < g.spelling)
            g.spelling = std::string(n.prefix);
        g.numbers.insert(n.number);
    }
    return groups;
}

std::string ShownName(const GroupKey& key, const SeriesGroup& group) {
    return group.spelling +
           std::string(key.second > 1 ? static_cast<std::size_t>(key.second) : 0, '#');
}

// The series with the most frames; of equal ones the one whose name sorts first.
std::map<GroupKey, SeriesGroup>::const_iterator
Longest(const std::map<GroupKey, SeriesGroup>& groups) {
    auto best = groups.begin();
    for (auto it = std::next(groups.begin()); it != groups.end(); ++it) {
        const std::size_t frames = it->second.numbers.size();
        const std::size_t bestFrames = best->second.numbers.size();
        if (frames > bestFrames ||
            (frames == bestFrames &&
             ShownName(it->first, it->second) < ShownName(best->first, best->second)))
            best = it;
    }
    return best;
}
} // namespace

bool SeriesList::List(const SeriesNumbering& numbering) {
    std::vector<Entry> entries;
    if (!ReadFolder(FolderOf(View(numbering.prefix)), &entries))
        return false;
    mNumbers = FramesOf(numbering, entries);
    return true;
}

int32_t SeriesList::First() const {
    return mNumbers.empty() ? -1 : mNumbers.front();
}

int32_t SeriesList::Last() const {
    return mNumbers.empty() ? -1 : mNumbers.back();
}

bool SeriesList::Contains(int32_t number) const {
    return std::binary_search(mNumbers.begin(), mNumbers.end(), number);
}

int32_t SeriesList::Next(int32_t number) const {
    const auto it = std::upper_bound(mNumbers.begin(), mNumbers.end(), number);
    return it == mNumbers.end() ? -1 : *it;
}

int32_t SeriesList::Previous(int32_t number) const {
    const auto it = std::lower_bound(mNumbers.begin(), mNumbers.end(), number);
    return it == mNumbers.begin() ? -1 : *(it - 1);
}

std::vector<FrameGap> SeriesList::Gaps() const {
    std::vector<FrameGap> gaps;
    for (std::size_t i = 1; i < mNumbers.size(); ++i)
        if (mNumbers[i] - mNumbers[i - 1] > 1)
            gaps.push_back({mNumbers[i - 1] + 1, mNumbers[i] - 1});
    return gaps;
}

bool SeriesList::Add(int32_t number) {
    if (number < 0)
        return false;
    // Frames being written arrive in order, so the usual case is one comparison and an append.
    if (mNumbers.empty() || number > mNumbers.back()) {
        mNumbers.push_back(number);
        return true;
    }
    const auto it = std::lower_bound(mNumbers.begin(), mNumbers.end(), number);
    if (*it == number)
        return false;
    mNumbers.insert(it, number);
    return true;
}

int32_t SeriesList::IndexOf(int32_t number) const {
    const auto it = std::lower_bound(mNumbers.begin(), mNumbers.end(), number);
    if (it == mNumbers.end() || *it != number)
        return -1;
    return static_cast<int32_t>(it - mNumbers.begin());
}

int32_t SeriesList::At(int32_t index) const {
    if (index < 0 || index >= Count())
        return -1;
    return mNumbers[static_cast<std::size_t>(index)];
}

bool SeriesList::NumberOf(const SeriesNumbering& numbering, const char* leafName, int32_t* number) {
    const std::string_view prefixPath = View(numbering.prefix);
    const std::string_view prefix = prefixPath.substr(LeafStart(prefixPath));
    const std::string_view suffix = View(numbering.suffix);
    const std::string_view name(leafName);
    const std::size_t fixed = prefix.size() + suffix.size() + kExtension.size();
    if (name.size() <= fixed || !SameFolded(name.substr(0, prefix.size()), prefix))
        return false;
    const std::string_view tail = name.substr(name.size() - suffix.size() - kExtension.size());
    if (!SameFolded(tail.substr(0, suffix.size()), suffix) ||
        !SameFolded(tail.substr(suffix.size()), kExtension))
        return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - fixed);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return IsDigit(c); }))
        return false;
    // FrameName pads to the width and writes a longer number whole, so a name has exactly the
    // width's digits or more without a leading zero.
    const std::size_t width = numbering.width > 1 ? static_cast<std::size_t>(numbering.width) : 1;
    if (digits.size() < width || (digits.size() > width && digits[0] == '0'))
        return false;
    return ParseNumber(digits, number);
}

bool FindFolderSeries(const CUtilStr& folder, FolderSeries* out, SeriesList* frames) {
    std::vector<Entry> entries;
    std::string path(View(folder));
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        path = ".";
    if (!ReadFolder(path, &entries))
        return false;

    const std::map<GroupKey, SeriesGroup> groups = GroupSeries(entries);
    *out = FolderSeries{};
    if (groups.empty())
        return true;
    const auto best = Longest(groups);
    const int32_t bestWidth = best->first.second;
    SeriesNumbering& numbering = out->numbering;
    numbering.prefix.Assign(path.data(), static_cast<uint32_t>(path.size()));
    if (path.back() != '/')
        numbering.prefix.Append("/");
    numbering.prefix.Append(best->second.spelling.c_str());
    numbering.width = bestWidth;
    // The frames counted are the ones the series plays, spellings in other cases counted once.
    std::vector<int32_t> numbers = FramesOf(numbering, entries);
    numbering.first = numbers.empty() ? 0 : numbers.front();
    numbering.found = true;
    out->found = true;
    out->name = SeriesShownName(numbering);
    out->frames = static_cast<int32_t>(numbers.size());
    out->otherSeries = static_cast<int32_t>(groups.size()) - 1;
    if (frames != nullptr)
        frames->mNumbers = std::move(numbers);
    return true;
}

CUtilStr SeriesShownName(const SeriesNumbering& numbering) {
    const std::string_view prefix = View(numbering.prefix);
    const std::string_view leaf = prefix.substr(LeafStart(prefix));
    CUtilStr name;
    name.Assign(leaf.data(), static_cast<uint32_t>(leaf.size()));
    for (int32_t i = 0; i < numbering.width && numbering.width > 1; ++i)
        name.Append("#");
    name.Append(&numbering.suffix);
    return name;
}

CUtilStr FolderSeriesText(const FolderSeries& series, const CUtilStr& folder) {
    CUtilStr text;
    if (!series.found) {
        text.Append("no numbered series in ");
        text.Append(&folder);
        return text;
    }
    text.Append("playing ");
    text.Append(&series.name);
    text.Append(": ");
    text.AppendNum(series.frames);
    text.Append(series.frames == 1 ? " frame" : " frames");
    if (series.otherSeries > 0) {
        text.Append(" (");
        text.AppendNum(series.otherSeries);
        text.Append(" other series in the folder)");
    }
    return text;
}
