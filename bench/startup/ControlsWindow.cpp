// The viewer's window in plain Qt: the same controls at the same places on a 350x350 window, and
// nothing of the framework: three labels and their fields, three buttons, the framed picture area
// with its two scroll bars (hidden while the picture fits), and the status line, the last two
// following the window's size. Against it, the start-up and memory benchmarks see what the
// framework adds.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>

namespace {

constexpr int pictureTop = 80;
constexpr int border = 2;
constexpr int statusHeight = 20;

class Window : public QWidget {
public:
    Window() {
        const char* labels[] = {"Series Name:", "Delay (ms):", "PGM Name:"};
        for (int i = 0; i < 3; ++i) {
            (new QLabel(labels[i], this))->setGeometry(5, 25 * i, 100, 20);
            (new QLineEdit(i == 1 ? "100" : "", this))->setGeometry(100, 25 * i, 90, 20);
        }
        struct {
            const char* text;
            int x, y;
        } buttons[] = {{"Play", 200, 25}, {"Stop", 265, 25}, {"Show", 200, 50}};
        for (const auto& b : buttons)
            (new QPushButton(b.text, this))->setGeometry(b.x, b.y, 60, 20);
        mView = new QFrame(this);
        mView->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        mViewport = new QWidget(mView);
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
            (new QScrollBar(o, mView))->hide();
        mStatus = new QLabel(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const int w = event->size().width();
        const int statusTop = event->size().height() - statusHeight;
        mView->setGeometry(-border, pictureTop - border, w + 2 * border,
                           statusTop - (pictureTop - border));
        mViewport->setGeometry(border, border, w, statusTop - pictureTop);
        mStatus->setGeometry(3, statusTop, w - 6, statusHeight);
    }

private:
    QFrame* mView = nullptr;
    QWidget* mViewport = nullptr;
    QLabel* mStatus = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle("PGM Movie");
    window.resize(350, 350);
    window.show();
    return app.exec();
}
