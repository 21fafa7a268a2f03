#include "ui/TvWindow.h"
#include "UiFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafPrompt.h"
#include "ui/Commands.h"
#include "ui/EditField.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

// A window that records the commands offered to it.
class RecordingWindow : public TvWindow {
public:
    RecordingWindow() : TvWindow(350, 200, "Test", nullptr) {
        mLabel = AddLabel(5, 0, 100, "Series Name:", 0, 0, 0);
        mField = AddEditField(100, 0, 90, FourCC("name"), 0);
        mButton = AddButton(200, 25, 60, 20, "Play", FourCC("Play"), 0, false);
    }
    bool HandleMessage(int32_t code, void* data) override {
        codes.push_back(code);
        return code == FourCC("Play") || TvWindow::HandleMessage(code, data);
    }
    std::vector<int32_t> codes;
    ZafPrompt* mLabel;
    EditField* mField;
    ZafButton* mButton;
};

class TvWindowTest : public UiTest {};

TEST_F(TvWindowTest, ButtonClickReachesHandlerThroughFocusChain) {
    auto* window = new RecordingWindow;
    window->OpenWindow();
    Drain();
    EXPECT_EQ(window->InnermostCurrent(), window->mField);
    QTest::mouseClick(window->mButton->Peer(), Qt::LeftButton);
    Drain();
    ASSERT_EQ(window->codes.size(), 1u);
    EXPECT_EQ(window->codes[0], 0x506C6179);
    // The button never took the focus.
    EXPECT_EQ(window->InnermostCurrent(), window->mField);
}

} // namespace
