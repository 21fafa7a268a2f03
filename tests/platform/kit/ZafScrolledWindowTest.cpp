#include "platform/kit/ZafDialogWindow.h"

#include "KitFixture.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafScrolledWindow.h"
#include "platform/kit/ZafWindowManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace {

TEST(ZafScrolledWindowTest, BarsTakeRoomOnlyWhenTheContentIsLarger) {
    auto* window = new ZafWindow(0, 0, 400, 300);
    auto* frame = new ZafScrolledWindow(10, 10, 300, 200);
    auto* content = new ZafWindowObject(0, 0, 100, 100);
    window->Add(frame);
    frame->Add(content);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    const int32_t bar = ZafScrolledWindow::BarThickness();
    ASSERT_GT(bar, 0);

    // Inside a border of 2.
    EXPECT_EQ(frame->ClientRegion(), (ZafRegionStruct{2, 2, 297, 197}));
    frame->SetVirtualHeight(500); // a vertical bar
    EXPECT_EQ(frame->ClientRegion(), (ZafRegionStruct{2, 2, 297 - bar, 197}));
    frame->SetVirtualWidth(296 - bar); // fits beside the bar: still no horizontal one
    EXPECT_EQ(frame->ClientRegion().Height(), 196);
    frame->SetVirtualWidth(297 - bar);
    EXPECT_EQ(frame->ClientRegion(), (ZafRegionStruct{2, 2, 297 - bar, 197 - bar}));

    // The content moves under the client region as the positions change.
    frame->SetHScroll(40);
    frame->SetVScroll(25);
    EXPECT_EQ(frame->HScroll(), 40);
    EXPECT_EQ(frame->VScroll(), 25);
    const QPoint origin = content->Peer()->mapTo(frame->Peer(), QPoint(0, 0));
    EXPECT_EQ(origin, QPoint(2 - 40, 2 - 25));
    ZafWindowManager::Instance()->CloseAll();
}

TEST(ZafScrolledWindowTest, WheelOverTheContentScrollsAndAGrownFrameBringsTheScrollBack) {
    auto* window = new ZafWindow(0, 0, 400, 300);
    auto* frame = new ZafScrolledWindow(10, 10, 300, 200);
    auto* content = new ZafWindowObject(0, 0, 1000, 800);
    window->Add(frame);
    frame->Add(content);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    frame->SetVirtualWidth(1000);
    frame->SetVirtualHeight(800);
    // Qt hands a wheel the content leaves up to the viewport only for real input; a made one
    // goes to the viewport at once.
    auto* viewport = frame->Peer()->findChild<QWidget*>(QStringLiteral("viewport"));
    ASSERT_NE(viewport, nullptr);
    const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), angle,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(QPoint(0, -120), {}); // one notch down
    EXPECT_EQ(frame->VScroll(), 48);
    EXPECT_EQ(frame->HScroll(), 0);
    wheel(QPoint(0, -240), Qt::ShiftModifier); // Shift: sideways
    EXPECT_EQ(frame->HScroll(), 96);
    wheel(QPoint(0, 600), {}); // up past the top stops there
    EXPECT_EQ(frame->VScroll(), 0);
    // Grown so that the content's width fits, the view comes back to show all of it.
    frame->SetRegion(ZafRegionStruct{10, 10, 10 + 1100, 209});
    EXPECT_EQ(frame->HScroll(), 0);
    ZafWindowManager::Instance()->CloseAll();
}

TEST(ZafScrolledWindowTest, ResizingTheFrameAsksTheContentToRefit) {
    struct Content : ZafWindowObject {
        Content() : ZafWindowObject(0, 0, 10, 10) {}
        ZafEventType Event(const ZafEventStruct& event) override {
            if (event.type == ZafEvGeometry)
                ++geometry;
            if (event.type == ZafEvSize)
                ++size;
            return ZafWindowObject::Event(event);
        }
        int geometry = 0, size = 0;
    };
    auto* window = new ZafWindow(0, 0, 400, 300);
    auto* frame = new ZafScrolledWindow(10, 10, 300, 200);
    auto* content = new Content;
    window->Add(frame);
    frame->Add(content);
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    EXPECT_EQ(content->geometry, 1); // on being added
    frame->SetRegion({10, 10, 349, 259});
    Deliver();
    EXPECT_EQ(content->geometry, 2);
    EXPECT_EQ(content->size, 1);
    frame->SetRegion({20, 20, 359, 269}); // moved, not resized
    Deliver();
    EXPECT_EQ(content->geometry, 2);
    ZafWindowManager::Instance()->CloseAll();
}

TEST(ZafDialogWindowTest, EndEventsComeBackUnchanged) {
    ZafDialogWindow dialog(0, 0, 200, 100);
    for (ZafEventType end : {ZafEvDialogFirst, -2996, ZafEvDialogLast})
        EXPECT_EQ(dialog.Event(ZafEventStruct(end, &dialog)), end);
    // Anything else is the plain window's.
    EXPECT_EQ(dialog.Event(ZafEventStruct(ZafEvRedisplay, &dialog)), ZafEvRedisplay);
    EXPECT_TRUE(dialog.Peer()->windowFlags().testFlag(Qt::Dialog));
}

} // namespace
