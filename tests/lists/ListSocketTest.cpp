#include "lists/ListSocket.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "util/CUtilStr.h"
#include "util/ListClipboard.h"
#include "util/XPtrList.h"

namespace {

// A flat list of n items that only keeps their marks: the least a model supplies.
class FlatModel : public ListSocket {
public:
    explicit FlatModel(int32_t n) : mMarks(size_t(n), false) {}

    void SetSelected(int32_t item, bool on) override {
        if (item >= 1 && item <= Count())
            mMarks[size_t(item - 1)] = on;
    }
    bool IsSelected(int32_t item) override {
        return item >= 1 && item <= Count() && mMarks[size_t(item - 1)];
    }
    bool ItemText(int32_t item, CUtilStr* out) override { return false; }
    int32_t Count() override { return int32_t(mMarks.size()); }
    void DeleteSelected() override { ++deletes; }
    void Copy(ListClipboard* clip) override { copies.push_back(clip); }

    std::set<int32_t> Selected() {
        std::set<int32_t> s;
        for (int32_t i = 1; i <= Count(); ++i) {
            if (IsSelected(i))
                s.insert(i);
        }
        return s;
    }
    void Select(const std::set<int32_t>& items) {
        SelectAll(false);
        for (int32_t i : items)
            SetSelected(i, true);
    }

    std::vector<bool> mMarks;
    int deletes = 0;
    std::vector<ListClipboard*> copies;
};

std::vector<int32_t> Items(const XPtrList* list) {
    std::vector<int32_t> items;
    for (int32_t i = 1; i <= list->Count(); ++i)
        items.push_back(ListSocket::ItemEntry(list, i));
    return items;
}

TEST(ListSocket, ClickSelectCases) {
    struct Case {
        std::set<int32_t> before;
        int32_t anchor, item;
        bool extend, toggle, force;
        std::set<int32_t> after;
        std::vector<int32_t> changed;
    };
    const Case cases[] = {
        // The clicked item first, then the deselected ones from the last down.
        {{2, 4}, 0, 3, false, false, false, {3}, {3, 4, 2}},
        // A click on a selected item keeps a multiple selection unless forced.
        {{2}, 0, 2, false, false, false, {2}, {2}},
        {{2, 4}, 0, 2, false, false, false, {2, 4}, {2}},
        {{2, 4}, 0, 2, false, false, true, {2}, {2, 4}},
        // Extending adds the range from the anchor and never deselects.
        {{2}, 2, 5, true, false, false, {2, 3, 4, 5}, {3, 4, 5}},
        {{3}, 5, 2, true, false, false, {2, 3, 4, 5}, {2, 4, 5}},
        {{1, 3}, 2, 2, true, false, false, {1, 2, 3}, {2}},
        // A range that includes 0 reports 0; one past the end is walked only to the last item.
        {{}, 0, 2, true, false, false, {1, 2}, {0, 1, 2}},
        {{}, 4, 1000000000, true, false, false, {4, 5}, {4, 5}},
        {{}, 3, -7, true, false, false, {1, 2, 3}, {0, 1, 2, 3}},
        {{2, 4}, 0, 4, false, true, false, {2}, {4}},
        {{2, 4}, 0, 1, false, true, false, {1, 2, 4}, {1}},
        // Numbers outside the list are passed on and ignored.
        {{2}, 0, 0, false, false, false, {}, {0, 2}},
        {{2}, 0, 9, false, true, false, {2}, {9}},
    };
    for (const Case& c : cases) {
        FlatModel model(5);
        model.Select(c.before);
        model.SetAnchor(c.anchor, 3);
        XPtrList* changed = model.ClickSelect(c.item, c.extend, c.toggle, c.force);
        EXPECT_EQ(model.Selected(), c.after) << c.item;
        EXPECT_EQ(Items(changed), c.changed) << c.item;
        EXPECT_EQ(model.mAnchor, c.item);
        EXPECT_EQ(model.mAnchorLevel, 0);
    }
}

TEST(ListSocket, ClickResultIsOneListForAllModels) {
    FlatModel a(3), b(3);
    XPtrList* first = a.ClickSelect(1, false, false, false);
    XPtrList* second = b.ClickSelect(2, false, true, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Items(first), std::vector<int32_t>{2});
}

TEST(ListSocket, CountingAndSelectionQueries) {
    FlatModel model(6);
    EXPECT_EQ(model.mAnchor, 0);
    EXPECT_EQ(model.mAnchorLevel, 0);
    EXPECT_EQ(model.FirstSelected(), 0);
    EXPECT_EQ(model.LastSelected(), 0);
    EXPECT_EQ(model.CountSelected(), 0);
    model.Select({2, 5});
    EXPECT_EQ(model.FirstSelected(), 2);
    EXPECT_EQ(model.LastSelected(), 5);
    EXPECT_EQ(model.CountSelected(), 2);
    model.SelectAll(true);
    EXPECT_EQ(model.CountSelected(), 6);
    EXPECT_TRUE(model.ItemFlag(3));
    EXPECT_EQ(model.IndexForNumber(-4), -4);
    int32_t row = 3, level = 2;
    EXPECT_FALSE(model.ConstrainDrop(&row, &level));
    EXPECT_EQ(row, 3);
}

TEST(ListSocket, ClipboardDecisions) {
    FlatModel model(3);
    ListClipboard& clip = ListClipboard::Shared();
    EXPECT_FALSE(model.CanCopy());
    model.SetSelected(3, true);
    EXPECT_TRUE(model.CanCopy());
    EXPECT_FALSE(model.CanClear());
    EXPECT_FALSE(model.CanCut());
    EXPECT_FALSE(model.CanPaste(&clip));
    // Cut is a copy followed by a clear, which deletes the selected items.
    model.Cut(&clip);
    EXPECT_EQ(model.copies, std::vector<ListClipboard*>{&clip});
    EXPECT_EQ(model.deletes, 1);
    model.Clear();
    EXPECT_EQ(model.deletes, 2);
}

} // namespace
