// A frame of one byte a sample from its file to the window's backing store under the default
// (read straight into its gray section, expanded as it is painted) against the same frame under a
// window (the bytes kept, the window in the section's colour table), through a colour map (the
// section's colour table, a table-lookup expand as it is painted), and both; and a deep frame
// scaled by its maximum against the same frame under a window, and a window and a map, at the
// maxima 65535 and 4095. 1920 x 1080, from the page cache, a series larger than the last-level
// cache. The target is an RGB32 image, what a window's backing store is on the offscreen
// platform. After the runs each road's time is given over the default's of its depth.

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

// A series of frames whose samples lie in 0..maximum (one byte a sample for 255), a gradient that
// moves by a sample a frame, named <tag>_<n>.pgm.
std::vector<std::string> MakeSeries(uint32_t maximum, const std::string& tag) {
    const bool deep = maximum > 0xFF;
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) +
                               "\n" + std::to_string(maximum) + "\n";
    const std::size_t pixels = std::size_t{width} * height;
    const std::size_t sampleBytes = deep ? 2 : 1;
    const std::size_t frames = seriesBytes / (pixels * sampleBytes) + 1;
    std::vector<std::string> paths;
    std::string bytes = header;
    bytes.resize(header.size() + pixels * sampleBytes);
    for (std::size_t n = 0; n < frames; ++n) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const auto v = static_cast<uint32_t>(((i % width) * 7 + 3 * (i / width) + n) %
                                                 (std::size_t{maximum} + 1));
            if (deep) {
                bytes[header.size() + 2 * i] = static_cast<char>(v >> 8);
                bytes[header.size() + 2 * i + 1] = static_cast<char>(v & 0xFF);
            } else {
                bytes[header.size() + i] = static_cast<char>(v);
            }
        }
        paths.push_back(gDir->path().toStdString() + "/" + tag + "_" + std::to_string(n) + ".pgm");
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

// A road: the files, the window (none when its high is 0) and the map (none when null).
struct Road {
    const std::vector<std::string>* paths;
    SampleWindow window;
    const char* map;
};

void Shown(benchmark::State& state, Road road) {
    benchfiles::FramePair frames;
    ContrastChoice choice;
    if (road.window.high != 0) {
        choice.mode = ContrastMode::Window;
        choice.window = road.window;
    }
    if (road.map != nullptr)
        ColourMap::Find(road.map, &choice.map);
    for (CBitmap& frame : frames.frames)
        frame.ShareContrast(&choice);
    QImage& target = benchfiles::Target(width, height);
    std::size_t next = 0;
    for (auto _ : state) {
        benchfiles::ReadNextOf(state, *road.paths, next, frames.Back());
        Paint(target, frames.Swap());
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const std::vector<std::string> bytes = MakeSeries(255, "bytes");
    const std::vector<std::string> deep = MakeSeries(65535, "deep");
    const std::vector<std::string> deep12 = MakeSeries(4095, "deep12");
    // Each depth's cases, its default first: the yardstick of the others.
    const struct Group {
        const char* name;
        const std::vector<std::string>* paths;
        SampleWindow window;
        const char* base;
    } groups[] = {{"Bytes", &bytes, {40, 200}, "Gray"},
                  {"Deep65535", &deep, {1000, 9000}, "Scaled"},
                  {"Deep4095", &deep12, {500, 1200}, "Scaled"}};
    const struct {
        const char* name;
        bool windowed;
        const char* map;
    } kinds[] = {{nullptr, false, nullptr},
                 {"Windowed", true, nullptr},
                 {"Mapped", false, "viridis"},
                 {"WindowedMapped", true, "viridis"}};
    for (const Group& group : groups)
        for (const auto& kind : kinds) {
            const std::string name =
                std::string(group.name) + "/" + (kind.name != nullptr ? kind.name : group.base);
            const Road road{group.paths, kind.windowed ? group.window : SampleWindow{}, kind.map};
            benchmark::RegisterBenchmark(name.c_str(), Shown, road)->Unit(benchmark::kMicrosecond);
        }
    benchmark::Initialize(&argc, argv);
    benchfiles::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nroad vs the default of its depth, 1920x1080          road   default   ratio\n");
    for (const Group& group : groups)
        for (const auto& kind : kinds)
            if (kind.name != nullptr) {
                const std::string prefix = std::string(group.name) + "/";
                reporter.PrintRatio(prefix + kind.name, prefix + kind.name, prefix + group.base);
            }
    benchmark::Shutdown();
    return 0;
}
