// A drag source of our own for the end-to-end test: a small window that, when the pointer presses
// it, starts a drag of the file URL given on its command line, as a file manager does. Once the
// drag ends it says what the target did with it ("drop: copy", or "drop: none" when nothing took
// it). It stays until ended: the target asks the source for the data again at the drop, after the
// release, as it goes on reading it.
//
//   xdragsource <path>

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(const QString& path) : mPath(path) {
        setWindowTitle("Drag Source");
        setFixedSize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(mPath)});
        // The drag owns its data; exec returns once the button is released somewhere.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("drop: %s\n", action == Qt::CopyAction     ? "copy"
                                  : action == Qt::LinkAction   ? "link"
                                  : action == Qt::IgnoreAction ? "none"
                                                               : "other");
        std::fflush(stdout);
    }

private:
    QString mPath;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path>\n", argv[0]);
        return 2;
    }
    DragSource source(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    source.show();
    return QApplication::exec();
}
