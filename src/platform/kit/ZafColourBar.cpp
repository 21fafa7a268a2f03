/*
 * Paints a 256-entry colour table as a vertical strip with three labels beside it. The bar holds
 * the colours and texts, and its peer widget keeps only a pointer back to it, reading the current
 * values at each paint. Setters store new values, then call Redisplay. The destructor cuts that
 * pointer, after which the peer paints just its background.
 */
#include "platform/kit/ZafColourBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {

class ColourBarPeer : public QWidget {
public:
    explicit ColourBarPeer(ZafColourBar* bar) : mBar(bar) {}
    void Forget() { mBar = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (mBar == nullptr)
            return;
        const int h = height();
        // Half a text line of margin puts the strip's ends level with the middles of the top and
        // bottom labels.
        const int margin = fontMetrics().height() / 2;
        const int strip = h - 2 * margin;
        // With strip 84, y = 1 gives 255 - 255 / 83 = 252, so short strips skip indices and tall
        // ones repeat them. A one-row strip would divide by zero, hence the test.
        for (int y = 0; y < strip; ++y) {
            // The top row is index 255, the bottom one 0.
            const int index = strip > 1 ? 255 - y * 255 / (strip - 1) : 255;
            painter.fillRect(0, margin + y, ZafColourBar::stripWidth, 1,
                             QColor::fromRgb(0xFF000000u | mBar->Colour(index)));
        }
        painter.setPen(palette().windowText().color());
        const QRect text(ZafColourBar::stripWidth + 3, 0, width() - ZafColourBar::stripWidth - 3,
                         h);
        painter.drawText(text, Qt::AlignTop | Qt::AlignLeft, QString::fromStdString(mBar->Top()));
        painter.drawText(text, Qt::AlignBottom | Qt::AlignLeft,
                         QString::fromStdString(mBar->Bottom()));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(mBar->Middle()));
    }

private:
    ZafColourBar* mBar;
};

} // namespace

ZafColourBar::ZafColourBar(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, nullptr) {
    AdoptPeer(new ColourBarPeer(this));
    Peer()->hide();
    SetAccessibleRole(ZafAccessRole::Image);
    SetColours(nullptr);
}

ZafColourBar::~ZafColourBar() {
    // Must precede the end of the bar's members, which a later paint would otherwise read.
    static_cast<ColourBarPeer*>(Peer())->Forget();
}

void ZafColourBar::SetColours(const uint32_t* colours) {
    if (colours != nullptr) {
        std::memcpy(mColours, colours, sizeof mColours);
    } else {
        // The multiplication repeats i in red, green and blue: 0x80 becomes 0x808080.
        for (uint32_t i = 0; i < 256; ++i)
            mColours[i] = i * 0x010101u;
    }
    Redisplay();
}

void ZafColourBar::SetLabels(const std::string& bottom, const std::string& middle,
                             const std::string& top) {
    if (bottom == mBottom && middle == mMiddle && top == mTop)
        return;
    mBottom = bottom;
    mMiddle = middle;
    mTop = top;
    Peer()->setAccessibleDescription(QString::fromStdString(
        bottom + " at the bottom, " + middle + " in the middle, " + top + " at the top"));
    Redisplay();
}
