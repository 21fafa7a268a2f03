#include "ui/TvScrollable.h"

#include "UiFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/User.h"
#include "support/Keyboard.h"
#include "ui/EditField.h"
#include "ui/TvMenuBar.h"
#include "ui/TvScroller.h"
#include "ui/TvWindow.h"
#include "util/ListClipboard.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace {

// Wants a set size and writes down each hook call.
class Content : public TvScrollable {
public:
    Content(int32_t w, int32_t h, bool draggable = true)
        : TvScrollable(false, 20, draggable), wantW(w), wantH(h) {}
    void AdjustContentSize(int32_t* width, int32_t* height) override {
        ++adjusts;
        *width = wantW;
        *height = wantH;
    }
    void ContentResized(int32_t dw, int32_t dh) override {
        log.push_back("resized " + std::to_string(dw) + "," + std::to_string(dh));
    }
    void MousePressed(int32_t, int32_t, uint32_t) override { log.push_back("pressed"); }
    void MouseClicked(int32_t, int32_t, bool doubleClick, uint32_t) override {
        log.push_back(doubleClick ? "clicked double" : "clicked");
    }
    void KeyTyped(uint8_t key, uint32_t) override {
        log.push_back(std::string("key ") + char(key));
    }
    void BeginDrag() override {
        TvScrollable::BeginDrag();
        log.push_back("begin drag");
    }
    void EndDragTracking(int32_t, int32_t) override { log.push_back("end tracking"); }
    void Drop(TvScrollable* source) override {
        log.push_back(source == this ? "drop self" : "drop other");
    }
    ZafEventType Event(const ZafEventStruct& event) override {
        if (event.type == ZafEvRedisplay)
            ++redisplays;
        return TvScrollable::Event(event);
    }
    void FocusGained() override {
        ++gained;
        TvScrollable::FocusGained();
    }
    void FocusLost() override {
        ++lost;
        TvScrollable::FocusLost();
    }
    int32_t wantW, wantH;
    int gained = 0;
    int lost = 0;
    int adjusts = 0;
    int redisplays = 0;
    std::vector<std::string> log;
};

class TvScrollableTest : public ::testing::Test {
protected:
    // A 300 x 200 frame in a window, holding content that wants w x h.
    Content* Make(int32_t w, int32_t h, int32_t left = 10) {
        if (window == nullptr) {
            window = new TvWindow(700, 300, "Scroll", nullptr);
            window->OpenWindow();
        }
        auto* scroller = new TvScroller(left, 10, 300, 200);
        window->Add(scroller);
        auto* content = new Content(w, h);
        scroller->Add(content);
        Drain(); // the frame asks the new content to fit
        content->log.clear();
        return content;
    }
    void TearDown() override {
        ZafWindowManager::Instance()->CloseAll();
        PendingDragSource = nullptr;
        PressedScrollable = nullptr;
    }
    static TvScroller* Frame(Content* c) { return c->Scroller(); }
    TvWindow* window = nullptr;
};

TEST_F(TvScrollableTest, ClientSizeWithAndWithoutBars) {
    Content* c = Make(100, 100);
    int32_t w = 0, h = 0;
    Frame(c)->GetClientSize(&w, &h, true);
    EXPECT_EQ(w, 300 - ScrollBarWidth);
    EXPECT_EQ(h, 200 - ScrollBarHeight);
    Frame(c)->GetClientSize(&w, &h, false);
    EXPECT_EQ(w, 295);
    EXPECT_EQ(h, 195);
    // On the standard metrics of 16.
    EXPECT_EQ(w + 5 - ScrollBarWidth, 279);
}

TEST_F(TvScrollableTest, ResyncFitsTheContentToTheFrame) {
    Content* small = Make(100, 100);
    EXPECT_EQ(small->Region(), (ZafRegionStruct{0, 0, 295, 195}));
    EXPECT_EQ(Frame(small)->VirtualWidth(), 296);
    EXPECT_EQ(Frame(small)->VirtualHeight(), 196);

    Content* tall = Make(100, 500, 320);
    EXPECT_EQ(tall->Region(), (ZafRegionStruct{0, 0, 300 - ScrollBarWidth, 500}));
    EXPECT_EQ(Frame(tall)->VirtualWidth(), 301 - ScrollBarWidth);
    EXPECT_EQ(Frame(tall)->VirtualHeight(), 501);
    // The tall content fills the room beside the bar exactly.
    EXPECT_EQ(Frame(tall)->ClientRegion().Width(), Frame(tall)->VirtualWidth());
    tall->wantW = 150; // still narrower than the view
    tall->Resync(false);
    EXPECT_TRUE(tall->log.empty());
    tall->wantH = 700;
    tall->Resync(false);
    EXPECT_EQ(tall->log, (std::vector<std::string>{"resized 0,200"}));

    // Nothing changed: no resize; a repaint only when asked.
    tall->log.clear();
    const int adjusts = tall->adjusts;
    tall->Resync(false);
    tall->Resync(false);
    EXPECT_EQ(tall->redisplays, 0);
    tall->Resync(true);
    EXPECT_EQ(tall->redisplays, 1);
    EXPECT_TRUE(tall->log.empty());
    EXPECT_EQ(tall->adjusts, adjusts + 6); // asked twice on each pass
}

TEST_F(TvScrollableTest, ScrollPositionsStayInsideTheContent) {
    Content* tall = Make(100, 500);
    TvScroller* frame = Frame(tall);
    EXPECT_EQ(frame->ClientRegion().Height(), 196);
    frame->SetVScroll(1000);
    EXPECT_EQ(frame->VScroll(), 305);
    frame->SetVScroll(-5);
    EXPECT_EQ(frame->VScroll(), 0);
    frame->SetHScroll(40); // the content is no wider than the view
    EXPECT_EQ(frame->HScroll(), 0);
    // Shrinking the content brings the position back inside it.
    frame->SetVScroll(305);
    tall->wantH = 300;
    tall->Resync(false);
    EXPECT_EQ(frame->VScroll(), 301 - 196);
}

TEST_F(TvScrollableTest, ScrollByAndAutoScroll) {
    Content* big = Make(2000, 2000);
    TvScroller* frame = Frame(big);
    frame->SetHScroll(800);
    frame->SetVScroll(800);
    int32_t h, v, hEnd, vEnd;
    big->GetVisibleRange(&h, &v, &hEnd, &vEnd);
    ASSERT_EQ(h, 800);
    const int32_t visible = frame->ClientRegion().Width();
    EXPECT_EQ(hEnd, h + visible - 1);
    EXPECT_EQ(vEnd, v + frame->ClientRegion().Height());
    const int32_t midY = v + 90;
    big->AutoScroll(h + 4, midY); // left band: (4 - 20) / 2
    EXPECT_EQ(frame->HScroll(), 792);
    big->AutoScroll(792 + 30, midY); // between the bands
    EXPECT_EQ(frame->HScroll(), 792);
    big->AutoScroll(792 + visible - 1, midY); // the right edge: 20 / 2
    EXPECT_EQ(frame->HScroll(), 802);
    big->AutoScroll(802 + visible + 50, midY); // beyond the view
    EXPECT_EQ(frame->HScroll(), 802);
    EXPECT_EQ(frame->VScroll(), 800);

    // At the far edge ScrollBy goes no further.
    const int32_t last = 2001 - visible;
    frame->SetHScroll(5000);
    EXPECT_EQ(frame->HScroll(), last);
    big->ScrollBy(50, 0);
    EXPECT_EQ(frame->HScroll(), last);
    big->ScrollBy(-50, 0);
    EXPECT_EQ(frame->HScroll(), last - 50);
}

TEST_F(TvScrollableTest, WithoutAScrollerNothingMoves) {
    Content loose(500, 500);
    loose.Resync(true);
    loose.ScrollBy(10, 10);
    loose.AutoScroll(0, 0);
    EXPECT_EQ(loose.adjusts, 0);
    ListClipboard clipboard;
    int item = 0;
    clipboard.mPtrs.Add(&item);
    EXPECT_FALSE(loose.CopySelection(&clipboard));
    EXPECT_EQ(clipboard.mPtrs.Count(), 0u);
}

// Mouse input goes through the window, as the windowing system delivers it (with the grab of the
// widget that got the press).
QWindow* WindowOf(QWidget* w) {
    return w->window()->windowHandle();
}
QPoint InWindow(QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

TEST_F(TvScrollableTest, ClicksNeedPressAndReleaseOnTheSameScrollable) {
    Content* a = Make(100, 100);
    Content* b = Make(100, 100, 320);
    QTest::mouseClick(WindowOf(a->Peer()), Qt::LeftButton, {}, InWindow(a->Peer(), {20, 20}));
    Drain();
    EXPECT_EQ(a->log, (std::vector<std::string>{"pressed", "clicked"}));
    EXPECT_EQ(PressedScrollable, nullptr);
    a->log.clear();
    // A release that reaches another scrollable than the press did.
    QTest::mousePress(WindowOf(a->Peer()), Qt::LeftButton, {}, InWindow(a->Peer(), {20, 20}));
    Drain();
    EXPECT_EQ(PressedScrollable, a);
    ZafEventStruct release(ZafEvMouse, b);
    release.mouseFlags = ZafMouseLeftChange;
    ZafWindowManager::Instance()->Event(release);
    EXPECT_EQ(a->log, (std::vector<std::string>{"pressed"}));
    EXPECT_TRUE(b->log.empty());
    EXPECT_EQ(PressedScrollable, nullptr);
    QTest::mouseRelease(WindowOf(a->Peer()), Qt::LeftButton, {}, InWindow(a->Peer(), {20, 20}));
    Drain();
    EXPECT_EQ(a->log, (std::vector<std::string>{"pressed"}));
    a->log.clear();
    QTest::mouseDClick(WindowOf(a->Peer()), Qt::LeftButton, {}, InWindow(a->Peer(), {30, 30}));
    Drain();
    EXPECT_EQ(a->log, (std::vector<std::string>{"pressed", "clicked", "clicked double"}));
    // A right click is no click.
    a->log.clear();
    QTest::mouseClick(WindowOf(a->Peer()), Qt::RightButton, {}, InWindow(a->Peer(), {20, 20}));
    Drain();
    EXPECT_TRUE(a->log.empty());
}

TEST_F(TvScrollableTest, KeysReachKeyTyped) {
    Content* a = Make(100, 100);
    window->SetCurrent(a);
    Drain();
    keyboard::Press(Qt::Key_K);
    Drain();
    EXPECT_EQ(a->log, (std::vector<std::string>{"key k"}));
}

TEST_F(TvScrollableTest, DragFromOneScrollableDropsOnTheOther) {
    Content* a = Make(100, 100);
    Content* b = Make(100, 100, 320);
    // The pointer stays with the widget it was pressed on, so every event goes to a's peer.
    QWindow* w = WindowOf(a->Peer());
    const QPoint overB = InWindow(b->Peer(), {40, 40});
    QTest::mousePress(w, Qt::LeftButton, {}, InWindow(a->Peer(), {20, 20}));
    QTest::mouseMove(w, InWindow(a->Peer(), {60, 20}));
    QTest::mouseMove(w, overB);
    QTest::mouseRelease(w, Qt::LeftButton, {}, overB);
    Drain();
    EXPECT_EQ(a->log, (std::vector<std::string>{"pressed", "begin drag", "end tracking"}));
    EXPECT_EQ(b->log, (std::vector<std::string>{"end tracking", "drop other"}));
    EXPECT_EQ(PendingDragSource, nullptr);
    EXPECT_FALSE(ZafWindowManager::Instance()->DragInProgress());
}

TEST_F(TvScrollableTest, DropWithoutASourceOnlyEndsTracking) {
    Content* a = Make(100, 100);
    Content* b = Make(100, 100, 320);
    ZafEventStruct drop(ZafEvDrop, b);
    b->Event(drop);
    EXPECT_EQ(b->log, (std::vector<std::string>{"end tracking"}));
    // A source that does not agree to be dragged leaves nothing pending.
    a->Event(ZafEventStruct(ZafEvDragBegin, a));
    EXPECT_EQ(PendingDragSource, a);
    Content still(10, 10, false);
    still.BeginDrag();
    EXPECT_EQ(PendingDragSource, nullptr);
}

// The objects of a window, windows inside it excepted, that report the focus.
int FocusedObjects(const ZafWindow* window) {
    int focused = 0;
    for (int32_t i = 0; i < window->ChildCount(); ++i) {
        ZafWindowObject* child = window->Child(i);
        if (auto* inner = dynamic_cast<ZafWindow*>(child))
            focused += FocusedObjects(inner);
        else
            focused += child->Focus() ? 1 : 0;
    }
    return focused;
}

// A scrolled view beside an edit field, with an Edit menu whose Copy follows the focused object:
// the field copies, the view does not. However the focus moves, by the user's clicks or by the
// program, exactly one object reports it, the one that last got it; the view is told of every
// gain and loss; the window's innermost current object, the menu and the keyboard follow.
TEST_F(TvScrollableTest, FocusMovesBetweenAFieldAndAViewInsideTheWindow) {
    window = new TvWindow(500, 300, "Focus", nullptr);
    auto* bar = new TvMenuBar;
    ZafButton* copy = bar->AddEntry(bar->AddItem("Edit"), "Copy", ZafEvCopy);
    window->SetMenuBar(bar);
    EditField* field = window->AddEditField(320, 40, 120, 0, 0);
    auto* scroller = new TvScroller(10, 40, 300, 200);
    window->Add(scroller);
    auto* view = new Content(100, 100);
    scroller->Add(view);
    window->OpenWindow();
    Drain();
    ZafWindowManager::Instance()->WindowActivated(window);

    struct Move {
        const char* what;
        std::function<void()> move;
        bool viewHasIt;
        int gained, lost;
    };
    auto click = [](ZafWindowObject* object) {
        return [object] {
            QTest::mouseClick(WindowOf(object->Peer()), Qt::LeftButton, {},
                              InWindow(object->Peer(), {5, 5}));
            Drain();
        };
    };
    auto program = [](ZafWindowObject* object) {
        return [object] {
            object->SetFocus(true);
            Drain();
        };
    };
    const Move moves[] = {
        {"click the view", click(view), true, 1, 0},
        {"click the field", click(field), false, 1, 1},
        {"click the view again", click(view), true, 2, 1},
        {"the program focuses the field", program(field), false, 2, 2},
        {"the program focuses the view", program(view), true, 3, 2},
        {"click the field once more", click(field), false, 3, 3},
        {"the program focuses the frame", program(scroller), true, 4, 3},
        {"the program focuses the field again", program(field), false, 4, 4},
    };
    for (const Move& m : moves) {
        m.move();
        ZafWindowObject* focused = m.viewHasIt ? static_cast<ZafWindowObject*>(view) : field;
        EXPECT_EQ(FocusedObjects(window), 1) << m.what;
        EXPECT_TRUE(focused->Focus()) << m.what;
        EXPECT_EQ(window->InnermostCurrent(), focused) << m.what;
        EXPECT_EQ(view->gained, m.gained) << m.what;
        EXPECT_EQ(view->lost, m.lost) << m.what;
        EXPECT_EQ(copy->Disabled(), m.viewHasIt) << m.what;
        // A key typed now reaches the object that has the focus, and no other.
        view->log.clear();
        field->SetText("");
        keyboard::Press(Qt::Key_K);
        Drain();
        EXPECT_EQ(view->log,
                  m.viewHasIt ? std::vector<std::string>{"key k"} : std::vector<std::string>{})
            << m.what;
        EXPECT_STREQ(field->Text(), m.viewHasIt ? "" : "k") << m.what;
    }
    // The window loses the focus and gets it back: the view with it, which had it last.
    program(view)();
    window->SetFocus(false);
    Drain();
    EXPECT_EQ(FocusedObjects(window), 0);
    EXPECT_EQ(view->lost, 5);
    window->SetFocus(true);
    Drain();
    EXPECT_EQ(FocusedObjects(window), 1);
    EXPECT_TRUE(view->Focus());
    EXPECT_EQ(view->gained, 6);
    EXPECT_EQ(window->InnermostCurrent(), view);
    // Keys go to the view, which has the focus again.
    view->log.clear();
    keyboard::Press(Qt::Key_K);
    Drain();
    EXPECT_EQ(view->log, (std::vector<std::string>{"key k"}));
}

} // namespace
