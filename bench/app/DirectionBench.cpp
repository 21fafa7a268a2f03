// Reverse against forward play, and a timeline request's latency, through the real player and
// movie window on the offscreen platform, delay 0.
//
// Direction/<size>/<forward|reverse>/<warm|cold>: frames a second over the whole series, played
// from its first frame forward, or from its last (End) with J. Cold drops each file from the page
// cache first (posix_fadvise DONTNEED on every file: dropping the whole cache needs root), so the
// reads come from the disk and only the player's read-ahead hints bring them in early.
// Scrub/1920x1080: from a timeline request (as a click makes it) to that frame on screen, over
// requests that jump about the series, warm.

#include "app/MovieWin.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafTimeline.h"
#include "platform/kit/ZafWindowManager.h"
#include "threads/TvThread.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

struct Series {
    // Owns the files: a QTemporaryDir removes its directory when destroyed, so the Series must
    // outlive every window that plays it.
    QTemporaryDir dir;
    // A path prefix, not a file: frame i is name + i + ".PGM", with i from 1 to frames.
    std::string name;
    int frames = 0;
};

// Writes the series on the first call for its slot and returns the same one afterwards, so callers
// pay for it before their timed loop. The slot depends only on whether width exceeds 2000. Height
// and frames count only on that first call, so all users of a slot must pass the same ones, as
// Scrub and the 1080 cases do with 60.
Series& SeriesOf(int width, int height, int frames) {
    static Series* made[2] = {nullptr, nullptr};
    Series*& series = made[width > 2000 ? 1 : 0];
    if (series != nullptr)
        return *series;
    series = new Series;
    series->name = series->dir.path().toStdString() + "/walk";
    series->frames = frames;
    std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    const std::size_t header = bytes.size();
    bytes.resize(header + std::size_t(width) * height);
    for (int i = 1; i <= frames; ++i) {
        // The index p includes the header, and each frame shifts the pattern by 13, so
        // neighbouring files differ. With the 17-byte header of 1920x1080, the first sample is 132
        // in frame 1 and 145 in frame 2.
        for (std::size_t p = header; p < bytes.size(); ++p)
            bytes[p] = static_cast<char>((p * 7 + static_cast<std::size_t>(i) * 13) & 0xFF);
        std::ofstream(series->name + std::to_string(i) + ".PGM", std::ios::binary) << bytes;
    }
    return *series;
}

void DropFromCache(const Series& series) {
    for (int i = 1; i <= series.frames; ++i) {
        const int fd = open((series.name + std::to_string(i) + ".PGM").c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        // DONTNEED leaves dirty pages in the cache, and this process wrote these files itself, so
        // they are flushed first.
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// Polls without waiting; Get returns 0 when it delivered an event. There is no timeout, so the
// caller must have started something that ends in a pause.
void RunUntilPaused(MovieWin* window) {
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    do {
        ZafEventStruct event;
        if (events->Get(event, ZafGetNoWait) == 0)
            windows->Event(event);
    } while (!window->Player().IsPaused() || window->Player().Reading());
}

// Later rounds pick up events that turn up after Get first reported an empty queue. The player's
// state is not looked at.
void Drain() {
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    for (int i = 0; i < 4; ++i) {
        ZafEventStruct event;
        while (events->Get(event, ZafGetNoWait) == 0)
            windows->Event(event);
    }
}

MovieWin* OpenPlayer(const Series& series) {
    ZafEventManager::Instance()->SetPassHook(&RunDueThreads);
    auto* window = new MovieWin;
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), series.name.c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "0");
    return window;
}

void Direction(benchmark::State& state, int width, int height, int frames, bool reverse,
               bool cold) {
    Series& series = SeriesOf(width, height, frames);
    MovieWin* window = OpenPlayer(series);
    // One untimed play, so that first-time work stays out of the first iteration.
    window->HandleMessage(MovieWin::cmdPlay, nullptr);
    RunUntilPaused(window);
    for (auto _ : state) {
        state.PauseTiming();
        window->HandleMessage(MovieWin::cmdPlay, nullptr);
        window->HandleMessage(MovieWin::cmdLast, nullptr);
        Drain();
        // Dropped only after Drain, since a file read while draining would be back in the cache.
        if (cold)
            DropFromCache(series);
        state.ResumeTiming();
        // The untimed setup asked for the last frame, where reverse begins; forward has to jump to
        // the first frame inside the timed part.
        window->HandleMessage(reverse ? moviecmd::cmdReverse : MovieWin::cmdFirst, nullptr);
        if (!reverse)
            window->HandleMessage(moviecmd::cmdForward, nullptr);
        RunUntilPaused(window);
        if (window->Player().ShownFrame() != (reverse ? 1 : frames))
            state.SkipWithError("the series did not play to its end");
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * frames, benchmark::Counter::kIsRate);
    ZafWindowManager::Instance()->CloseAll();
}

void Scrub(benchmark::State& state) {
    Series& series = SeriesOf(1920, 1080, 60);
    MovieWin* window = OpenPlayer(series);
    window->HandleMessage(MovieWin::cmdPlay, nullptr);
    RunUntilPaused(window);
    ZafEventManager* events = ZafEventManager::Instance();
    ZafWindowManager* windows = ZafWindowManager::Instance();
    int frame = 1;
    for (auto _ : state) {
        // Stays within 1 to 60 and differs from the frame before, so there is always a change to
        // wait for: 1, 25, 49, 13, 37, then 1 again.
        frame = (frame + 23) % series.frames + 1;
        window->Timeline()->RequestFrame(frame);
        // The request counts as done only when player and timeline both report the frame.
        while (window->Player().ShownFrame() != frame || window->Timeline()->Current() != frame) {
            ZafEventStruct event;
            if (events->Get(event, ZafGetNoWait) == 0)
                windows->Event(event);
        }
    }
    ZafWindowManager::Instance()->CloseAll();
}

} // namespace

// The label is turned into text, not evaluated, and keeps its spaces: a filter has to match
// "Direction/1080 / forward / warm".
BENCHMARK_CAPTURE(Direction, 1080 / forward / warm, 1920, 1080, 60, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 1080 / reverse / warm, 1920, 1080, 60, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 1080 / forward / cold, 1920, 1080, 60, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 1080 / reverse / cold, 1920, 1080, 60, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 2160 / forward / warm, 3840, 2160, 24, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 2160 / reverse / warm, 3840, 2160, 24, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 2160 / forward / cold, 3840, 2160, 24, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direction, 2160 / reverse / cold, 3840, 2160, 24, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Scrub)->Name("Scrub/1920x1080")->Unit(benchmark::kMillisecond);
