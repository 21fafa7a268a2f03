// A frame of one byte a sample from its file to the window's backing store under the default
// (read straight into its gray section, expanded as it is painted) against the same frame under a
// window (the bytes kept and a table pass into the section), through a colour map (the section's
// colour table, a table-lookup expand as it is painted), and both; and a deep frame scaled by its
// maximum against the same frame under a window. 1920 x 1080, from the page cache, a series larger
// than the last-level cache. The target is an RGB32 image, what a window's backing store is on
// the offscreen platform. After the runs each road's time is given over the default's.

#include "BenchFiles.h"
#include "app/CBitmap.h"
#include "app/ColourMap.h"
#include "io/FileSpec.h"
#include "platform/win32/GdiQt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr std::size_t seriesBytes = 48u << 20;

QTemporaryDir* gDir;

std::vector<std::string> MakeSeries(bool deep) {
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) +
                               (deep ? "\n65535\n" : "\n255\n");
    const std::size_t pixels = std::size_t{width} * height;
    const std::size_t sampleBytes = deep ? 2 : 1;
    const std::size_t frames = seriesBytes / (pixels * sampleBytes) + 1;
    std::vector<std::string> paths;
    std::string bytes = header;
    bytes.resize(header.size() + pixels * sampleBytes);
    for (std::size_t n = 0; n < frames; ++n) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const auto v = static_cast<uint32_t>((i % width) * 7 + 3 * (i / width) + n);
            if (deep) {
                bytes[header.size() + 2 * i] = static_cast<char>((v >> 4) & 0xFF);
                bytes[header.size() + 2 * i + 1] = static_cast<char>(v & 0xFF);
            } else {
                bytes[header.size() + i] = static_cast<char>(v & 0xFF);
            }
        }
        paths.push_back(gDir->path().toStdString() + (deep ? "/deep_" : "/bytes_") +
                        std::to_string(n) + ".pgm");
        std::ofstream(paths.back(), std::ios::binary) << bytes;
    }
    return paths;
}

void Paint(QImage& target, win32::HBITMAP bitmap) {
    QPainter painter(&target);
    win32::HDC screen = win32::CreatePainterDC(&painter);
    win32::HDC memory = win32::CreateCompatibleDC(screen);
    win32::SelectObject(memory, bitmap);
    win32::BitBlt(screen, 0, 0, width, height, memory, 0, 0, win32::SRCCOPY);
    win32::DeleteDC(memory);
    win32::DeleteDC(screen);
}

void Shown(benchmark::State& state, const std::vector<std::string>* paths, bool windowed,
           const char* map) {
    benchfiles::FramePair frames;
    ContrastChoice choice;
    if (windowed) {
        choice.mode = ContrastMode::Window;
        choice.window = {40, 200};
        if (paths->front().find("deep") != std::string::npos)
            choice.window = {1000, 9000};
    }
    if (map != nullptr)
        ColourMap::Find(map, &choice.map);
    for (CBitmap& frame : frames.frames)
        frame.ShareContrast(&choice);
    QImage& target = benchfiles::Target(width, height);
    std::size_t next = 0;
    for (auto _ : state) {
        benchfiles::ReadNextOf(state, *paths, next, frames.Back());
        Paint(target, frames.Swap());
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// Each case's time over the default road of its depth, printed once the runs are over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\nover the default road of the same depth:\n");
        for (const auto& [name, time] : mTimes) {
            const std::string base = name.find("Deep") == 0 ? "DeepScaled" : "Gray";
            const auto found = mTimes.find(base);
            if (found != mTimes.end() && found->second > 0)
                std::printf("  %-16s %.2fx\n", name.c_str(), time / found->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const std::vector<std::string> bytes = MakeSeries(false);
    const std::vector<std::string> deep = MakeSeries(true);
    const auto add = [](const char* name, auto... args) {
        benchmark::RegisterBenchmark(name, Shown, args...)->Unit(benchmark::kMicrosecond);
    };
    add("Gray", &bytes, false, nullptr);
    add("Windowed", &bytes, true, nullptr);
    add("Mapped", &bytes, false, "viridis");
    add("WindowedMapped", &bytes, true, "viridis");
    add("DeepScaled", &deep, false, nullptr);
    add("DeepWindowed", &deep, true, nullptr);
    add("DeepWindowedMapped", &deep, true, "viridis");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
