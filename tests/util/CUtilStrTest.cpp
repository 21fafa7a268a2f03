#include "util/CUtilStr.h"

#include "AllocFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

// Reads the block fields that the growth rule sets.
struct Probe : CUtilStr {
    using CUtilStr::CUtilStr;
    uint32_t BufSize() const { return mBufSize; }
    bool HasBlock() const { return mBuf != nullptr; }
};

std::string Text(const CUtilStr& s) {
    return std::string(s.GetCStr(), s.Length());
}

TEST(CUtilStr, NewStringIsEmptyWithoutBlock) {
    Probe s;
    EXPECT_EQ(s.Length(), 0u);
    ASSERT_NE(s.GetCStr(), nullptr);
    EXPECT_STREQ(s.GetCStr(), "");
    EXPECT_EQ(s.Hash(), 0);
    EXPECT_FALSE(s.HasBlock());
    EXPECT_EQ(s.GetChar(0), 0);
    EXPECT_EQ(s.GetChar(1), 0);
    CUtilStr fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.Length(), 0u);
}

TEST(CUtilStr, GetCharOutsideContentIsZero) {
    CUtilStr s("abcd");
    EXPECT_EQ(s.GetChar(0), 0);
    EXPECT_EQ(s.GetChar(1), 'a');
    EXPECT_EQ(s.GetChar(4), 'd');
    EXPECT_EQ(s.GetChar(5), 0);
    EXPECT_EQ(s.GetChar(UINT32_MAX), 0);
}

TEST(CUtilStr, GrowthStepsBySize) {
    Probe s;
    s.Append(static_cast<const void*>(nullptr), 0);
    EXPECT_EQ(s.BufSize(), 5u) << "appending nothing to a blockless string makes a block";
    struct Step {
        uint32_t length;
        uint32_t bufSize;
    };
    // Each row appends up to `length`; the block grows only when the length reaches its size.
    const Step steps[] = {{4, 5}, {5, 10}, {79, 84}, {80, 84}, {84, 184}, {499, 599}, {599, 3599}};
    for (const Step& step : steps) {
        s.Append(nullptr, step.length - s.Length());
        EXPECT_EQ(s.BufSize(), step.bufSize) << "at length " << step.length;
        EXPECT_LT(s.Length(), s.BufSize());
    }
    s.Wipe();
    EXPECT_EQ(s.BufSize(), 3599u) << "shrinking keeps the block";
}

TEST(CUtilStr, RemoveAndTrunc) {
    struct Case {
        const char* name;
        void (*op)(CUtilStr&);
        const char* expected;
    };
    const Case cases[] = {
        {"Remove at 0 takes 1", [](CUtilStr& s) { s.Remove(0, 2); }, "cd"},
        {"Remove cuts count to end", [](CUtilStr& s) { s.Remove(3, 10); }, "ab"},
        {"Remove past end", [](CUtilStr& s) { s.Remove(5, 1); }, "abcd"},
        {"Remove count 0", [](CUtilStr& s) { s.Remove(2, 0); }, "abcd"},
        {"Remove middle", [](CUtilStr& s) { s.Remove(2, 2); }, "ad"},
        {"Trunc front", [](CUtilStr& s) { s.Trunc(2, false); }, "cd"},
        {"Trunc end", [](CUtilStr& s) { s.Trunc(2, true); }, "ab"},
        {"Trunc front beyond", [](CUtilStr& s) { s.Trunc(9, false); }, ""},
        {"Trunc end beyond", [](CUtilStr& s) { s.Trunc(9, true); }, ""},
        {"Trunc end all", [](CUtilStr& s) { s.Trunc(4, true); }, ""},
        {"Trunc end 0", [](CUtilStr& s) { s.Trunc(0, true); }, "abcd"},
    };
    for (const Case& c : cases) {
        CUtilStr s("abcd");
        c.op(s);
        EXPECT_EQ(Text(s), c.expected) << c.name;
    }
}

TEST(CUtilStr, InsertPlacesBytesAfterOffset) {
    struct Case {
        uint32_t offset;
        int32_t count;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, "xyab"}, {1, 2, "axyb"}, {2, 2, "abxy"}, {7, 2, "abxy"}, {1, 0, "ab"}, {1, -3, "ab"},
    };
    for (const Case& c : cases) {
        CUtilStr s("ab");
        s.Insert(c.offset, "xy", c.count);
        EXPECT_EQ(Text(s), c.expected) << "offset " << c.offset << " count " << c.count;
    }
    CUtilStr s("ab");
    s.Insert(1, nullptr, 3);
    EXPECT_EQ(s.Length(), 5u);
    EXPECT_EQ(s.GetChar(1), 'a');
    EXPECT_EQ(s.GetChar(5), 'b');
}

TEST(CUtilStr, MidAndRight) {
    CUtilStr s("abcd");
    EXPECT_EQ(Text(s.Mid(2, 2)), "bc");
    EXPECT_EQ(Text(s.Mid(0, 2)), "ab");
    EXPECT_EQ(Text(s.Mid(3, 9)), "cd");
    EXPECT_EQ(Text(s.Mid(3, UINT32_MAX)), "cd");
    EXPECT_EQ(Text(s.Mid(5, 1)), "");
    EXPECT_EQ(Text(s.Mid(6, 1)), "");
    EXPECT_EQ(Text(s.Mid(1, 0)), "");
    EXPECT_EQ(Text(s.Right(9)), "abcd");
    EXPECT_EQ(Text(s.Right(1)), "d");
    EXPECT_EQ(Text(s.Right(0)), "");
    EXPECT_EQ(Text(CUtilStr().Right(3)), "");
}

TEST(CUtilStr, AppendNumWritesEveryValueInFull) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {-45, "-45"},
                          {1000, "1000"},
                          {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        CUtilStr s("n=");
        s.AppendNum(c.value);
        EXPECT_EQ(Text(s), std::string("n=") + c.text);
        EXPECT_EQ(Text(CUtilStr(c.value)), c.text);
    }
}

TEST(CUtilStr, CompareIsOtherMinusThis) {
    CUtilStr upper("ABC");
    CUtilStr lower("abc");
    EXPECT_EQ(upper.Compare(&lower, false), 0);
    EXPECT_EQ(upper.Compare(&lower, true), 32);
    EXPECT_EQ(upper.Compare("abc", true), 32);
    EXPECT_EQ(lower.Compare(&upper, true), -32);
    EXPECT_EQ(upper.Compare(static_cast<const CUtilStr*>(nullptr), true), -1);
    EXPECT_EQ(upper.Compare(static_cast<const char*>(nullptr), true), -1);
    // A longer other text sorts after; a shorter one before.
    EXPECT_GT(CUtilStr("ab").Compare("abc", true), 0);
    EXPECT_LT(CUtilStr("abc").Compare("ab", true), 0);
    EXPECT_EQ(CUtilStr().Compare("", true), 0);
    // Bytes above 0x7F are negative and are not folded.
    EXPECT_LT(CUtilStr("a").Compare("\xE9", false), 0);
    EXPECT_NE(CUtilStr("\xE9").Compare("\xC9", false), 0);
}

TEST(CUtilStr, CompareWithEmbeddedZeroStaysInsideOther) {
    // This string has a zero where the other ends: the comparison goes on past the other's end
    // reading zeros, never the other's unused bytes.
    CUtilStr with("ab");
    with.Append("\0cd", 3);
    CUtilStr shorter("ab");
    EXPECT_LT(with.Compare(&shorter, true), 0);
    EXPECT_LT(with.Compare("ab", true), 0);
    EXPECT_FALSE(with.Equals(&shorter));
    CUtilStr same(with);
    EXPECT_TRUE(with.Equals(&same));
}

TEST(UtilStrCmp, CountsAndCase) {
    EXPECT_NE(UtilStrCmp("abc", "abcd", -1, true), 0);
    EXPECT_NE(UtilStrCmp("abcd", "abc", -1, true), 0);
    EXPECT_NE(UtilStrCmp("", "a", -1, true), 0);
    EXPECT_EQ(UtilStrCmp("", "", -1, true), 0);
    EXPECT_EQ(UtilStrCmp("abcX", "abcY", 3, true), 0);
    EXPECT_EQ(UtilStrCmp("abc", "ABC", -1, false), 0);
    EXPECT_EQ(UtilStrCmp("abc", "ABC", -1, true), 32);
    EXPECT_EQ(UtilStrCmp("[", "{", -1, false), '[' - '{') << "only a-z fold";
    EXPECT_EQ(UtilStrCmp("\x80", "\x7F", 1, true), -128 - 127);
    EXPECT_EQ(UtilStrCmp("x", "y", 0, true), 0);
    EXPECT_EQ(UtilStrCmp(nullptr, "", -1, true), 0);
}

TEST(CUtilStr, EqualsOnlyForStrings) {
    struct Other : Hashable {
        int32_t Hash() const override { return 0; }
        bool Equals(const Hashable*) const override { return false; }
    } other;
    CUtilStr a("key");
    CUtilStr b("key");
    CUtilStr c("KEY");
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(&other));
    EXPECT_FALSE(a.Equals(nullptr));
}

TEST(CUtilStr, HashShortAndSampled) {
    // Below 16 bytes every byte counts, last to first: "ab" = 'b' * 37 + 'a'.
    EXPECT_EQ(CUtilStr("ab").Hash(), 'b' * 37 + 'a');
    EXPECT_EQ(CUtilStr("\xFF").Hash(), -1) << "bytes are signed";
    EXPECT_NE(CUtilStr("ab").Hash(), CUtilStr("ba").Hash());
    // 16 bytes: step 2, sampling indices 15, 13, ..., 1; the even ones are skipped.
    std::string base = "0123456789abcdef";
    std::string evenChanged = base;
    evenChanged[0] = 'X';
    evenChanged[14] = 'Y';
    std::string oddChanged = base;
    oddChanged[1] = 'Z';
    EXPECT_EQ(CUtilStr(base.c_str()).Hash(), CUtilStr(evenChanged.c_str()).Hash());
    EXPECT_NE(CUtilStr(base.c_str()).Hash(), CUtilStr(oddChanged.c_str()).Hash());
    uint32_t h = 0;
    for (int i = 15; i >= 0; i -= 2)
        h = h * 39u + static_cast<uint32_t>(base[i]);
    EXPECT_EQ(CUtilStr(base.c_str()).Hash(), static_cast<int32_t>(h));
    // A long string costs the same few samples and still wraps without trouble.
    std::string big(1 << 20, '\x9C');
    (void)CUtilStr(big.c_str()).Hash();
}

TEST(CUtilStr, ParseDigitsReadsLastRun) {
    struct Case {
        const char* text;
        int32_t value;
        int32_t place;
    };
    const Case cases[] = {{"ab12x", 12, 100}, {"1a2", 2, 10},   {"", 0, 1},
                          {"xyz", 0, 1},      {"-45", 45, 100}, {"0007", 7, 10000}};
    for (const Case& c : cases) {
        int32_t place = -1;
        EXPECT_EQ(CUtilStr(c.text).ParseDigits(&place), c.value) << c.text;
        EXPECT_EQ(place, c.place) << c.text;
        EXPECT_EQ(CUtilStr(c.text).ParseDigits(nullptr), c.value);
    }
}

TEST(CUtilStr, GetValueScalesAndRounds) {
    struct Case {
        const char* text;
        int32_t scale;
        int32_t value;
    };
    const Case cases[] = {
        {"255", 1, 255},   {"  -3", 1, -3},     {"12.7", 1, 13},  {"-12.7", 1, -13},
        {"", 1, 0},        {"12.5", 100, 1250}, {"1.25", 10, 13}, {"12.4", 1, 12},
        {"-12.5", 1, -13}, {"x-5", 1, 5},       {"abc", 1, 0},    {"3.", 1, 3},
        {".5", 1, 1},      {"1.2.7", 1, 3},     {"100", 0, 0},    {"12.5", -1, -12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUtilStr(c.text).GetValue(c.scale), c.value) << c.text << " x" << c.scale;
    // Overflowing runs give some value, without undefined behaviour (checked under UBSan).
    (void)CUtilStr("99999999999999999999.99999999999999999999999999999999999").GetValue(1000);
}

TEST(CUtilStr, CheckedGetValueFailsOnlyWhenTheNumberDoesNotFit) {
    struct Case {
        const char* text;
        int32_t scale;
        bool fits;
        int32_t value;
    };
    const Case cases[] = {
        {"2147483647", 1, true, INT32_MAX},
        {"-2147483648", 1, true, INT32_MIN},
        {"2147483648", 1, false, 0},
        {"-2147483649", 1, false, 0},
        {"4294967297", 1, false, 0}, // the wrapping form reads 1
        {"2147483646.5", 1, true, INT32_MAX},
        {"2147483647.5", 1, false, 0}, // the rounding carries it past the bound
        {"-2147483647.5", 1, true, INT32_MIN},
        {"0000000000000000000042", 1, true, 42}, // leading zeros are no overflow
        {"1.49999999999999999999", 1, true, 1},  // a fraction of any length rounds exactly
        {"1.50000000000000000000", 1, true, 2},
        {"0.99999999999999999999", 1000, true, 1000},
        {"21474836.47", 100, true, INT32_MAX},
        {"21474836.48", 100, false, 0},
        {"99999999999999999999", 0, true, 0},
        {"12.5", -1, true, -13}, // halves away from zero, whatever the scale's sign
        {"x-5", 1, true, 5},
        {"", 1, true, 0},
    };
    for (const Case& c : cases) {
        int32_t value = 77;
        EXPECT_EQ(CUtilStr(c.text).GetValue(c.scale, &value), c.fits) << c.text << " x" << c.scale;
        EXPECT_EQ(value, c.fits ? c.value : 77) << c.text << " x" << c.scale;
    }
}

TEST(CUtilStr, CheckedGetValueAgreesWithTheWrappingFormWhereThatDoesNotWrap) {
    const char* texts[] = {"255",  "  -3", "12.7",      "-12.7",      "",         "12.5",   "1.25",
                           "12.4", "x-5",  "abc",       "3.",         ".5",       "1.2.7",  "-0.5",
                           "9.5x", "7 .4", "999999999", "-999999999", "1.999999", "a1b2.c5"};
    for (const char* text : texts) {
        for (int32_t scale : {0, 1, 10, 1000}) {
            int32_t value = 0;
            if (std::llabs(CUtilStr(text).GetValue(1)) * scale <= INT32_MAX / 10) {
                EXPECT_TRUE(CUtilStr(text).GetValue(scale, &value)) << text << " x" << scale;
                EXPECT_EQ(value, CUtilStr(text).GetValue(scale)) << text << " x" << scale;
            }
        }
    }
}

TEST(CUtilStr, SelfSourcesSurviveGrowth) {
    Probe s("abc");
    uint32_t before = s.BufSize();
    s.Append(&s);
    EXPECT_EQ(Text(s), "abcabc");
    while (s.BufSize() == before || s.Length() * 2 < s.BufSize())
        s.Append(&s);
    std::string model = Text(s);
    s.Append(&s);
    EXPECT_EQ(Text(s), model + model) << "doubling through a block that grows";

    // Raw pointers into the block: appending, assigning and inserting from inside it.
    CUtilStr t("0123456789");
    t.Append(t.GetCStr() + 2, 3);
    EXPECT_EQ(Text(t), "0123456789234");
    t.Assign(t.GetCStr() + 10, 3);
    EXPECT_EQ(Text(t), "234");
    CUtilStr u("abcdef");
    u.Insert(2, u.GetCStr() + 1, 4); // "bcde" straddles the gap at offset 2
    EXPECT_EQ(Text(u), "abbcdecdef");
    for (int i = 0; i < 7; ++i) {
        CUtilStr big("0123456789012345678901234567890123456789012345678901234567890123456789012");
        std::string m = Text(big);
        const auto at = static_cast<std::size_t>(i) * 10;
        const auto from = static_cast<std::size_t>(i) * 3;
        big.Insert(static_cast<uint32_t>(at), big.GetCStr() + from, 40);
        m.insert(at, m.substr(from, 40));
        EXPECT_EQ(Text(big), m) << i;
    }
}

namespace {

enum class SourceOp { kAppend, kAssign, kInsert };

// One case of the test below: "abcd" cut to `length`, byte 0 and the bytes past the content set to
// a known pattern (as a used slack would hold), then `op` with `count` bytes from byte `from` of
// the string's own block. Returns what the string holds and what it must hold.
std::pair<std::string, std::string> SourceFromOwnBlock(SourceOp op, uint32_t length,
                                                       uint32_t offset, uint32_t from,
                                                       uint32_t count, uint32_t blockBytes) {
    Probe s("abcd");
    s.Trunc(4 - length, true);
    std::string want = Text(s); // before the pattern: GetCStr writes a 0
    char* block = const_cast<char*>(s.GetCStr()) - 1;
    block[0] = '@';
    for (uint32_t i = length + 1; i < blockBytes; ++i)
        block[i] = static_cast<char>('A' + i);
    const std::string source(block + from, count);
    const char* src = block + from;
    switch (op) {
    case SourceOp::kAppend:
        s.Append(src, count);
        want += source;
        break;
    case SourceOp::kAssign:
        s.Assign(src, count);
        want = source;
        break;
    case SourceOp::kInsert:
        s.Insert(offset, src, static_cast<int32_t>(count));
        want.insert(offset, source);
        break;
    }
    return {Text(s), want};
}

} // namespace

// Every operation that takes a byte source takes the source's bytes as they were before the call,
// wherever in the string's own block they lie: before, across or after the place written, in the
// content or past it (the terminator and the slack), with and without growth of the block. The
// expected result is built from a copy of the source taken beforehand.
TEST(CUtilStr, SourcesInsideTheBlockAreTakenAsTheyWere) {
    int checked = 0;
    // The block is 1 + BufSize + 1 bytes; sources run from its byte 0 to its end.
    const uint32_t blockBytes = Probe("abcd").BufSize() + 2;
    // Lengths 3 and 4 leave a block of 8 usable bytes, so some operations fit and some grow it.
    for (uint32_t length : {3u, 4u}) {
        for (SourceOp op : {SourceOp::kAppend, SourceOp::kAssign, SourceOp::kInsert}) {
            const uint32_t offsets = op == SourceOp::kInsert ? length : 1;
            for (uint32_t offset = 0; offset < offsets; ++offset) {
                for (uint32_t from = 0; from < blockBytes; ++from) {
                    for (uint32_t count = 1; from + count <= blockBytes; ++count) {
                        auto [got, want] =
                            SourceFromOwnBlock(op, length, offset, from, count, blockBytes);
                        ASSERT_EQ(got, want)
                            << "op " << static_cast<int>(op) << " length " << length << " offset "
                            << offset << " from byte " << from << " count " << count;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
    // The case as it was found: the source reaches the terminator that GetCStr wrote.
    CUtilStr ab("ab");
    ab.Insert(1, ab.GetCStr(), 3);
    EXPECT_EQ(Text(ab), std::string("aab\0b", 5));
}

TEST(CUtilStr, CopyMoveAndAssign) {
    CUtilStr a("hello");
    CUtilStr b(a);
    CUtilStr c;
    c = a;
    CUtilStr& alias = c;
    c = alias;
    c.Assign(c);
    EXPECT_EQ(Text(b), "hello");
    EXPECT_EQ(Text(c), "hello");
    CUtilStr d(std::move(b));
    EXPECT_EQ(Text(d), "hello");
    CUtilStr e("longer text");
    e.Assign(CUtilStr("x"));
    EXPECT_EQ(Text(e), "x");
    e.Assign(nullptr, 4);
    EXPECT_EQ(e.Length(), 4u);
    e.Wipe();
    EXPECT_EQ(e.Length(), 0u);
    EXPECT_STREQ(e.GetCStr(), "");
}

// A fresh string of `length` bytes, blockless when 0, for the fault sweeps.
std::unique_ptr<Probe> Filled(uint32_t length) {
    auto s = std::make_unique<Probe>();
    std::string text;
    for (uint32_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    if (length > 0)
        s->Assign(text.data(), length);
    return s;
}

TEST(CUtilStrFaults, GrowingOperationsKeepContentWhenAllocationFails) {
    struct Case {
        const char* name;
        uint32_t length; // chosen so that each operation has to grow the block
        void (*op)(CUtilStr&);
    };
    const Case cases[] = {
        {"Append", 9, [](CUtilStr& s) { s.Append("0123456789"); }},
        {"Append self", 5, [](CUtilStr& s) { s.Append(&s); }},
        {"Append to empty", 0, [](CUtilStr& s) { s.Append("xyz"); }},
        {"Insert", 9, [](CUtilStr& s) { s.Insert(3, "0123456789", 10); }},
        {"AppendNum", 13, [](CUtilStr& s) { s.AppendNum(-2147483647 - 1); }},
        {"Assign", 9, [](CUtilStr& s) { s.Assign(CUtilStr("a much longer replacement text")); }},
        {"Assign bytes", 9, [](CUtilStr& s) { s.Assign("0123456789012345", 16); }},
        {"Append large", 600, [](CUtilStr& s) { s.Append(nullptr, 5000); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Probe> s;
        std::string before;
        uint32_t bufBefore = 0;
        uint64_t faulted = allocfaults::Sweep(
            [&] {
                s = Filled(c.length);
                before = Text(*s);
                bufBefore = s->BufSize();
            },
            [&] { c.op(*s); },
            [&] {
                EXPECT_EQ(Text(*s), before) << c.name;
                EXPECT_EQ(s->BufSize(), bufBefore) << c.name;
            });
        EXPECT_GE(faulted, 2u) << c.name << ": the seam never fired";
    }
}

} // namespace
