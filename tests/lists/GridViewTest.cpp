#include "GridView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OutlineModel.h"
#include "TreeText.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/Clock.h"
#include "ui/TvWindow.h"
#include "util/ListClipboard.h"

namespace {

class Listener : public Messager {
public:
    bool HandleMessage(int32_t code, void* data) override {
        if (code == cmdListItem) {
            auto* r = static_cast<ListItemReport*>(data);
            reports.push_back({r->item, r->flag});
        }
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> reports;
};

// A window holding a 300 x 100 grid of 100 x 20 cells, three to a row, over twenty rows "1".."20".
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text;
        for (int i = 1; i <= 20; ++i)
            text += std::to_string(i) + " ";
        BuildTree(&model, text.c_str());
        window = std::make_unique<ZafWindow>(0, 0, 320, 120);
        view = new GridView(0, 0, 300, 100, &model, 100, 20, 3);
        window->Add(view);
        Messager::Link(view, &listener);
    }

    // The colour of a pixel of the view as it paints now.
    QRgb Pixel(int x, int y) {
        QImage image = view->Peer()->grab().toImage();
        return image.pixel(x, y) & 0xFFFFFF;
    }
    void Press(int x, int y, bool twice = false) {
        ZafEventStruct e(ZafEvMouse, view);
        e.position = {x, y};
        e.mouseFlags = ZafMouseLeftDown | ZafMouseLeftChange;
        e.modifiers = twice ? ZafModDoubleClick : 0;
        view->Event(e);
    }
    void Type(char key) {
        ZafEventStruct e(ZafEvKey, view);
        e.key = static_cast<unsigned char>(key);
        e.modifiers = ZafModKeyPress;
        view->Event(e);
    }
    std::vector<int32_t> Selected() {
        std::vector<int32_t> items;
        for (int32_t i = 1; i <= model.Count(); ++i) {
            if (model.IsSelected(i))
                items.push_back(i);
        }
        return items;
    }

    OutlineModel model;
    Listener listener;
    std::unique_ptr<ZafWindow> window;
    GridView* view = nullptr;
};

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST_F(GridViewTest, CellsShowTheSelection) {
    model.SetSelected(5, true);
    EXPECT_EQ(Pixel(150, 30), kBlack);
    EXPECT_EQ(Pixel(50, 30), kWhite);
    EXPECT_NE(Pixel(100, 30), kWhite); // the frame between cells 4 and 5
}

TEST_F(GridViewTest, ClicksSelectAndReport) {
    Press(250, 25);
    EXPECT_EQ(Selected(), std::vector<int32_t>{6});
    EXPECT_EQ(Pixel(250, 30), kBlack);
    Press(50, 5, true);
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    EXPECT_EQ(Pixel(250, 30), kWhite);
    EXPECT_EQ(listener.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 0}, {1, 1}}));
}

TEST_F(GridViewTest, TypedNumbersSelectAndScrollIntoView) {
    win32::testing::SetClock(50000);
    Type('x');
    Type('1');
    Type('2');
    EXPECT_EQ(Selected(), std::vector<int32_t>{12});
    EXPECT_EQ(view->ScrollTop(), 0);
    win32::testing::AdvanceClock(3000);
    Type('2');
    Type('0');
    EXPECT_EQ(Selected(), std::vector<int32_t>{20});
    // Row 7 of the grid (y 120 to 140) is now in view, at the bottom.
    EXPECT_EQ(view->ScrollTop(), 41);
    EXPECT_EQ(Pixel(150, 120 - 41 + 10), kBlack);
    win32::testing::UseRealClock();
}

TEST_F(GridViewTest, EditCommandsThroughTheirCodes) {
    ListClipboard::Shared().Empty();
    EXPECT_TRUE(view->HandleMessage(cmdSelectAll, nullptr));
    EXPECT_EQ(Pixel(50, 90), kBlack);
    EXPECT_TRUE(view->HandleMessage(cmdCopy, nullptr));
    EXPECT_EQ(ListClipboard::Shared().mStrs.mList.Count(), 20);

    Press(150, 10);
    EXPECT_TRUE(view->HandleMessage(cmdCut, nullptr));
    EXPECT_EQ(model.Count(), 19);
    EXPECT_EQ(ListClipboard::Shared().mStrs.mList.Count(), 1);
    EXPECT_EQ(Pixel(150, 10), kWhite); // item 3 moved into the place of item 2
    Press(50, 10);
    EXPECT_TRUE(view->HandleMessage(cmdPaste, nullptr));
    EXPECT_EQ(DumpTree(&model).substr(0, 9), "1 *2 3 4 ");
    EXPECT_TRUE(view->HandleMessage(cmdClear, nullptr));
    EXPECT_EQ(model.Count(), 19);
    EXPECT_EQ(Selected(), std::vector<int32_t>{});
}

// A framework window, open, holding a grid of 100 x 20 cells `perRow` to a row, `height` pixels
// high, which is the window's current object. The window manager owns the window.
std::pair<TvWindow*, GridView*> OpenGridWindow(OutlineModel* model, int height, int perRow) {
    auto* window = new TvWindow(320, 140, "Lists", nullptr);
    auto* view = new GridView(0, 0, 300, height, model, 100, 20, perRow);
    window->Add(view);
    window->OpenWindow();
    window->SetCurrent(view);
    return {window, view};
}

// A listener that closes the window when it is told of an item: the view goes in the middle of
// its own report. Nothing touches it afterwards, neither Send nor the type-ahead's scrolling (ASan
// saw both), and the listeners after the closer are not told.
TEST(GridViewInWindow, AListenerThatClosesTheWindowEndsTheReport) {
    class Closer : public Messager {
    public:
        bool HandleMessage(int32_t, void*) override {
            ++told;
            if (window != nullptr)
                std::exchange(window, nullptr)->CloseWindow();
            return true;
        }
        TvWindow* window = nullptr;
        int told = 0;
    };
    for (const char* gesture : {"click", "digit"}) {
        OutlineModel model;
        BuildTree(&model, "a b c d e f g h i j k l m n o p q r s t");
        const auto opened = OpenGridWindow(&model, 40, 1);
        TvWindow* window = opened.first;
        GridView* view = opened.second;
        Closer closer;
        Listener after;
        Messager::Link(view, &closer);
        Messager::Link(view, &after);
        closer.window = window;
        ZafEventStruct e(ZafEvMouse, view);
        if (std::string(gesture) == "click") {
            e.position = {10, 5};
            e.mouseFlags = ZafMouseLeftDown | ZafMouseLeftChange;
        } else {
            e.type = ZafEvKey;
            e.key = '9'; // an item below the visible rows: the view would scroll to it
            e.modifiers = ZafModKeyPress;
        }
        ZafWindowManager::Instance()->Event(e);
        EXPECT_EQ(closer.told, 1) << gesture;
        EXPECT_TRUE(after.reports.empty()) << gesture;
        EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0) << gesture;
        EXPECT_EQ(after.mListeners.Count(), 0) << gesture;
    }
}

// The view in a framework window, reached the way input reaches it: the window manager hands
// each event to the window, whose handler turns Ctrl+C and Ctrl+X into commands for the current
// object and leaves clicks and digits to the kit's usual handling, which gives them to the view.
TEST(GridViewInWindow, InputTravelsThroughTheWindow) {
    OutlineModel model;
    BuildTree(&model, "a b c d e f");
    GridView* view = OpenGridWindow(&model, 100, 3).second;
    ZafWindowManager* windows = ZafWindowManager::Instance();
    auto send = [&](ZafEventStruct e) {
        e.target = view;
        windows->Event(e);
    };
    ZafEventStruct press(ZafEvMouse);
    press.position = {150, 5};
    press.mouseFlags = ZafMouseLeftDown | ZafMouseLeftChange;
    send(press);
    EXPECT_EQ(DumpTree(&model), "a *b c d e f");

    win32::testing::SetClock(70000);
    ZafEventStruct key(ZafEvKey);
    key.modifiers = ZafModKeyPress;
    key.key = '-';
    send(key);
    key.key = '5';
    send(key);
    EXPECT_EQ(DumpTree(&model), "a b c d *e f");
    win32::testing::UseRealClock();

    ListClipboard::Shared().Empty();
    key.modifiers = ZafModKeyPress | ZafModCtrl;
    key.key = 'C';
    send(key);
    EXPECT_EQ(ListClipboard::Shared().mStrs.mList.Count(), 1);
    key.key = 'X';
    send(key);
    EXPECT_EQ(DumpTree(&model), "a b c d f");
    windows->CloseAll();
}

} // namespace
