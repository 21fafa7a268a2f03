#include "platform/kit/ZafTimeline.h"

#include "KitFixture.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindow.h"
#include "support/Keyboard.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr ZafEventType kSeek = 0x5365656b; // 'Seek'

// A window that does what a movie window does with a timeline: each request it takes it notes
// and shows at once. It notes the keys that reach it, too.
class SeekWindow : public ZafWindow {
public:
    SeekWindow() : ZafWindow(0, 0, 640, 120) {}
    ZafEventType Event(const ZafEventStruct& event) override {
        if (event.type == kSeek && timeline != nullptr) {
            seeks.push_back(timeline->RequestedFrame());
            timeline->SetCurrent(timeline->RequestedFrame());
            return event.type;
        }
        if (event.IsKey() && (event.modifiers & ZafModKeyPress) != 0) {
            keys.push_back(event.key);
        }
        return ZafWindow::Event(event);
    }
    ZafTimeline* timeline = nullptr;
    std::vector<int32_t> seeks;
    std::vector<int32_t> keys;
};

class ZafTimelineTest : public KitTest {
protected:
    void SetUp() override {
        window = new SeekWindow;
        button = new ZafButton(20, 80, 80, 24, "Play");
        timeline = new ZafTimeline(20, 30, 600, 40);
        timeline->SetValue(kSeek);
        timeline->SetRange(1, 300);
        window->timeline = timeline;
        window->Add(button);
        window->Add(timeline);
        ZafWindowManager::Instance()->Add(window);
        Deliver();
    }

    QWidget* Peer() const { return timeline->Peer(); }
    QPoint At(int32_t frame) const { return {timeline->PixelOf(frame), 10}; }

    // Real input, as Qt delivers it to the peer.
    void Press(QPoint at) { QTest::mousePress(Peer(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(Peer(), Qt::LeftButton, {}, at); }
    void DragTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, Peer()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Peer(), &move);
    }
    void Wheel(int angle) {
        const QPointF at(300, 10);
        QWheelEvent wheel(at, Peer()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Peer(), &wheel);
    }

    SeekWindow* window = nullptr;
    ZafButton* button = nullptr;
    ZafTimeline* timeline = nullptr;
};

struct PixelCase {
    int32_t x, left, width, first, last, frame;
};

TEST(ZafTimelineMapping, PixelToFrameAndBack) {
    // A track of 588 pixels from 6, as on a control 600 wide.
    const PixelCase cases[] = {
        {6, 6, 588, 0, 23, 0},                    // the left end is first
        {593, 6, 588, 0, 23, 23},                 // the right end is last
        {-500, 6, 588, 0, 23, 0},                 // a pointer dragged out of the control clamps
        {5000, 6, 588, 0, 23, 23},                //
        {299, 6, 588, 0, 23, 11},                 // 293 pixels in: frame 11.48
        {6, 6, 588, 1, 24, 1},                    // series from 1
        {593, 6, 588, 17, 3016, 3016},            // several frames a pixel: both ends in reach
        {300, 6, 588, 17, 3016, 1519},            // 294 * 2999 / 587 = 1502.05 past 17
        {593, 6, 588, 0, 2000000000, 2000000000}, // no overflow on huge numbers
        {100, 6, 588, 5, 5, 5},                   // one frame: everywhere
        {100, 6, 588, 5, 4, 5},                   // an empty range gives first
        {100, 6, 0, 5, 9, 5},                     // so does an empty track
        {100, 6, 1, 5, 9, 5},                     // a one-pixel track is all first
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(ZafTimeline::FrameAtPixel(c.x, c.left, c.width, c.first, c.last), c.frame)
            << "x " << c.x << " on " << c.first << ".." << c.last;
    }
    const PixelCase marks[] = {
        {6, 6, 588, 0, 23, 0},         // first's mark is the left end
        {593, 6, 588, 0, 23, 23},      // last's the right end
        {6, 6, 588, 0, 23, -7},        // out of the range: clamped
        {593, 6, 588, 0, 23, 99},      //
        {299, 6, 588, 5, 5, 5},        // one frame: the middle
        {593, 6, 588, 17, 3016, 3016}, //
        {300, 6, 588, 17, 3016, 1519}, // (1502 * 587 + 1499) / 2999 = 294
        {593, 6, 588, 0, 2000000000, 2000000000},
        {6, 6, 588, 5, 4, 5}, // empty: the left end
    };
    for (const PixelCase& c : marks) {
        EXPECT_EQ(ZafTimeline::PixelOfFrame(c.frame, c.left, c.width, c.first, c.last), c.x)
            << "frame " << c.frame << " on " << c.first << ".." << c.last;
    }
    // With a pixel or more a frame, every frame's mark maps back to it, in order.
    for (const auto& [first, last] : {std::pair{0, 23}, {1, 300}, {10, 597}}) {
        int32_t before = -1;
        for (int32_t f = first; f <= last; ++f) {
            const int32_t x = ZafTimeline::PixelOfFrame(f, 6, 588, first, last);
            EXPECT_EQ(ZafTimeline::FrameAtPixel(x, 6, 588, first, last), f);
            EXPECT_GT(x, before);
            before = x;
        }
    }
}

struct StepCase {
    int32_t first, last, width, labelWidth, step;
};

TEST(ZafTimelineMapping, TickStepIsTheLeastThatKeepsLabelsApart) {
    const StepCase cases[] = {
        {0, 23, 588, 20, 1},                 // 24.5 pixels a frame: every frame
        {0, 23, 588, 25, 2},                 // just too close for 1
        {1, 300, 588, 26, 20},               // 13.3 frames a label: 20
        {17, 3016, 588, 32, 200},            // 163 frames a label
        {17, 3016, 588, 40, 500},            // 204: past 200
        {0, 2000000000, 588, 90, 500000000}, // no overflow
        {5, 5, 588, 20, 1},                  // one frame
        {0, 9, 50, 600, 10},                 // no step fits: the whole range is enough
        {5, 4, 588, 20, 0},                  // empty range: no ticks
        {0, 23, 0, 20, 0},                   // empty track
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(ZafTimeline::TickStep(c.first, c.last, c.width, c.labelWidth), c.step)
            << c.first << ".." << c.last << " on " << c.width << ", labels " << c.labelWidth;
    }
}

TEST_F(ZafTimelineTest, ClickDragAndWheelRequestTheNewestFrameInOneEvent) {
    Press(At(50));
    EXPECT_EQ(timeline->RequestedFrame(), 50);
    EXPECT_TRUE(timeline->RequestPending());
    DragTo(At(60));
    DragTo(At(70));
    Release(At(70));
    EXPECT_EQ(timeline->RequestedFrame(), 70);
    Deliver();
    // One event for the three requests, and the window read the newest frame.
    EXPECT_EQ(window->seeks, std::vector<int32_t>{70});
    EXPECT_EQ(timeline->Current(), 70);
    EXPECT_FALSE(timeline->RequestPending());

    // Once the window took the event, the next request queues another. The wheel steps from the
    // frame on screen, then from the pending request: down three notches, up one.
    Wheel(-120);
    Wheel(-120);
    Wheel(-120);
    Wheel(120);
    EXPECT_EQ(timeline->RequestedFrame(), 72);
    // A fine wheel steps once its parts make a notch.
    Wheel(-60);
    EXPECT_EQ(timeline->RequestedFrame(), 72);
    Wheel(-60);
    EXPECT_EQ(timeline->RequestedFrame(), 73);
    Deliver();
    EXPECT_EQ(window->seeks, (std::vector<int32_t>{70, 73}));

    // A drag past either end of the control asks for the end frames.
    window->seeks.clear();
    Press(At(150));
    DragTo(QPoint(-300, 10));
    EXPECT_EQ(timeline->RequestedFrame(), 1);
    Deliver();
    DragTo(QPoint(900, 10));
    Release(QPoint(900, 10));
    Deliver();
    EXPECT_EQ(window->seeks, (std::vector<int32_t>{1, 300}));
    // The wheel at the end asks for nothing.
    Wheel(-120);
    Deliver();
    EXPECT_EQ(window->seeks, (std::vector<int32_t>{1, 300}));
    // A move with no button held is no drag.
    QMouseEvent hover(QEvent::MouseMove, At(20), Peer()->mapToGlobal(At(20)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Peer(), &hover);
    Deliver();
    EXPECT_EQ(window->seeks, (std::vector<int32_t>{1, 300}));
}

TEST_F(ZafTimelineTest, NothingIsRequestedWhenDisabledOrWithoutAValue) {
    timeline->SetDisabled(true);
    Press(At(50));
    Release(At(50));
    timeline->RequestFrame(60);
    timeline->SetDisabled(false);
    timeline->SetValue(0);
    timeline->RequestFrame(70);
    Deliver();
    EXPECT_TRUE(window->seeks.empty());
    EXPECT_EQ(timeline->RequestedFrame(), ZafFrameUnset);
}

TEST_F(ZafTimelineTest, RequestsLandOnFramesPresentAndStepsSkipGaps) {
    // Out of order, overlapping, touching and backwards runs are joined or dropped.
    timeline->SetGaps(
        {{30, 35}, {1, 4}, {10, 12}, {13, 19}, {33, 40}, {50, 45}, {25, 25}, {290, 300}});
    EXPECT_EQ(timeline->Gaps(),
              (std::vector<ZafFrameRange>{{1, 4}, {10, 19}, {25, 25}, {30, 40}, {290, 300}}));
    EXPECT_TRUE(timeline->Present(9));
    EXPECT_FALSE(timeline->Present(10));
    EXPECT_FALSE(timeline->Present(19));
    EXPECT_TRUE(timeline->Present(20));
    EXPECT_FALSE(timeline->Present(301));

    struct Case {
        const char* what;
        int32_t current; // the frame on screen before the request
        int32_t click;   // a request for this frame, or
        int32_t steps;   // these steps when click is ZafFrameUnset
        int32_t requested;
    };
    const Case cases[] = {
        {"a gap's early half goes back", 50, 14, 0, 9},
        {"its late half on", 50, 15, 0, 20},
        {"a one-frame gap's tie goes back", 50, 25, 0, 24},
        {"a gap at the start goes on", 50, 2, 0, 5},
        {"a gap at the end goes back", 50, 300, 0, 289},
        {"a step on jumps a gap", 9, ZafFrameUnset, 1, 20},
        {"a step back too", 20, ZafFrameUnset, -1, 9},
        {"and a one-frame gap", 24, ZafFrameUnset, 1, 26},
        {"several steps over two gaps", 24, ZafFrameUnset, 6, 42},
        {"a step back stops at the first present", 6, ZafFrameUnset, -10, 5},
        {"a step on stops at the last present", 287, ZafFrameUnset, 10, 289},
    };
    for (const Case& c : cases) {
        timeline->SetCurrent(c.current);
        if (c.click != ZafFrameUnset) {
            timeline->RequestFrame(c.click);
        } else {
            timeline->Step(c.steps);
        }
        EXPECT_EQ(timeline->RequestedFrame(), c.requested) << c.what;
        Deliver();
    }
    // At the first or the last frame present, a step further asks for nothing.
    window->seeks.clear();
    timeline->SetCurrent(5);
    timeline->Step(-1);
    timeline->SetCurrent(289);
    timeline->Step(1);
    Deliver();
    EXPECT_TRUE(window->seeks.empty());
    // A series missing every number has nothing to ask for.
    timeline->SetGaps({{1, 300}});
    timeline->RequestFrame(100);
    Deliver();
    EXPECT_TRUE(window->seeks.empty());
}

ZafWindowObject* Focused() {
    return ZafWindowObject::ObjectOfWidget(QApplication::focusWidget());
}

TEST_F(ZafTimelineTest, TabAndAClickFocusItAndItsKeysGoToTheWindow) {
    ASSERT_EQ(Focused(), button);
    keyboard::Press(Qt::Key_Tab);
    Deliver();
    ASSERT_EQ(Focused(), timeline);
    EXPECT_EQ(window->Current(), timeline);
    window->keys.clear();
    for (const Qt::Key key :
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Space}) {
        keyboard::Press(key);
    }
    Deliver();
    EXPECT_EQ(window->keys,
              (std::vector<int32_t>{ZafKeyRight, ZafKeyLeft, ZafKeyHome, ZafKeyEnd, ' '}));
    EXPECT_TRUE(window->seeks.empty());
    // Tab goes on from it: the kit hands Tab back and the peer keeps none.
    keyboard::Press(Qt::Key_Tab);
    Deliver();
    EXPECT_EQ(Focused(), button);
    // A click takes the focus too (a button's does not).
    Press(At(40));
    Release(At(40));
    Deliver();
    EXPECT_EQ(Focused(), timeline);
    EXPECT_EQ(window->Current(), timeline);
    EXPECT_EQ(window->seeks, std::vector<int32_t>{40});
}

std::vector<int> valueChanges;
QObject* valueObject = nullptr;

void NoteValueChange(QAccessibleEvent* event) {
    if (event->type() == QAccessible::ValueChanged && event->object() == valueObject) {
        valueChanges.push_back(static_cast<QAccessibleValueChangeEvent*>(event)->value().toInt());
    }
}

TEST_F(ZafTimelineTest, AssistiveTechnologySeesASliderOverTheFrames) {
    timeline->SetAccessibleName("Timeline");
    timeline->SetCurrent(120);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(Peer());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Timeline"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("120"));
    EXPECT_TRUE(slider->state().focusable);
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 120);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 300);
    timeline->SetRange(17, 3016);
    EXPECT_EQ(value->minimumValue().toInt(), 17);
    EXPECT_EQ(value->maximumValue().toInt(), 3016);

    // Setting the value asks for the frame as a click does; the value follows the window.
    value->setCurrentValue(200);
    EXPECT_EQ(value->currentValue().toInt(), 120);
    Deliver();
    EXPECT_EQ(window->seeks, std::vector<int32_t>{200});
    EXPECT_EQ(value->currentValue().toInt(), 200);

    // Each change of the frame on screen is announced once, with its value.
    valueObject = Peer();
    valueChanges.clear();
    // Qt hands no news to its update handler while no assistive technology listens, which the
    // offscreen platform never has: the kit's announce hook sees what the peer tells Qt.
    zafpeer::SetAnnounceHook(&NoteValueChange);
    timeline->SetCurrent(201);
    timeline->SetCurrent(201);
    timeline->SetCurrent(17);
    zafpeer::SetAnnounceHook(nullptr);
    valueObject = nullptr;
    EXPECT_EQ(valueChanges, (std::vector<int>{201, 17}));
}

// Counts the peer's paints.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    int paints = 0;
};

TEST_F(ZafTimelineTest, PaintsTheMarkerTheInOutRangeTheGapsAndTheFocus) {
    timeline->SetCurrent(120);
    timeline->SetInOut(50, 200);
    timeline->SetGaps({{80, 90}, {240, 260}});
    const QImage image = Peer()->grab().toImage();
    if (const char* path = std::getenv("TV_TIMELINE_PICTURE")) {
        image.save(QString::fromUtf8(path));
    }
    const ZafRegionStruct track = timeline->TrackRegion();
    ASSERT_GT(track.Height(), 8);
    ASSERT_EQ(image.width(), 600);
    // Above the gap marks and below the marker's head.
    const int upper = track.top + track.Height() / 2 - 2;
    const int lower = track.bottom - 1;
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };

    // The marker: the darkest pixels of the row, at the mark of 120 and no wider than three.
    const int marker = timeline->PixelOf(120);
    int darkest = 255;
    for (int x = track.left; x <= track.right; ++x) {
        darkest = std::min(darkest, at(x, upper).lightness());
    }
    EXPECT_EQ(at(marker, upper).lightness(), darkest);
    EXPECT_LT(darkest, 100);
    for (int x = track.left; x <= track.right; ++x) {
        if (at(x, upper).lightness() == darkest) {
            EXPECT_LE(std::abs(x - marker), 1) << "x " << x;
        }
    }

    // The shading: the frames from in to out, and no others.
    const QColor outside = at(timeline->PixelOf(30), upper);
    const QColor inside = at(timeline->PixelOf(100), upper);
    EXPECT_NE(inside, outside);
    EXPECT_EQ(at(timeline->PixelOf(180), upper), inside);
    EXPECT_EQ(at(timeline->PixelOf(250), upper), outside);
    int firstShaded = -1;
    int lastShaded = -1;
    // Inside the track's border.
    for (int x = track.left + 1; x < track.right; ++x) {
        if (at(x, upper) != outside && std::abs(x - marker) > 4) {
            firstShaded = firstShaded < 0 ? x : firstShaded;
            lastShaded = x;
        }
    }
    EXPECT_EQ(timeline->FrameAt(firstShaded), 50);
    EXPECT_EQ(timeline->FrameAt(firstShaded - 1), 49);
    EXPECT_EQ(timeline->FrameAt(lastShaded), 200);
    EXPECT_EQ(timeline->FrameAt(lastShaded + 1), 201);

    // The gaps: marked along the lower half, and only there.
    auto reddish = [](const QColor& c) { return c.red() > c.green() + 60; };
    EXPECT_TRUE(reddish(at(timeline->PixelOf(85), lower)));
    EXPECT_TRUE(reddish(at(timeline->PixelOf(250), lower)));
    EXPECT_FALSE(reddish(at(timeline->PixelOf(100), lower)));
    EXPECT_FALSE(reddish(at(timeline->PixelOf(85), upper)));

    // The focus shows around the control.
    ASSERT_FALSE(Peer()->hasFocus());
    timeline->SetFocus(true);
    Deliver();
    ASSERT_TRUE(Peer()->hasFocus());
    const QImage focused = Peer()->grab().toImage();
    EXPECT_NE(focused.pixelColor(0, 20), image.pixelColor(0, 20));
    EXPECT_EQ(focused.pixelColor(300, 20), image.pixelColor(300, 20));
}

TEST_F(ZafTimelineTest, TheProgramsSettersRepaintOnlyWhatChanged) {
    PaintCounter counter;
    Peer()->installEventFilter(&counter);
    timeline->SetCurrent(120);
    timeline->SetInOut(50, 200);
    timeline->SetGaps({{80, 90}});
    QApplication::processEvents();
    ASSERT_GT(counter.paints, 0) << "the window must be on screen for this test";
    counter.paints = 0;
    timeline->SetCurrent(120);
    timeline->SetInOut(50, 200);
    timeline->SetGaps({{80, 85}, {86, 90}});
    timeline->SetRange(1, 300);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    timeline->SetCurrent(121);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    Peer()->removeEventFilter(&counter);
    Deliver();
    EXPECT_TRUE(window->seeks.empty()) << "the program's setters ask for nothing";
}

} // namespace
