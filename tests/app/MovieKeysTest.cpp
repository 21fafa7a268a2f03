/*
 * Holds the table returned by MovieKeys() against the texts and limits that must agree with it:
 * the manual page source, the README, the help text and the window's room for bindings. The
 * expected manual and README passages are built from the table and searched for as one block, so
 * order, wording and spacing must match exactly. A row whose keys is null is a binding without a
 * help line of its own, and the builders pass over it.
 */
#include "app/MovieKeys.h"

#include "ui/TvWindowBase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

// A file that cannot be opened gives an empty string, not an error, so the callers assert that the
// text is not empty before they search it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The manual page's entries for the table: each help line as a tagged paragraph.
std::string ManEntries() {
    std::string roff;
    for (const MovieKey& k : MovieKeys()) {
        if (k.keys == nullptr)
            continue;
        std::string what = k.what;
        // toupper is defined only for EOF and unsigned char values, hence the cast of a char that
        // may be negative.
        what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
        roff += ".TP\n.B " + std::string(k.keys) + "\n" + what + ".\n";
    }
    return roff;
}

// The README's table of the keys: a row a help line.
std::string ReadmeRows() {
    std::string rows = "| Keys | What they do |\n|---|---|\n";
    for (const MovieKey& k : MovieKeys()) {
        if (k.keys == nullptr)
            continue;
        // The search below resumes at + 2, past the pair just written; from at + 1 it would find
        // the second backslash again and never end.
        std::string keys = k.keys;
        // Markdown takes a backslash for an escape: it is written twice.
        for (std::size_t at = keys.find('\\'); at != std::string::npos;
             at = keys.find('\\', at + 2))
            keys.replace(at, 1, "\\\\");
        rows += "| " + keys + " | " + k.what + " |\n";
    }
    return rows;
}

} // namespace

TEST(MovieKeys, EachKeyIsBoundOnceAndEachCommandIsHelped) {
    std::set<std::pair<int32_t, uint32_t>> seen;
    std::set<int32_t> helped;
    for (const MovieKey& k : MovieKeys()) {
        EXPECT_TRUE(seen.insert({k.key, k.modifiers}).second)
            << "key " << k.key << " with modifiers " << k.modifiers << " is bound twice";
        // The builders test keys alone and then read what, so both must be null or neither.
        EXPECT_EQ(k.keys == nullptr, k.what == nullptr);
        if (k.keys != nullptr)
            helped.insert(k.command);
    }
    // This needs a second pass, because the row with a command's help line may come after another
    // row for the same command.
    for (const MovieKey& k : MovieKeys())
        EXPECT_EQ(helped.count(k.command), 1u) << "command " << k.command << " has no help line";
}

TEST(MovieKeys, ManualPageListsTheTable) {
    const std::string page = ReadFile(TV_SOURCE_DIR "/data/man/pgmmovie.1.in");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find(ManEntries()), std::string::npos)
        << "the KEYS section of data/man/pgmmovie.1.in should hold:\n"
        << ManEntries();
}

TEST(MovieKeys, ReadmeListsTheTable) {
    const std::string readme = ReadFile(TV_SOURCE_DIR "/README.md");
    ASSERT_FALSE(readme.empty());
    EXPECT_NE(readme.find(ReadmeRows()), std::string::npos)
        << "README.md should hold the keys' table:\n"
        << ReadmeRows();
}

TEST(MovieKeys, HelpTextHasALineForEachHelpedKey) {
    const CUtilStr text = KeysHelpText();
    const std::string help(text.GetCStr(), text.Length());
    for (const MovieKey& k : MovieKeys()) {
        if (k.keys == nullptr)
            continue;
        // The spaces around the name keep a short one from matching inside a longer one, as F1
        // would in F10.
        const std::size_t at = help.find("  " + std::string(k.keys) + " ");
        ASSERT_NE(at, std::string::npos) << k.keys;
        const std::size_t end = help.find('\n', at);
        EXPECT_NE(help.substr(at, end - at).find(k.what), std::string::npos) << k.keys;
    }
}

// Every row of the table gets its binding: the window's table of bindings holds them all.
TEST(MovieKeys, TheWindowHasRoomForEveryKey) {
    EXPECT_LE(MovieKeys().size(), static_cast<std::size_t>(TvWindowBase::maxKeyBindings));
}
