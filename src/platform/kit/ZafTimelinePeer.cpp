#include "platform/kit/ZafTimelinePeer.h"

#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafTimeline.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

namespace {

// One notch of a common wheel, in eighths of a degree.
constexpr int kNotch = 120;
// Minor ticks closer than this are left out.
constexpr int kLeastMinorSpacing = 4;
// Room between two labels, and the length of a minor tick.
constexpr int kLabelSpacing = 8;
constexpr int kMinorTickLength = 2;
constexpr int kMajorTickLength = 4;

// The value assistive technology reads: the frame on screen, kept within the range a slider's
// value lies in (first, before any frame is shown).
int32_t AccessibleValue(const ZafTimeline* timeline) {
    if (timeline->Empty()) {
        return 0;
    }
    if (timeline->Current() == ZafFrameUnset) {
        return timeline->First();
    }
    return std::clamp(timeline->Current(), timeline->First(), timeline->Last());
}

class TimelineAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TimelineAccessible(ZafTimelinePeer* peer)
        : QAccessibleWidget(peer, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        const ZafTimeline* timeline = Timeline();
        if (type == QAccessible::Value && timeline != nullptr) {
            return QString::number(AccessibleValue(timeline));
        }
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override {
        const ZafTimeline* timeline = Timeline();
        return timeline != nullptr ? QVariant(AccessibleValue(timeline)) : QVariant();
    }
    // Asks for the frame, as a click does; the value follows once the window shows it.
    void setCurrentValue(const QVariant& value) override {
        bool number = false;
        const int frame = value.toInt(&number);
        if (ZafTimeline* timeline = Timeline(); timeline != nullptr && number) {
            timeline->RequestFrame(frame);
        }
    }
    QVariant minimumValue() const override {
        const ZafTimeline* timeline = Timeline();
        return timeline != nullptr && !timeline->Empty() ? QVariant(timeline->First())
                                                         : QVariant(0);
    }
    QVariant maximumValue() const override {
        const ZafTimeline* timeline = Timeline();
        return timeline != nullptr && !timeline->Empty() ? QVariant(timeline->Last()) : QVariant(0);
    }
    QVariant minimumStepSize() const override { return QVariant(1); }

private:
    ZafTimeline* Timeline() const { return static_cast<ZafTimelinePeer*>(widget())->Timeline(); }
};

QAccessibleInterface* TimelineAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("ZafTimelinePeer")) {
        return nullptr;
    }
    auto* peer = qobject_cast<ZafTimelinePeer*>(object);
    return peer != nullptr ? new TimelineAccessible(peer) : nullptr;
}

// The cells of the frames of first..last on a track: the pixels that map to a frame
// (ZafTimeline::FrameAtPixel), at least one, so that one missing frame of thousands still shows.
struct Cells {
    int64_t first;
    int64_t last;
    int64_t left;
    int64_t width;

    // The first pixel whose nearest mark is frame's.
    int CellLeft(int64_t frame) const {
        if (frame <= first || last == first || width <= 1) {
            return static_cast<int>(left);
        }
        const int64_t a = (2 * (frame - first) - 1) * (width - 1);
        const int64_t b = 2 * (last - first);
        return static_cast<int>(left + (a + b - 1) / b);
    }
    int CellRight(int64_t frame) const {
        const int right =
            frame >= last ? static_cast<int>(left + width - 1) : CellLeft(frame + 1) - 1;
        return std::max(CellLeft(frame), right);
    }
    // The pixels of frames from..to, both in the range.
    QRect Span(int64_t from, int64_t to, int top, int bottom) const {
        return QRect(QPoint(CellLeft(from), top), QPoint(CellRight(to), bottom));
    }
};

// The first multiple of step at or after frame.
int64_t FirstMultiple(int64_t frame, int64_t step) {
    const int64_t below = frame >= 0 ? frame / step : -((-frame + step - 1) / step);
    return below * step == frame ? frame : (below + 1) * step;
}

// The parts of a timeline's paint over a range that is not empty, each in its own layer.
struct TimelinePainting {
    QPainter& painter;
    const ZafTimeline& timeline;
    const QPalette& colors;
    QRect track;
    Cells cells;

    // The in..out range, across the whole track, edged at the ends that are set.
    void InOut() const {
        const int32_t in = timeline.InPoint();
        const int32_t out = timeline.OutPoint();
        if (in == ZafFrameUnset && out == ZafFrameUnset) {
            return;
        }
        const int64_t from = std::max<int64_t>(in == ZafFrameUnset ? cells.first : in, cells.first);
        const int64_t to = std::min<int64_t>(out == ZafFrameUnset ? cells.last : out, cells.last);
        if (from > to) {
            return;
        }
        QColor shade = colors.color(QPalette::Highlight);
        shade.setAlpha(90);
        const QRect span = cells.Span(from, to, track.top(), track.bottom());
        painter.fillRect(span, shade);
        const QColor edge = colors.color(QPalette::Highlight);
        if (in == from) {
            painter.fillRect(QRect(span.left(), track.top(), 1, track.height()), edge);
        }
        if (out == to) {
            painter.fillRect(QRect(span.right(), track.top(), 1, track.height()), edge);
        }
    }

    // The gaps, as marks along the lower half of the track.
    void Gaps() const {
        const QColor missing(176, 48, 48);
        const int markTop = track.top() + track.height() / 2;
        for (const ZafFrameRange& gap : timeline.Gaps()) {
            const int64_t from = std::max<int64_t>(gap.from, cells.first);
            const int64_t to = std::min<int64_t>(gap.to, cells.last);
            if (from <= to) {
                painter.fillRect(cells.Span(from, to, markTop, track.bottom()), missing);
            }
        }
    }

    // Ticks under the track, labelled where the labels fit beneath them, with minor ticks
    // between where those lie far enough apart.
    void Ticks(const QFontMetrics& metrics, QSize control) const {
        const int labelWidth = std::max(metrics.horizontalAdvance(QString::number(cells.first)),
                                        metrics.horizontalAdvance(QString::number(cells.last))) +
                               kLabelSpacing;
        const int64_t step =
            ZafTimeline::TickStep(timeline.First(), timeline.Last(), track.width(), labelWidth);
        if (step <= 0) {
            return;
        }
        const int tickTop = track.bottom() + 1;
        const QColor ink = colors.color(QPalette::WindowText);
        const int64_t minor = step % 5 == 0 ? step / 5 : step / 2;
        const int64_t count = cells.last - cells.first + 1;
        if (minor > 0 && minor * track.width() >= kLeastMinorSpacing * count) {
            for (int64_t f = FirstMultiple(cells.first, minor); f <= cells.last; f += minor) {
                const int x = timeline.PixelOf(static_cast<int32_t>(f));
                painter.fillRect(QRect(x, tickTop, 1, kMinorTickLength), ink);
            }
        }
        const bool labels = tickTop + kMajorTickLength + metrics.height() <= control.height();
        painter.setPen(ink);
        int labelEnd = -1; // just past the last label drawn, with room to spare
        for (int64_t f = FirstMultiple(cells.first, step); f <= cells.last; f += step) {
            const int x = timeline.PixelOf(static_cast<int32_t>(f));
            painter.fillRect(QRect(x, tickTop, 1, kMajorTickLength), ink);
            const QString text = QString::number(f);
            const int w = metrics.horizontalAdvance(text);
            // The end labels stay inside the control; one that then comes too near the label
            // before it is left out.
            const int left = std::clamp(x - w / 2, 0, std::max(0, control.width() - w));
            if (labels && left > labelEnd) {
                painter.drawText(QRect(left, tickTop + kMajorTickLength, w, metrics.height()),
                                 Qt::AlignCenter, text);
                labelEnd = left + w + kLabelSpacing / 2;
            }
        }
    }

    // The frame on screen: a bar across the track with a head at its top.
    void Marker() const {
        const int32_t current = timeline.Current();
        if (current == ZafFrameUnset || current < cells.first || current > cells.last) {
            return;
        }
        const int x = timeline.PixelOf(current);
        const QColor ink = colors.color(QPalette::WindowText);
        painter.fillRect(QRect(x - 1, track.top(), 3, track.height()), ink);
        const QPoint head[] = {QPoint(x - 4, track.top()), QPoint(x + 4, track.top()),
                               QPoint(x, track.top() + 4)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(head, 3);
    }
};

} // namespace

ZafTimelinePeer::ZafTimelinePeer(ZafTimeline* timeline) : mTimeline(timeline) {
    static const bool installed = [] {
        QAccessible::installFactory(&TimelineAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void ZafTimelinePeer::ValueChanged() {
    if (mTimeline == nullptr) {
        return;
    }
    QAccessibleValueChangeEvent event(this, AccessibleValue(mTimeline));
    zafpeer::Announce(&event);
}

void ZafTimelinePeer::paintEvent(QPaintEvent*) {
    if (mTimeline == nullptr) {
        return;
    }
    const QPalette& colors = palette();
    const ZafRegionStruct region = mTimeline->TrackRegion();
    const QRect track(region.left, region.top, region.Width(), region.Height());
    const bool drawn = !mTimeline->Empty() && track.width() > 0;
    // Everything but the marker changes seldom while a play moves the marker at every frame: it
    // is drawn once into a picture of its own, and each paint copies it and adds the marker.
    const BackdropKey key{size(),
                          devicePixelRatioF(),
                          mTimeline->First(),
                          mTimeline->Last(),
                          mTimeline->InPoint(),
                          mTimeline->OutPoint(),
                          mTimeline->Gaps(),
                          hasFocus(),
                          colors.cacheKey()};
    if (mBackdrop.isNull() || !(key == mBackdropKey)) {
        mBackdropKey = key;
        mBackdrop = QPixmap(size() * devicePixelRatioF());
        mBackdrop.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(&mBackdrop);
        painter.setFont(font());
        painter.fillRect(rect(), colors.window());
        painter.fillRect(track, colors.base());
        if (drawn) {
            const Cells cells{mTimeline->First(), mTimeline->Last(), track.left(), track.width()};
            const TimelinePainting paint{painter, *mTimeline, colors, track, cells};
            paint.InOut();
            paint.Gaps();
            paint.Ticks(fontMetrics(), size());
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(colors.color(QPalette::Mid));
        painter.drawRect(track.adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            painter.setPen(colors.color(QPalette::Highlight));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, mBackdrop);
    if (drawn) {
        const Cells cells{mTimeline->First(), mTimeline->Last(), track.left(), track.width()};
        const TimelinePainting paint{painter, *mTimeline, colors, track, cells};
        paint.Marker();
    }
}

void ZafTimelinePeer::mousePressEvent(QMouseEvent* event) {
    if (mTimeline == nullptr || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mDragging = true;
    mDragFrame = mTimeline->FrameAt(event->position().toPoint().x());
    mTimeline->RequestFrame(mDragFrame);
    event->accept();
}

void ZafTimelinePeer::mouseMoveEvent(QMouseEvent* event) {
    if (mTimeline == nullptr || !mDragging || (event->buttons() & Qt::LeftButton) == 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A request only when the pointer reaches another frame: a long series has several frames a
    // pixel, a short one several pixels a frame.
    const int32_t frame = mTimeline->FrameAt(event->position().toPoint().x());
    if (frame != mDragFrame) {
        mDragFrame = frame;
        mTimeline->RequestFrame(frame);
    }
    event->accept();
}

void ZafTimelinePeer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mDragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZafTimelinePeer::wheelEvent(QWheelEvent* event) {
    if (mTimeline == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
    // Turning the wheel down (or a sideways wheel to the right) goes on to later frames. A wheel
    // that reports fractions of a notch steps once their sum makes one.
    const QPoint delta = event->angleDelta();
    mWheelRest += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = mWheelRest / kNotch;
    mWheelRest -= notches * kNotch;
    mTimeline->Step(-notches);
    event->accept();
}

void ZafTimelinePeer::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ZafTimelinePeer::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
