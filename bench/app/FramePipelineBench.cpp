// The road of one frame, measured: ReadPGM, GetBitmap and one paint of the bitmap onto a window's
// backing store, against the floor of the same work done by hand in the same run (read the file
// into a page-aligned buffer, expand its bytes to 32-bit pixels in a tight loop, copy the 32-bit
// image once). Each for 640x480 and 1920x1080, with the common header and with a comment line,
// since the two put the raster at file offsets that fall differently against the pixel block.
// ReadPGM alone runs beside stb_image's stbi_load and netpbm's pgm_readpgm of the same file.

#include "app/CBitmap.h"
#include "io/FileSpec.h"
#include "platform/win32/GdiQt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netpbm/pgm.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Frame {
    std::string path;
    int width;
    int height;
    std::size_t headerBytes;
};

QTemporaryDir* gDir;

Frame MakeFrame(int width, int height, bool comment) {
    std::string header = "P5\n";
    if (comment)
        header += "# written for the frame benchmark\n";
    header += std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::string bytes = header;
    bytes.reserve(header.size() + std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.push_back(static_cast<char>((x + 3 * y) & 0xFF));
    const std::string path = gDir->path().toStdString() + "/" + std::to_string(width) + "x" +
                             std::to_string(height) + (comment ? "c" : "") + ".pgm";
    std::ofstream(path, std::ios::binary) << bytes;
    return {path, width, height, header.size()};
}

// The window's backing store on the offscreen platform is an RGB32 image of the window's size.
QImage& Target(const Frame& f) {
    static QImage target;
    if (target.width() != f.width || target.height() != f.height)
        target = QImage(f.width, f.height, QImage::Format_RGB32);
    return target;
}

void Pipeline(benchmark::State& state, const Frame& f) {
    CBitmap image;
    FileSpec spec;
    spec.Set(f.path.c_str());
    QImage& target = Target(f);
    for (auto _ : state) {
        if (!image.ReadPGM(&spec))
            state.SkipWithError("read failed");
        win32::HBITMAP bitmap = image.GetBitmap();
        // What the pane's paint event does: a painter on the backing store, one block copy.
        QPainter painter(&target);
        win32::HDC screen = win32::CreatePainterDC(&painter);
        win32::HDC memory = win32::CreateCompatibleDC(screen);
        win32::SelectObject(memory, bitmap);
        win32::BitBlt(screen, 0, 0, f.width, f.height, memory, 0, 0, win32::SRCCOPY);
        win32::DeleteDC(memory);
        win32::DeleteDC(screen);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{f.width} * f.height);
}

void Floor(benchmark::State& state, const Frame& f) {
    const std::size_t pixels = std::size_t(f.width) * f.height;
    const std::size_t fileBytes = f.headerBytes + pixels;
    auto* buffer = static_cast<unsigned char*>(
        std::aligned_alloc(4096, (fileBytes + 4095) & ~std::size_t{4095}));
    std::vector<uint32_t> expanded(pixels);
    QImage& target = Target(f);
    for (auto _ : state) {
        const int fd = open(f.path.c_str(), O_RDONLY);
        std::size_t got = 0;
        while (got < fileBytes) {
            const ssize_t n = read(fd, buffer + got, fileBytes - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        close(fd);
        const unsigned char* src = buffer + f.headerBytes;
        uint32_t* dst = expanded.data();
        for (std::size_t i = 0; i < pixels; ++i)
            dst[i] = 0xFF000000u | src[i] * 0x010101u;
        std::memcpy(target.bits(), expanded.data(), pixels * 4);
        benchmark::DoNotOptimize(target.constBits());
    }
    std::free(buffer);
    state.SetBytesProcessed(state.iterations() * int64_t(pixels));
}

void ReadOnly(benchmark::State& state, const Frame& f) {
    CBitmap image;
    FileSpec spec;
    spec.Set(f.path.c_str());
    for (auto _ : state) {
        if (!image.ReadPGM(&spec))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(image.Pixels().GetCStr());
    }
}

void StbLoad(benchmark::State& state, const Frame& f) {
    for (auto _ : state) {
        int w, h, n;
        unsigned char* data = stbi_load(f.path.c_str(), &w, &h, &n, 1);
        if (data == nullptr)
            state.SkipWithError("stbi_load failed");
        benchmark::DoNotOptimize(data);
        stbi_image_free(data);
    }
}

void NetpbmRead(benchmark::State& state, const Frame& f) {
    for (auto _ : state) {
        FILE* file = std::fopen(f.path.c_str(), "rb");
        int cols, rows;
        gray maxval;
        gray** rowsOut = pgm_readpgm(file, &cols, &rows, &maxval);
        benchmark::DoNotOptimize(rowsOut);
        pgm_freearray(rowsOut, rows);
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pm_init(argv[0], 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const struct { int w, h; } sizes[] = {{640, 480}, {1920, 1080}};
    for (const auto& s : sizes) {
        for (bool comment : {false, true}) {
            const Frame f = MakeFrame(s.w, s.h, comment);
            const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h) +
                                     (comment ? "/comment" : "/common") + "_header_" +
                                     std::to_string(f.headerBytes) + "B";
            benchmark::RegisterBenchmark(("Pipeline/" + name).c_str(), Pipeline, f)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, f)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("ReadPGM/" + name).c_str(), ReadOnly, f)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("stbi_load/" + name).c_str(), StbLoad, f)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("pgm_readpgm/" + name).c_str(), NetpbmRead, f)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
