/*
 * Checks a text field on its own and inside a window: its pixel geometry, the conversion between
 * text and number, the menu commands it enables, and how focus changes lead to menu updates. The
 * geometry and text tests use a bare field on the stack, while the focus tests attach fields to an
 * open TvWindow. These count calls through an overridden RequestMenuUpdate and set the counter to
 * zero after opening and draining, so that only the step under test is counted.
 */
#include "ui/EditField.h"
#include "UiFixture.h"
#include "ui/Commands.h"
#include "ui/TvWindow.h"

#include <QLineEdit>

namespace {

// Counts the field's own menu-update requests.
class CountingField : public EditField {
public:
    using EditField::EditField;
    void RequestMenuUpdate() override {
        ++updates;
        EditField::RequestMenuUpdate();
    }
    int updates = 0;
};

class EditFieldTest : public UiTest {};

TEST_F(EditFieldTest, IsTwentyOnePixelsHighInPixels) {
    EditField field(100, 25, 90);
    // Both corners are inclusive: 90 columns from 100 end at 189, and 21 rows from 25 end at 45.
    EXPECT_EQ(field.Region(), (ZafRegionStruct{100, 25, 189, 45}));
    EXPECT_EQ(field.CoordinateType(), 2);
}

TEST_F(EditFieldTest, NumbersAndTexts) {
    EditField field(0, 0, 90);
    struct Case {
        const char* text;
        int32_t number;
    };
    // 12.5 rounds up to 13 rather than being cut to 12; empty text and text without a number both
    // read as 0.
    for (const Case& c : {Case{"12.5", 13}, Case{"-7", -7}, Case{"", 0}, Case{"abc", 0}}) {
        field.SetText(c.text);
        EXPECT_EQ(field.GetNumber(), c.number) << c.text;
    }
    field.SetNumber(-45);
    EXPECT_STREQ(field.Text(), "-45");
    CUtilStr out("old");
    field.GetText(&out);
    EXPECT_STREQ(out.GetCStr(), "-45");
    CUtilStr text("typed");
    field.SetText(&text);
    EXPECT_EQ(static_cast<QLineEdit*>(field.Peer())->text(), "typed");
    field.GetText(nullptr); // ignored
    // The cast names the CUtilStr overload, since SetText also takes plain text.
    field.SetText(static_cast<CUtilStr*>(nullptr));
    EXPECT_STREQ(field.Text(), "typed");
}

TEST_F(EditFieldTest, EnablesEditCommandsAndAsksUpwardForTheRest) {
    TvWindow window(200, 100, "W", nullptr);
    EditField* field = window.AddEditField(0, 0, 90, FourCC("fild"), 0);
    bool check = true;
    EXPECT_TRUE(field->IsItemEnabled(cmdCopy, &check));
    EXPECT_TRUE(field->IsItemEnabled(cmdCut, &check));
    EXPECT_TRUE(field->IsItemEnabled(cmdPaste, &check));
    EXPECT_TRUE(check);                                  // left as the caller set it
    EXPECT_TRUE(field->IsItemEnabled(cmdClose, &check)); // the window base answers
    EXPECT_FALSE(field->IsItemEnabled(cmdSelectAll, &check));
    EditField alone(0, 0, 10);
    // With no parent to ask, a command outside the field's own set is refused.
    EXPECT_FALSE(alone.IsItemEnabled(cmdClose, &check));
    EXPECT_EQ(field->GetEnablerParent(), &window);
}

TEST_F(EditFieldTest, GainingTheFocusRequestsOneMenuUpdateLosingNone) {
    auto* window = new TvWindow(200, 100, "W", nullptr);
    auto* first = new CountingField(0, 0, 90);
    auto* second = new CountingField(0, 30, 90);
    window->AttachToEdges(first, 0);
    window->AttachToEdges(second, 0);
    window->OpenWindow();
    Drain();
    ASSERT_EQ(window->Current(), first);
    first->updates = 0;
    second->SetFocus(true);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(first->updates, 0);
}

TEST_F(EditFieldTest, ActivateRefocusesOnlyInTheCurrentWindow) {
    auto* back = new TvWindow(200, 100, "Back", nullptr);
    auto* other = new CountingField(0, 0, 90);
    back->AttachToEdges(other, 0);
    back->OpenWindow();
    auto* front = new TvWindow(200, 100, "Front", nullptr);
    auto* field = new CountingField(0, 0, 90);
    front->AttachToEdges(field, 0);
    front->OpenWindow(); // the current window from now on
    Drain();
    ASSERT_EQ(ZafWindowManager::Instance()->CurrentWindow(), front);

    other->updates = 0;
    other->Activate();
    // back is no longer the current window, so activating its field asks for no menu update.
    EXPECT_EQ(other->updates, 0);

    field->updates = 0;
    field->Activate();
    EXPECT_EQ(field->updates, 1); // lost and got the focus afresh
    EXPECT_TRUE(field->Focus());
    EXPECT_EQ(front->Current(), field);
}

} // namespace
