// The road of one frame, measured, against the least work that shows a frame, in the same run.
//
// Each case plays a series of distinct files from the page cache (more bytes than the last-level
// cache holds, so no frame finds the previous one's pixels there), for 640x480 and 1920x1080, with
// the common header and with a comment line, since the two put the raster at file offsets that fall
// differently against the pixel block.
//
// - Floor: open the next file, read it whole into a page-aligned buffer, close it, and expand its
//   bytes to 32-bit pixels straight into the target image with the fastest expand we know on this
//   machine (the viewer's own, on the widest vector road the machine has).
// - Frame: what the movie window does for each frame of a series before the pane paints it:
//   ReadPGM into the back frame (the raster straight into its bitmap), and the frames swapped.
// - FrameNewBitmap: ReadPGM + GetBitmap of one image used on its own.
// - FramePainted: Frame and the pane's paint: one block copy of the bitmap onto the target through
//   a painter device context, the one pass the floor, expanding straight into the target, never
//   makes.
// - FrameShown: the real road to the screen: ReadPGM into the back frame, the swap, the pane's
//   SetBitmap, and Qt's paint of it into the window's backing store (a kit window of the frame's
//   size on the offscreen platform, the pane filling it), as the player shows each frame.
// - FloorCopied: the least work of that road: the floor's read and expand into a 32-bit image, and
//   one copy of that image onto the target, as a picture kept in a bitmap must be copied once.
// - ReadPGM alone, beside stb_image's stbi_load and netpbm's pgm_readpgm of the same files.
//
// Widths that are not a multiple of 4 (642, 1366, 1921) stand beside their neighbours that are a
// multiple of 16 (640, 1360, 1920): their rows are not a transfer's scan lines as they stand.
//
// The target is an RGB32 image of the frame's size, what a window's backing store is on the
// offscreen platform. After the runs a table gives each road's time over the floor's, and the
// shown frame's over the copied floor's.

#include "BenchFiles.h"
#include "app/CBitmap.h"
#include "io/FileSpec.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/GdiQt.h"
#include "platform/win32/PixelRows.h"
#include "ui/BitmapPane.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Series {
    std::vector<std::string> paths;
    int width;
    int height;
    std::size_t headerBytes;
};

QTemporaryDir* gDir;

// Enough distinct frames that the series outgrows a 32 MiB last-level cache.
constexpr std::size_t seriesBytes = 48u << 20;

Series MakeSeries(int width, int height, bool comment) {
    std::string header = "P5\n";
    if (comment)
        header += "# written for the frame benchmark\n";
    header += std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    const std::size_t pixels = std::size_t(width) * height;
    const std::size_t frames = (seriesBytes + pixels - 1) / pixels;
    Series s{{}, width, height, header.size()};
    std::string bytes = header;
    bytes.resize(header.size() + pixels);
    for (std::size_t n = 0; n < frames; ++n) {
        for (std::size_t i = 0; i < pixels; ++i)
            bytes[header.size() + i] = static_cast<char>((i % width + 3 * (i / width) + n) & 0xFF);
        s.paths.push_back(gDir->path().toStdString() + "/" + std::to_string(width) + "x" +
                          std::to_string(height) + (comment ? "c" : "") + "_" + std::to_string(n) +
                          ".pgm");
        std::ofstream(s.paths.back(), std::ios::binary) << bytes;
    }
    return s;
}

QImage& Target(const Series& s) {
    return benchfiles::Target(s.width, s.height);
}

// What the pane's paint event does: a painter on the backing store, one block copy.
void Paint(QImage& target, win32::HBITMAP bitmap, const Series& s) {
    QPainter painter(&target);
    win32::HDC screen = win32::CreatePainterDC(&painter);
    win32::HDC memory = win32::CreateCompatibleDC(screen);
    win32::SelectObject(memory, bitmap);
    win32::BitBlt(screen, 0, 0, s.width, s.height, memory, 0, 0, win32::SRCCOPY);
    win32::DeleteDC(memory);
    win32::DeleteDC(screen);
}

// How a frame gets its bitmap: read into the back frame of two, as the movie window reads every
// frame, or into one image used on its own; and then painted, or not.
enum class Road { Reused, New, ReusedAndPainted };

void Pipeline(benchmark::State& state, const Series* s, Road road) {
    benchfiles::FramePair frames;
    QImage& target = Target(*s);
    std::size_t next = 0;
    for (auto _ : state) {
        CBitmap& image = road == Road::New ? frames.frames[0] : frames.Back();
        benchfiles::ReadNextOf(state, s->paths, next, image);
        const win32::HBITMAP bitmap = road == Road::New ? image.GetBitmap() : frames.Swap();
        if (road == Road::ReusedAndPainted)
            Paint(target, bitmap, *s);
        benchmark::DoNotOptimize(bitmap);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{s->width} * s->height);
}

// Counts the paints of one widget, so that a case that showed nothing is not taken for a fast one.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void Shown(benchmark::State& state, const Series* s) {
    auto* window = new ZafWindow(0, 0, s->width, s->height);
    auto* pane = new BitmapPane(0, 0, nullptr);
    window->Add(pane);
    ZafWindowManager::Instance()->Add(window);
    QCoreApplication::processEvents();
    PaintCounter counter;
    pane->Peer()->installEventFilter(&counter);
    benchfiles::FramePair frames;
    std::size_t next = 0;
    for (auto _ : state) {
        benchfiles::ReadNextOf(state, s->paths, next, frames.Back());
        pane->SetBitmap(frames.Swap());
        // The update that SetBitmap asked for: Qt paints the pane into the backing store.
        QCoreApplication::processEvents();
    }
    if (counter.paints < static_cast<int>(state.iterations()))
        state.SkipWithError("a frame was not painted");
    pane->Peer()->removeEventFilter(&counter);
    ZafWindowManager::Instance()->CloseAll();
    QCoreApplication::processEvents();
    state.SetBytesProcessed(state.iterations() * int64_t{s->width} * s->height);
}

void Floor(benchmark::State& state, const Series* s, bool copied) {
    const std::size_t pixels = std::size_t(s->width) * s->height;
    const std::size_t fileBytes = s->headerBytes + pixels;
    auto* buffer = static_cast<unsigned char*>(
        std::aligned_alloc(4096, (fileBytes + 4095) & ~std::size_t{4095}));
    QImage& target = Target(*s);
    // The backing store's pixels, taken once: bits() on a shared image would copy it.
    auto* shown = reinterpret_cast<uint32_t*>(target.bits());
    QImage kept(s->width, s->height, QImage::Format_RGB32);
    auto* into = copied ? reinterpret_cast<uint32_t*>(kept.bits()) : shown;
    std::size_t next = 0;
    for (auto _ : state) {
        const bool whole = benchfiles::ReadWhole(s->paths[next], buffer, fileBytes);
        next = (next + 1) % s->paths.size();
        if (!whole)
            state.SkipWithError("short read");
        win32::ExpandGray(buffer + s->headerBytes, into, pixels);
        if (copied)
            std::memcpy(shown, into, pixels * 4);
        benchmark::DoNotOptimize(target.constBits());
    }
    std::free(buffer);
    state.SetBytesProcessed(state.iterations() * int64_t(pixels));
}

void ReadOnly(benchmark::State& state, const Series* s) {
    benchfiles::ReadPgmOf(state, s->paths);
}

void StbLoad(benchmark::State& state, const Series* s) {
    std::size_t next = 0;
    for (auto _ : state) {
        int w, h, n;
        unsigned char* data = stbi_load(s->paths[next].c_str(), &w, &h, &n, 1);
        next = (next + 1) % s->paths.size();
        if (data == nullptr)
            state.SkipWithError("stbi_load failed");
        benchmark::DoNotOptimize(data);
        stbi_image_free(data);
    }
}

void NetpbmRead(benchmark::State& state, const Series* s) {
    benchfiles::NetpbmReadOf(state, s->paths);
}

// The table of ratios, from the times the report kept.
class RatioReporter : public benchfiles::TimesReporter {
public:
    void PrintShown(const std::vector<std::string>& cases) const {
        std::printf("\n%-28s %16s %16s\n", "frame/header", "floor copied", "shown");
        for (const std::string& c : cases) {
            const double floor = Time("FloorCopied/" + c);
            const double t = Time("FrameShown/" + c);
            std::printf("%-28s %13.1f us %7.1f us %5.2fx\n", c.c_str(), floor, t, t / floor);
        }
    }
    void PrintRatios(const std::vector<std::string>& cases) const {
        std::printf("\n%-28s %10s %16s %16s %16s\n", "frame/header", "floor", "frame", "new bitmap",
                    "painted");
        for (const std::string& c : cases) {
            const double floor = Time("Floor/" + c);
            std::printf("%-28s %7.1f us", c.c_str(), floor);
            for (const char* road : {"Frame/", "FrameNewBitmap/", "FramePainted/"}) {
                const double t = Time(road + c);
                std::printf(" %7.1f us %5.2fx", t, t / floor);
            }
            std::printf("\n");
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pm_init(argv[0], 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const struct {
        int w, h;
        bool comment;
    } sizes[] = {{640, 480, true},   {642, 480, false},  {1360, 768, false},
                 {1366, 768, false}, {1920, 1080, true}, {1921, 1080, false}};
    std::vector<Series> series;
    series.reserve(2 * std::size(sizes));
    std::vector<std::string> cases;
    for (const auto& size : sizes) {
        for (bool comment : {false, true}) {
            if (comment && !size.comment)
                continue;
            series.push_back(MakeSeries(size.w, size.h, comment));
            const Series* s = &series.back();
            std::string name = std::to_string(size.w);
            name += "x";
            name += std::to_string(size.h);
            name += comment ? "/comment" : "/common";
            name += "_header_";
            name += std::to_string(s->headerBytes);
            name += "B";
            cases.push_back(name);
            auto add = [&](const std::string& what, auto fn, auto... args) {
                std::string full = what;
                full += "/" + name;
                benchmark::RegisterBenchmark(full.c_str(), fn, args...)
                    ->Unit(benchmark::kMicrosecond);
            };
            add("Frame", Pipeline, s, Road::Reused);
            add("FrameNewBitmap", Pipeline, s, Road::New);
            add("FramePainted", Pipeline, s, Road::ReusedAndPainted);
            add("FrameShown", Shown, s);
            add("Floor", Floor, s, false);
            add("FloorCopied", Floor, s, true);
            add("ReadPGM", ReadOnly, s);
            add("stbi_load", StbLoad, s);
            add("pgm_readpgm", NetpbmRead, s);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(cases);
    reporter.PrintShown(cases);
    benchmark::Shutdown();
    return 0;
}
