// The yardstick for start-up: the least a Qt 6 Widgets program does to put a window of the viewer's
// size on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(350, 350);
    window.show();
    return app.exec();
}
