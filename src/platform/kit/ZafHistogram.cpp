/*
 * Draws binned counts as bars, one pixel column at a time, in a Qt widget that keeps no data and
 * reads the kit object afresh at each paint. The setters store their values and ask for a
 * redisplay, except the summary, which goes to the peer's accessible description. A click returns
 * through SetLogCounts, so user and program change the scale by the same path. Bars are scaled to
 * the largest count, which is worked out when the counts are set.
 */
#include "platform/kit/ZafHistogram.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Paints the kit object's bars; a left click switches the scale of the counts.
class HistogramPeer : public QWidget {
public:
    explicit HistogramPeer(ZafHistogram* histogram) : mHistogram(histogram) {}
    // From here on a paint only fills the background and a click does nothing.
    void Forget() { mHistogram = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(24, 24, 24));
        if (mHistogram == nullptr || mHistogram->Counts().empty())
            return;
        const std::vector<uint64_t>& bins = mHistogram->Counts();
        const int w = width();
        const int h = height();
        const auto n = static_cast<int>(bins.size());
        for (int x = 0; x < w; ++x) {
            // Since x < w, the bin stays below n. With 256 bins in 100 columns, x = 1 shows bin 2
            // and x = 99 bin 253, so bins in between are not drawn; the product is 64-bit so that
            // it cannot overflow.
            const int bin = static_cast<int>(static_cast<int64_t>(x) * n / w);
            const bool inside = mHistogram->MarkLow() < 0 ||
                                (bin >= mHistogram->MarkLow() && bin <= mHistogram->MarkHigh());
            const int bar = mHistogram->BarHeight(bins[static_cast<std::size_t>(bin)], h);
            painter.fillRect(x, h - bar, 1, bar,
                             inside ? QColor(220, 220, 220) : QColor(110, 110, 110));
        }
        if (mHistogram->MarkLow() >= 0) {
            painter.setPen(QColor(255, 170, 0));
            // The upper line stands at the start of the bin after the last marked one. With 256
            // bins, 512 columns and a high mark of 255 that is x = 512, which the min brings back
            // to 511, inside the pane.
            for (const int bin : {mHistogram->MarkLow(), mHistogram->MarkHigh() + 1}) {
                const int x = std::min(w - 1, static_cast<int>(static_cast<int64_t>(bin) * w / n));
                painter.drawLine(x, 0, x, h - 1);
            }
        }
        painter.setPen(QColor(160, 160, 160));
        painter.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignTop | Qt::AlignRight,
                         mHistogram->LogCounts() ? "log" : "linear");
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (mHistogram != nullptr && event->button() == Qt::LeftButton)
            mHistogram->SetLogCounts(!mHistogram->LogCounts());
    }

private:
    ZafHistogram* mHistogram;
};

} // namespace

ZafHistogram::ZafHistogram(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, nullptr) {
    AdoptPeer(new HistogramPeer(this));
    Peer()->hide();
    SetAccessibleRole(ZafAccessRole::Image);
}

ZafHistogram::~ZafHistogram() {
    // The peer outlives this part of the object (the base deletes it) and must not read it.
    static_cast<HistogramPeer*>(Peer())->Forget();
}

void ZafHistogram::SetCounts(std::vector<uint64_t> bins) {
    mBins = std::move(bins);
    // max_element returns end() for an empty vector, which must not be dereferenced.
    mLargest = mBins.empty() ? 0 : *std::max_element(mBins.begin(), mBins.end());
    Redisplay();
}

void ZafHistogram::SetMarks(int32_t low, int32_t high) {
    if (low == mMarkLow && high == mMarkHigh)
        return;
    mMarkLow = low;
    mMarkHigh = high;
    Redisplay();
}

void ZafHistogram::SetLogCounts(bool log) {
    if (log == mLog)
        return;
    mLog = log;
    Redisplay();
}

void ZafHistogram::SetSummary(const std::string& summary) {
    if (summary == mSummary)
        return;
    mSummary = summary;
    Peer()->setAccessibleDescription(QString::fromStdString(summary));
}

int32_t ZafHistogram::BarHeight(uint64_t count, int32_t height) const {
    if (mLargest == 0 || count == 0 || height <= 0)
        return 0;
    // With a largest count of 1000 and a height of 100, a count of 10 gives 1 pixel on the linear
    // scale and 35 on the logarithmic one. The check above keeps both divisors from being zero.
    const double share =
        mLog ? std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(mLargest))
             : static_cast<double>(count) / static_cast<double>(mLargest);
    // A count above none is at least a pixel, so that a lone value is seen.
    return std::max(1, static_cast<int32_t>(std::lround(share * height)));
}
