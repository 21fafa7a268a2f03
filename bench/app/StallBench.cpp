// The longest the window's loop stands still while a slow file is read: Show of a 200 MB plain file
// (its one sample after 200 MB of blanks) and of a 3840x2160 frame dropped from the page cache
// (posix_fadvise DONTNEED: dropping the whole cache needs root), each through the real movie
// window on the offscreen platform. A 1 ms Qt timer counts the loop's turns; the figure is the
// longest gap between two of them from the Show until the picture is on screen.

#include "app/MovieWin.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "threads/TvThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

std::string PlainWithBlanks(const QTemporaryDir& dir, std::size_t blanks) {
    std::string path = dir.path().toStdString() + "/blanks.pgm";
    std::ofstream out(path, std::ios::binary);
    out << "P2 1 1 255";
    const std::string run(std::size_t{1} << 20, ' ');
    for (std::size_t n = 0; n < blanks; n += run.size())
        out << run;
    out << " 7\n";
    return path;
}

std::string Frame4K(const QTemporaryDir& dir) {
    std::string path = dir.path().toStdString() + "/big.pgm";
    std::ofstream out(path, std::ios::binary);
    out << "P5\n3840 2160\n255\n";
    const std::string row(3840, '\x40');
    for (int y = 0; y < 2160; ++y)
        out << row;
    return path;
}

void Drop(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// Shows path and runs the loop until the read is over; the longest gap between loop turns, ms.
double LongestStall(MovieWin* window, const std::string& path) {
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idFile), path.c_str());
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    clock.restart();
    last = 0;
    window->HandleMessage(MovieWin::cmdShow, nullptr);
    // The Show itself (and a read made on this thread) counts as a stall up to the next turn.
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    while (window->Reading().Length() > 0 || clock.elapsed() < 20) {
        ZafEventStruct event;
        while (events->Get(event, ZafGetNoWait) == 0)
            windows->Event(event);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    tick.stop();
    return static_cast<double>(std::max(longest, clock.nsecsElapsed() - last)) / 1e6;
}

void Stall(benchmark::State& state, bool plain) {
    static QTemporaryDir dir;
    const std::string path = plain ? PlainWithBlanks(dir, std::size_t{200} << 20) : Frame4K(dir);
    ZafEventManager::Instance()->SetPassHook(&RunDueThreads);
    auto* window = new MovieWin;
    double worst = 0;
    for (auto _ : state) {
        if (!plain)
            Drop(path);
        worst = std::max(worst, LongestStall(window, path));
    }
    state.counters["longest_stall_ms"] = worst;
    ZafWindowManager::Instance()->CloseAll();
    QCoreApplication::processEvents();
}

BENCHMARK_CAPTURE(Stall, plain_200MB, true)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stall, cold_3840x2160, false)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
