#pragma once

// Kit-internal: the Qt peer of a ZafTimeline (included by the kit's own sources and tests only).
//
// It paints the timeline from the kit object's state and turns the pointer and the wheel into the
// object's requests at once, as a push button's peer reports its click. It handles no key, so the
// bridge's key events reach the window's handler and a key the kit hands back goes on up to the
// window's peer. Assistive technology sees it as a slider (its accessible interface is made by a
// factory the peer installs).

#include "platform/kit/ZafTimeline.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <vector>

class ZafTimeline;

class ZafTimelinePeer : public QWidget {
    Q_OBJECT

public:
    explicit ZafTimelinePeer(ZafTimeline* timeline);

    // Null once the timeline has begun to go (its destructor calls Forget).
    ZafTimeline* Timeline() const { return mTimeline; }
    void Forget() { mTimeline = nullptr; }
    // Tells assistive technology that the value (the frame on screen) has changed.
    void ValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What the picture of everything but the marker was drawn for.
    struct BackdropKey {
        QSize size;
        qreal ratio = 1;
        int32_t first = 0;
        int32_t last = -1;
        int32_t in = -1;
        int32_t out = -1;
        std::vector<ZafFrameRange> gaps;
        bool focus = false;
        qint64 palette = 0;
        bool operator==(const BackdropKey&) const = default;
    };

    ZafTimeline* mTimeline;
    QPixmap mBackdrop;
    BackdropKey mBackdropKey;
    bool mDragging = false;
    int32_t mDragFrame = -1; // the frame under the pointer at the drag's last request
    int mWheelRest = 0;      // eighths of a degree short of a notch (a fine-grained wheel)
};
