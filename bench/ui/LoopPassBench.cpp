// One pass of the kit's loop: the pass hook, Qt's event processing and one kit event. Measured
// idle (nothing queued, nothing to paint) and with a BitmapPane given a frame and repainted in
// each pass (640x480 and 1920x1080), against a floor of the same loop shape over Qt alone: a
// plain widget that draws its QImage in its paint event, update() and processEvents(). Both
// windows are as large as the frame, whatever the screen's size.

#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/Gdi.h"
#include "ui/BitmapPane.h"
#include "ui/TvWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void Pass() {
    ZafEventStruct event;
    if (ZafEventManager::Instance()->Get(event, ZafGetNoWait) == 0) {
        ZafWindowManager::Instance()->Event(event);
    }
}

win32::HBITMAP Frame(int width, int height) {
    win32::HDC screen = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(screen, width, height);
    win32::DeleteDC(screen);
    return bitmap;
}

void BM_IdlePass(benchmark::State& state) {
    auto* window = new TvWindow(200, 200, "Bench", nullptr);
    window->OpenWindow();
    for (auto _ : state) {
        Pass();
    }
    state.SetItemsProcessed(state.iterations());
    ZafWindowManager::Instance()->CloseAll();
}
BENCHMARK(BM_IdlePass);

void BM_PassWithFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto* window = new TvWindow(width, height + 80, "Bench", nullptr);
    auto* pane = new BitmapPane(0, 80, nullptr);
    window->Add(pane);
    window->OpenWindow();
    // Opening centres the window and cuts it to the screen; the frame is to show whole.
    window->SetRegion(ZafRegionStruct{0, 0, width - 1, height + 79});
    win32::HBITMAP frame = Frame(width, height);
    for (auto _ : state) {
        pane->SetBitmap(frame);
        Pass();
    }
    state.SetItemsProcessed(state.iterations());
    ZafWindowManager::Instance()->CloseAll();
    win32::DeleteObject(frame);
}
BENCHMARK(BM_PassWithFrame)->Args({640, 480})->Args({1920, 1080});

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QImage image) : mImage(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, mImage);
    }

private:
    QImage mImage;
};

void BM_QtFloorWithFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    QWidget top;
    top.resize(width, height + 80);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto* pane = new ImageWidget(image);
    pane->setParent(&top);
    pane->setGeometry(0, 80, width, height);
    top.show();
    for (auto _ : state) {
        pane->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QtFloorWithFrame)->Args({640, 480})->Args({1920, 1080});

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
