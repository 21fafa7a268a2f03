/*
 * These tests cover how a list of texts finds, orders and owns its items. Items go straight into
 * the inner mList, and FindIndex then looks them up by C string or by CUtilStr, giving a position
 * from 1 or 0 for a miss. The first constructor argument sets the case mode, where 2 ignores case,
 * and the second picks sorted or unsorted order. The list deletes its items, so the tests hand
 * over new objects and never free them.
 */
#include "util/XStrList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its live instances, to show what the lists delete.
struct CountedStr : CUtilStr {
    static int sLive;
    explicit CountedStr(const char* text) : CUtilStr(text) { ++sLive; }
    // The base destructor is virtual, so deleting through a CUtilStr pointer still lowers the
    // count.
    ~CountedStr() override { --sLive; }
};
int CountedStr::sLive = 0;

std::vector<std::string> Texts(const XStrList& list) {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= list.mList.Count(); ++i)
        out.push_back(static_cast<CUtilStr*>(list.mList.Fetch(i))->GetCStr());
    return out;
}

TEST(XStrList, SortedFindRespectsCaseMode) {
    struct Case {
        uint8_t caseMode;
        int32_t foundAt;
    };
    for (Case c : {Case{2, 1}, Case{0, 0}, Case{1, 0}}) {
        XStrList list(c.caseMode, XPtrList::SortAscending);
        list.mList.Add(new CUtilStr("abc"));
        list.mList.Add(new CUtilStr("xyz"));
        EXPECT_EQ(list.FindIndex("ABC"), c.foundAt) << "case mode " << int{c.caseMode};
        CUtilStr key("ABC");
        EXPECT_EQ(list.FindIndex(&key), c.foundAt);
        EXPECT_EQ(list.FindIndex("xyz"), 2);
        // This text would sort between the two entries; the search must report a miss, not the
        // place where it would go.
        EXPECT_EQ(list.FindIndex("abd"), 0);
        // The cast picks the C string overload; a bare nullptr would fit both pointer overloads.
        EXPECT_EQ(list.FindIndex(static_cast<const char*>(nullptr)), 0);
    }
}

TEST(XStrList, SortedByTextInBothDirections) {
    XStrList up(0, XPtrList::SortAscending);
    XStrList down(2, XPtrList::SortDescending);
    for (const char* t : {"pear", "Apple", "fig", "apple"}) {
        // Each list gets its own copy, since a shared object would be deleted twice.
        up.mList.Add(new CUtilStr(t));
        down.mList.Add(new CUtilStr(t));
    }
    // With case respected, "Apple" comes first because 'A' is 65 and 'a' is 97.
    EXPECT_EQ(Texts(up), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
    // Case-blind: "apple" equals "Apple" and goes before it.
    EXPECT_EQ(Texts(down), (std::vector<std::string>{"pear", "fig", "apple", "Apple"}));
    EXPECT_EQ(down.FindIndex("APPLE"), 3);
    EXPECT_EQ(down.FindIndex("fig"), 2);
}

TEST(XStrList, UnsortedFindScansInOrder) {
    for (uint8_t mode : {XPtrList::OrderKept, XPtrList::OrderFast}) {
        XStrList list(2, mode);
        list.mList.Add(new CUtilStr("one"));
        // The scan has to step over this null to reach "Two" at position 3, and it stops there
        // although "two" at 4 matches as well.
        list.mList.Add(nullptr);
        list.mList.Add(new CUtilStr("Two"));
        list.mList.Add(new CUtilStr("two"));
        EXPECT_EQ(list.FindIndex("TWO"), 3);
        CUtilStr key("ONE");
        EXPECT_EQ(list.FindIndex(&key), 1);
        EXPECT_EQ(list.FindIndex("three"), 0);
    }
    XStrList withCase(0, XPtrList::OrderKept);
    withCase.mList.Add(new CUtilStr("Two"));
    withCase.mList.Add(new CUtilStr("two"));
    EXPECT_EQ(withCase.FindIndex("two"), 2);
}

TEST(XStrList, OwnsItsTexts) {
    {
        XStrList list(0, XPtrList::SortAscending);
        list.mList.Add(new CountedStr("b"));
        list.mList.Add(new CountedStr("a"));
        // Sorting and DeleteAll must both cope with a null item. It is no CountedStr, so the live
        // count stays at 2.
        list.mList.Add(nullptr);
        EXPECT_EQ(CountedStr::sLive, 2);
        list.DeleteAll();
        EXPECT_EQ(CountedStr::sLive, 0);
        EXPECT_EQ(list.mList.Count(), 0);
        list.mList.Add(new CountedStr("c"));
        EXPECT_EQ(list.FindIndex("c"), 1) << "usable after DeleteAll";
    }
    EXPECT_EQ(CountedStr::sLive, 0) << "the destructor deletes what is left";
}

} // namespace
