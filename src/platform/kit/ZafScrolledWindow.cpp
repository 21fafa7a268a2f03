/*
 * Shows part of a larger area by sliding a canvas widget behind a viewport widget. The frame holds
 * the viewport and both scroll bars; the canvas lies inside the viewport and is what ClientPeer
 * returns. The virtual size and scroll position fields are the master state: setters, bar
 * movements and resizes change them and then call Layout, which derives the bars, their ranges and
 * the canvas position. A resize also limits the positions and queues events for the children.
 */
#include "platform/kit/ZafScrolledWindow.h"

#include "platform/kit/ZafEventManager.h"
#include "platform/win32/User.h"

#include <QApplication>
#include <QFrame>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The sunken frame around the client region, in pixels on every side.
constexpr int32_t frameBorder = 2;

// The wheel over the content scrolls it as over the bars: vertically, or horizontally for a
// sideways wheel, Shift held or a content that only scrolls sideways. Content that takes the
// wheel itself keeps it; what it leaves comes up to the viewport.
class WheelToBars : public QObject {
public:
    WheelToBars(QScrollBar* h, QScrollBar* v, QObject* parent) : QObject(parent), mH(h), mV(v) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const bool sideways =
            delta.x() != 0 || (wheel->modifiers() & Qt::ShiftModifier) || !mV->isVisible();
        QScrollBar* bar = sideways ? mH : mV;
        // With no bar showing in that direction the event is left to Qt's normal handling.
        if (!bar->isVisible())
            return false;
        // A wheel notch is 120 units. One notch up moves the bar back by three single steps, 48
        // pixels at the step of 16 set in Layout. With Shift held, the vertical delta drives the
        // horizontal bar.
        const int steps = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
        bar->setValue(bar->value() - steps * 3 * bar->singleStep());
        return true;
    }

private:
    QScrollBar* mH;
    QScrollBar* mV;
};

} // namespace

ZafScrolledWindow::ZafScrolledWindow(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindow(left, top, width, height, new QFrame) {
    auto* frame = static_cast<QFrame*>(Peer());
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(frameBorder);
    mViewport = new QWidget(frame);
    mViewport->setObjectName(QStringLiteral("viewport"));
    mCanvas = new QWidget(mViewport);
    mHBar = new QScrollBar(Qt::Horizontal, frame);
    mVBar = new QScrollBar(Qt::Vertical, frame);
    // Without a focus policy, using a bar leaves the keyboard focus where it was.
    for (QScrollBar* bar : {mHBar, mVBar})
        bar->setFocusPolicy(Qt::NoFocus);
    mViewport->installEventFilter(new WheelToBars(mHBar, mVBar, mViewport));
    // Carries the user's bar movement into the field and the canvas. Layout blocks the bars'
    // signals, so its own updates do not come back through here.
    QObject::connect(mHBar, &QScrollBar::valueChanged, frame, [this](int v) {
        if (v != mHScroll)
            SetHScroll(v);
    });
    QObject::connect(mVBar, &QScrollBar::valueChanged, frame, [this](int v) {
        if (v != mVScroll)
            SetVScroll(v);
    });
    // The base constructor's SetRegion call does not reach this class's override, so the first
    // layout happens here, once the viewport, canvas and bars exist.
    Layout();
}

ZafScrolledWindow::~ZafScrolledWindow() {
    // The handlers capture this object, so they are cut off before the base destructors run.
    QObject::disconnect(mHBar, nullptr, nullptr, nullptr);
    QObject::disconnect(mVBar, nullptr, nullptr, nullptr);
}

int32_t ZafScrolledWindow::BarThickness() {
    // The system's metric, the one the framework's scroll-bar allowances are made from at
    // start-up, before any style is loaded; a style's own width would leave them a few pixels off.
    return win32::GetSystemMetrics(win32::SM_CXVSCROLL);
}

QWidget* ZafScrolledWindow::ClientPeer() const {
    return mCanvas;
}

ZafRegionStruct ZafScrolledWindow::ClientRegion() const {
    ZafRegionStruct client;
    client.left = frameBorder;
    client.top = frameBorder;
    // Edges are inclusive: a viewport 200 wide spans 2 to 201.
    client.right = frameBorder + mViewport->width() - 1;
    client.bottom = frameBorder + mViewport->height() - 1;
    return client;
}

void ZafScrolledWindow::Layout() {
    const int32_t width = Region().Width() - 2 * frameBorder;
    const int32_t height = Region().Height() - 2 * frameBorder;
    const int32_t bar = BarThickness();
    // Each bar takes room from the other direction, so decide them together.
    bool needV = mVirtualHeight > height;
    const bool needH = mVirtualWidth > width - (needV ? bar : 0);
    // Checked again because a horizontal bar takes height. With room 300 by 200, bars of 17 and
    // content 310 by 190, needH is true, and 190 > 183 then turns needV on. No third check is
    // needed: a vertical bar only adds to the need for a horizontal one.
    needV = mVirtualHeight > height - (needH ? bar : 0);
    const int32_t roomW = std::max(0, width - (needV ? bar : 0));
    const int32_t roomH = std::max(0, height - (needH ? bar : 0));
    mViewport->setGeometry(frameBorder, frameBorder, roomW, roomH);
    mHBar->setVisible(needH);
    mVBar->setVisible(needV);
    mHBar->setGeometry(frameBorder, frameBorder + roomH, roomW, bar);
    mVBar->setGeometry(frameBorder + roomW, frameBorder, bar, roomH);
    // New ranges can make a bar clamp its value. Unblocked, that signal would overwrite the scroll
    // field and enter Layout again; blocked, the field keeps the position it was given.
    mHBar->blockSignals(true);
    mVBar->blockSignals(true);
    // The largest value puts the content's end at the viewport's edge: content 500 wide in a room
    // of 300 scrolls from 0 to 200.
    mHBar->setRange(0, std::max(0, mVirtualWidth - roomW));
    mVBar->setRange(0, std::max(0, mVirtualHeight - roomH));
    mHBar->setPageStep(std::max(1, roomW));
    mVBar->setPageStep(std::max(1, roomH));
    mHBar->setSingleStep(16);
    mVBar->setSingleStep(16);
    mHBar->setValue(mHScroll);
    mVBar->setValue(mVScroll);
    mHBar->blockSignals(false);
    mVBar->blockSignals(false);
    // Scrolling is a negative offset: position 40 puts the canvas at -40, so virtual column 40
    // appears at the left edge. The canvas is never smaller than the viewport, so small content
    // leaves no gap.
    mCanvas->setGeometry(-mHScroll, -mVScroll, std::max(mVirtualWidth, roomW),
                         std::max(mVirtualHeight, roomH));
}

void ZafScrolledWindow::SetVirtualWidth(int32_t width) {
    mVirtualWidth = std::max(0, width);
    Layout();
}

void ZafScrolledWindow::SetVirtualHeight(int32_t height) {
    mVirtualHeight = std::max(0, height);
    Layout();
}

void ZafScrolledWindow::SetHScroll(int32_t position) {
    mHScroll = position;
    Layout();
}

void ZafScrolledWindow::SetVScroll(int32_t position) {
    mVScroll = position;
    Layout();
}

void ZafScrolledWindow::Add(ZafWindowObject* child) {
    ZafWindow::Add(child);
    if (child != nullptr)
        ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvGeometry, child));
}

void ZafScrolledWindow::SetRegion(const ZafRegionStruct& region) {
    // Compared before the base call replaces the old region. A mere move ends after the layout and
    // sends the children nothing.
    const bool resized = region.Width() != Region().Width() || region.Height() != Region().Height();
    ZafWindow::SetRegion(region);
    Layout();
    if (!resized)
        return;
    // Grown, the frame shows more: a position past the content's new limit comes back to it, or
    // the view would show emptiness beside content that fits.
    const int32_t maxH = std::max(0, mVirtualWidth - mViewport->width());
    const int32_t maxV = std::max(0, mVirtualHeight - mViewport->height());
    // With content 500 wide and position 200, growing the viewport from 300 to 400 lowers the
    // limit to 100, and the position follows.
    if (mHScroll > maxH || mVScroll > maxV) {
        mHScroll = std::min(mHScroll, maxH);
        mVScroll = std::min(mVScroll, maxV);
        Layout();
    }
    for (int32_t i = 0; i < ChildCount(); ++i) {
        ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvSize, Child(i)));
        ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvGeometry, Child(i)));
    }
}

ZafEventType ZafScrolledWindow::NotifyFocus(ZafWindowObject* focusObject, bool setFocus) {
    if (setFocus && focusObject != nullptr && focusObject->Parent() == this) {
        const ZafRegionStruct r = focusObject->Region();
        const ZafRegionStruct client = ClientRegion();
        // Scrolls only when part of the child is outside the view. A child spanning 350 to 449, in
        // a view 300 wide over content 500 wide, asks for 350 but gets 200, the last full view,
        // which shows 200 to 499.
        if (r.left < mHScroll || r.right > mHScroll + client.Width() - 1)
            SetHScroll(std::max(0, std::min(r.left, mVirtualWidth - client.Width())));
        if (r.top < mVScroll || r.bottom > mVScroll + client.Height() - 1)
            SetVScroll(std::max(0, std::min(r.top, mVirtualHeight - client.Height())));
    }
    return ZafWindow::NotifyFocus(focusObject, setFocus);
}

bool ZafScrolledWindow::PeerEvent(QWidget* receiver, QEvent* event) {
    // The receiver may be a widget inside a bar, so its ancestors are checked up to the frame.
    for (QWidget* w = receiver; w != nullptr && w != Peer(); w = w->parentWidget())
        if (w == mHBar || w == mVBar)
            return false;
    return ZafWindow::PeerEvent(receiver, event);
}
