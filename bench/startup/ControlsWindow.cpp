// The viewer's window in plain Qt: the same nine controls at the same places on a 350x350 window,
// and nothing of the framework. Against it, the start-up benchmark sees what the framework adds.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("PGM Movie");
    window.resize(350, 350);
    const char* labels[] = {"Series Name:", "Delay (ms):", "PGM Name:"};
    for (int i = 0; i < 3; ++i) {
        (new QLabel(labels[i], &window))->setGeometry(5, 25 * i, 100, 20);
        (new QLineEdit(i == 1 ? "100" : "", &window))->setGeometry(100, 25 * i, 90, 20);
    }
    struct {
        const char* text;
        int x, y;
    } buttons[] = {{"Play", 200, 25}, {"Stop", 265, 25}, {"Show", 200, 50}};
    for (const auto& b : buttons)
        (new QPushButton(b.text, &window))->setGeometry(b.x, b.y, 60, 20);
    window.show();
    return app.exec();
}
