// "Play" as the user runs it, on the offscreen platform: the movie window, the frame player and the
// kit's loop passes, delay 0, so every pass shows the next frame.
//
// Play/640x480: frames per second over a 300-frame series, to set against the pipeline's own rate
// (Pipeline/640x480 in the same run).
// PlayMemory/640x480: 10,000 frames (links to 24 distinct files, from the page cache); the resident
// set's growth after the first hundred frames, and the most bitmaps alive at any moment.

#include "app/MovieWin.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/GdiQt.h"
#include "threads/TvThread.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

void WriteFrame(const std::string& path, int width, int height, int seed) {
    std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.push_back(static_cast<char>((x + 2 * y + 7 * seed) & 0xFF));
    std::ofstream(path, std::ios::binary) << bytes;
}

// Frames 1..count of series `name`; only `distinct` of them are real files, the rest link to them.
std::string MakeSeries(const QTemporaryDir& dir, int count, int distinct) {
    std::string series = dir.path().toStdString() + "/walk";
    for (int i = 1; i <= count; ++i) {
        const std::string path = series + std::to_string(i) + ".PGM";
        if (i <= distinct)
            WriteFrame(path, 640, 480, i);
        else if (symlink((series + std::to_string((i - 1) % distinct + 1) + ".PGM").c_str(),
                         path.c_str()) != 0)
            return {};
    }
    return series;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs loop passes, delivering events, until the player stops or `until` frames were tried.
void RunPlayer(MovieWin* window, int until) {
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    while (!window->Player().IsPaused() && window->Player().FrameNumber() < until) {
        ZafEventStruct event;
        if (events->Get(event, ZafGetNoWait) == 0)
            windows->Event(event);
    }
}

MovieWin* OpenPlayer(const std::string& series) {
    ZafEventManager::Instance()->SetPassHook(&RunDueThreads);
    auto* window = new MovieWin;
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), series.c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "0");
    return window;
}

void Play(benchmark::State& state) {
    QTemporaryDir dir;
    const int frames = 300;
    const std::string series = MakeSeries(dir, frames, frames);
    MovieWin* window = OpenPlayer(series);
    RunPlayer(window, 1); // a first frame, so that the window has its final size
    for (auto _ : state) {
        window->HandleMessage(MovieWin::cmdPlay, nullptr);
        RunPlayer(window, frames + 1);
        if (window->Player().FrameNumber() != frames + 1)
            state.SkipWithError("the series did not play to its end");
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * frames, benchmark::Counter::kIsRate);
    ZafWindowManager::Instance()->CloseAll();
}

void PlayMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const int frames = 10000;
    const std::string series = MakeSeries(dir, frames, 24);
    MovieWin* window = OpenPlayer(series);
    long growth = 0;
    for (auto _ : state) {
        win32::ResetPeakBitmapCount();
        const std::size_t before = win32::LiveBitmapCount();
        window->HandleMessage(MovieWin::cmdPlay, nullptr);
        RunPlayer(window, 100);
        const long afterHundred = ResidentKiB();
        RunPlayer(window, frames + 1);
        growth = ResidentKiB() - afterHundred;
        state.counters["peak_bitmaps"] = double(win32::PeakBitmapCount() - before);
        if (window->Player().FrameNumber() != frames + 1)
            state.SkipWithError("the series did not play to its end");
    }
    state.counters["rss_growth_KiB"] = double(growth);
    state.counters["frames"] = frames;
    ZafWindowManager::Instance()->CloseAll();
}

} // namespace

BENCHMARK(Play)->Name("Play/640x480/300_frames")->Unit(benchmark::kMillisecond);
BENCHMARK(PlayMemory)
    ->Name("PlayMemory/640x480/10000_frames")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
