#include "app/CommandLine.h"

#include "app/SeriesNaming.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The whole text as a signed 32-bit decimal; false for anything else, a number that does not fit
// included.
bool ParseDelay(std::string_view text, int32_t* value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // from_chars takes no "+", which a user may well write.
    if (*begin == '+' && text.size() > 1 && begin[1] != '-')
        ++begin;
    int32_t parsed = 0;
    const auto [stop, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || stop != end)
        return false;
    *value = parsed;
    return true;
}

void Say(CUtilStr* error, const char* what, std::string_view arg) {
    error->Wipe();
    error->Append(what);
    error->Append(" '");
    error->Append(arg.data(), static_cast<uint32_t>(arg.size()));
    error->Append("'");
}

} // namespace

bool ParseStartOptions(int count, const char* const* args, StartOptions* options, CUtilStr* error) {
    StartOptions parsed;
    const char* name = nullptr;
    bool optionsEnded = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view arg(args[i]);
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (name != nullptr) {
                Say(error, "unexpected argument", arg);
                return false;
            }
            name = args[i];
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--loop") {
            parsed.loop = true;
        } else if (arg == "--follow") {
            parsed.follow = true;
        } else if (arg == "--play") {
            parsed.play = true;
        } else if (arg == "--delay" || arg.starts_with("--delay=")) {
            std::string_view value;
            if (arg == "--delay") {
                if (i + 1 >= count) {
                    error->Assign(CUtilStr("--delay needs a number of milliseconds"));
                    return false;
                }
                value = args[++i];
            } else {
                value = arg.substr(8);
            }
            if (!ParseDelay(value, &parsed.delay)) {
                Say(error, "--delay takes a whole number of milliseconds that fits in 32 bits, not",
                    value);
                return false;
            }
            parsed.hasDelay = true;
        } else {
            Say(error, "unknown option", arg);
            return false;
        }
    }
    if (name != nullptr) {
        if (HasPgmExtension(name)) {
            parsed.file.Assign(CUtilStr(name));
            CUtilStr withoutExtension;
            SeriesOfFile(parsed.file, &withoutExtension, &parsed.series);
        } else {
            parsed.series.Assign(CUtilStr(name));
        }
    }
    if (parsed.play && parsed.series.Length() == 0) {
        if (name == nullptr)
            error->Assign(CUtilStr("--play needs a FILE or SERIES to play"));
        else
            Say(error, "--play: no numbered series holds", name);
        return false;
    }
    *options = parsed;
    return true;
}
