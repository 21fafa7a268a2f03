/*
 * Turns the program's arguments into a StartOptions. ParseStartOptions walks them once, handing
 * each option to TakeOption, which passes --map and --units on to TakeSampleOption; both move the
 * caller's index when they use up the next argument as a value. The name is set aside and sorted
 * into file and series only after the walk, so it may stand before, between or after the options.
 * The first refusal ends the parse with its text in *error.
 */
#include "app/CommandLine.h"

#include "app/ColourMap.h"
#include "app/PlayDelay.h"
#include "app/SeriesNaming.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Say(CUtilStr* error, const char* what, std::string_view arg) {
    error->Wipe();
    error->Append(what);
    error->Append(" '");
    error->Append(arg.data(), static_cast<uint32_t>(arg.size()));
    error->Append("'");
}

// --map NAME or --units SCALE,OFFSET,NAME (or with "="): its value at the next position, which *i
// then passes.
bool TakeSampleOption(int count, const char* const* args, int* i, StartOptions* parsed,
                      CUtilStr* error) {
    const std::string_view arg(args[*i]);
    const bool map = arg.starts_with("--map");
    // 5 and 7 are the lengths of "--map" and "--units", so the value of "--map=gray" starts at 6,
    // past the "=". The min keeps substr from throwing on the bare option, which has nothing at
    // that position.
    const std::size_t name = map ? 5 : 7;
    std::string_view value = arg.substr(std::min(arg.size(), name + 1));
    if (arg.size() == name) {
        if (*i + 1 >= count) {
            error->Assign(CUtilStr(map ? "--map needs the name of a colour map"
                                       : "--units needs SCALE,OFFSET,NAME"));
            return false;
        }
        value = args[++*i];
    }
    const std::string text(value);
    if (map) {
        if (!ColourMap::Find(text.c_str(), &parsed->map)) {
            Say(error, "--map: no colour map is called", value);
            error->Append(" (");
            for (int32_t m = 0; m < ColourMap::Count(); ++m) {
                error->Append(m > 0 ? ", " : "");
                error->Append(ColourMap::At(m).Name());
            }
            error->Append(")");
            return false;
        }
        return true;
    }
    if (!parsed->units.Parse(text.c_str())) {
        Say(error, "--units: not SCALE,OFFSET,NAME (as 0.01,-273.15,degC):", value);
        return false;
    }
    parsed->hasUnits = true;
    return true;
}

// One option at args[*i] (its value, for --delay, at the next position, which *i then passes).
bool TakeOption(int count, const char* const* args, int* i, StartOptions* parsed, CUtilStr* error) {
    const std::string_view arg(args[*i]);
    if (arg == "--loop") {
        parsed->loop = true;
    } else if (arg == "--follow") {
        parsed->follow = true;
    } else if (arg == "--play") {
        parsed->play = true;
    } else if (arg == "--map" || arg.starts_with("--map=") || arg == "--units" ||
               arg.starts_with("--units=")) {
        return TakeSampleOption(count, args, i, parsed, error);
    } else if (arg == "--delay" || arg.starts_with("--delay=")) {
        // "--delay=40" has its value at 8; the bare option is 7 long, and the min stops substr
        // from throwing there.
        std::string_view value = arg.substr(std::min<std::size_t>(arg.size(), 8));
        if (arg == "--delay") {
            if (*i + 1 >= count) {
                error->Assign(CUtilStr("--delay needs a number of milliseconds"));
                return false;
            }
            value = args[++*i];
        }
        // The words the Delay field takes, no others, and the same reason for a refusal.
        CUtilStr text;
        text.Assign(value.data(), static_cast<uint32_t>(value.size()));
        if (!ReadPlayDelay(text, &parsed->delay)) {
            // The dashes turn the Delay field's reason into one about the option: "--delay: '2.5'
            // is not a whole number of ms".
            error->Assign(CUtilStr("--"));
            const CUtilStr reason = PlayDelayReason(text);
            error->Append(&reason);
            return false;
        }
        parsed->hasDelay = true;
    } else {
        Say(error, "unknown option", arg);
        return false;
    }
    return true;
}

// The FILE or SERIES: a name ending in .pgm is a file, and its series is the name's.
void TakeName(const char* name, StartOptions* parsed) {
    if (HasPgmExtension(name)) {
        parsed->file.Assign(CUtilStr(name));
        CUtilStr withoutExtension;
        SeriesOfFile(parsed->file, &withoutExtension, &parsed->series);
    } else {
        parsed->series.Assign(CUtilStr(name));
    }
}

} // namespace

bool ParseStartOptions(int count, const char* const* args, StartOptions* options, CUtilStr* error) {
    // Filled apart from *options, so a refusal leaves the caller's struct alone. Success replaces
    // all of it, settings included, which goes back to false: a caller that wants it sets it after
    // this call.
    StartOptions parsed;
    const char* name = nullptr;
    bool optionsEnded = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view arg(args[i]);
        if (!optionsEnded && arg == "--") {
            // Only the first "--" is swallowed; a second one is taken as the name. So is a lone
            // "-", being too short for an option.
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // i may come back one further on, at the option's value, which the loop then steps
            // over: in "--delay --loop" the second word is the delay's value, not an option.
            if (!TakeOption(count, args, &i, &parsed, error))
                return false;
        } else if (name != nullptr) {
            Say(error, "unexpected argument", arg);
            return false;
        } else {
            name = args[i];
        }
    }
    if (name != nullptr)
        TakeName(name, &parsed);
    // Checked after the walk because --play may come before the name. A FILE without a number has
    // no series and is refused here too.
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
