// Reading a frame the way the viewer does (a 15-byte header in words, then the pixel block
// straight into place) through CTvIFile, against raw open, read and close of the same file; and
// per-byte reading through the buffer against a plain loop over the same bytes.
#include "io/CTvIFile.h"
#include "io/FileSpec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Owns one temporary folder with a single PGM file in it. The constructor writes the file and the
// destructor deletes the folder, so a copy of a Frame would delete it a second time.
struct Frame {
    std::string dir;
    std::string path;
    int width = 0;
    int height = 0;
    Frame(int w, int h) : width(w), height(h) {
        char tmpl[] = "/tmp/io_bench_XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/frame.pgm";
        std::string header = "P5 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
        header.resize(15, ' '); // keep the header at the viewer's 15 bytes
        header[14] = '\n';
        std::string pixels(static_cast<std::size_t>(w) * h, '\0');
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The cast keeps the low 8 bits, so byte 20 is 260 - 256 = 4. As 13 is odd, every 256
            // bytes in a row hold each value once.
            pixels[i] = static_cast<char>(i * 13);
        }
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // any benchmark opens the path.
        std::ofstream(path, std::ios::binary) << header << pixels;
    }
    ~Frame() { std::filesystem::remove_all(dir); }
    std::size_t Pixels() const { return static_cast<std::size_t>(width) * height; }
};

// The first call writes both files, whichever is asked for, and they last until the program exits.
// Only w picks the frame: any width but 640 gives the large one, so a new size in Args needs its
// own Frame here.
Frame& FrameOf(int w, int h) {
    static Frame small(640, 480);
    static Frame large(1600, 1250);
    return w == 640 ? small : large;
}

void BM_RawFrame(benchmark::State& state) {
    Frame& f = FrameOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> pixels(f.Pixels());
    char header[15];
    for (auto _ : state) {
        const int fd = open(f.path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(read(fd, header, sizeof header));
        benchmark::DoNotOptimize(read(fd, pixels.data(), pixels.size()));
        close(fd);
        // Makes the compiler treat the pixels as used, though nothing here looks at them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.Pixels() + 15));
}

void BM_TvIFileFrame(benchmark::State& state) {
    Frame& f = FrameOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> pixels(f.Pixels());
    FileSpec spec;
    spec.Set(f.path.c_str());
    CUtilStr word;
    for (auto _ : state) {
        // Built inside the loop, so each iteration also pays for setting up the object, not just
        // for the reading.
        CTvIFile file(5500);
        file.Open(&spec);
        // The header's four words are the P5 mark, width, height and maximum. GetBytes carries on
        // from where the last word ended, so this count has to match the header.
        for (int i = 0; i < 4; ++i) {
            file.GetToken(&word);
        }
        benchmark::DoNotOptimize(file.GetBytes(pixels.data(), static_cast<uint32_t>(f.Pixels())));
        if (!file.NoErr()) {
            state.SkipWithError("read failed");
        }
        file.Close();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.Pixels() + 15));
}

BENCHMARK(BM_RawFrame)->Args({640, 480})->Args({1600, 1250});
BENCHMARK(BM_TvIFileFrame)->Args({640, 480})->Args({1600, 1250});

void BM_RawBytes(benchmark::State& state) {
    Frame& f = FrameOf(640, 480);
    std::vector<unsigned char> all(f.Pixels() + 15);
    for (auto _ : state) {
        const int fd = open(f.path.c_str(), O_RDONLY);
        std::size_t got = 0;
        unsigned sum = 0;
        for (;;) {
            // Asks for the same 5500 that CTvIFile is given below, and each read overwrites the
            // front of the vector. The 307,215 bytes take 55 full reads, one of 4,715 and a last
            // one that returns 0.
            const ssize_t n = read(fd, all.data(), 5500);
            // Ends the loop at end of file and on a read error alike.
            if (n <= 0) {
                break;
            }
            for (ssize_t i = 0; i < n; ++i) {
                sum += all[static_cast<std::size_t>(i)];
            }
            got += static_cast<std::size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(all.size()));
}

void BM_TvIFileGetByte(benchmark::State& state) {
    Frame& f = FrameOf(640, 480);
    FileSpec spec;
    spec.Set(f.path.c_str());
    for (auto _ : state) {
        CTvIFile file(5500);
        file.Open(&spec);
        // Read as a reader does: a known count, the error state tested once at the end.
        const std::size_t count = f.Pixels() + 15;
        // Cannot overflow 32 bits: 307,215 bytes of at most 255 add up to about 78 million.
        unsigned sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            sum += file.GetByte();
        }
        if (!file.NoErr()) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.Pixels() + 15));
}

// These two take no Args, since both bodies fix the frame at 640 by 480.
BENCHMARK(BM_RawBytes);
BENCHMARK(BM_TvIFileGetByte);

} // namespace

BENCHMARK_MAIN();
