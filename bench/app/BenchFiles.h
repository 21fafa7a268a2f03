#pragma once

// What the frame benchmarks share: the floor's whole-file read, the target image, the readers
// they time on a series of files, and the report that keeps each run's time for the ratios.

#include "app/CBitmap.h"
#include "io/FileSpec.h"
#include "platform/win32/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netpbm/pgm.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchfiles {

// The movie window's two frames: the next file is read into the back one, which then goes to the
// front and is shown from its own bitmap (the bitmap the reader wrote; nothing is copied).
struct FramePair {
    CBitmap frames[2];
    int front = 0;
    CBitmap& Back() { return frames[1 - front]; }
    // After a good read into Back(): the pair swapped, and the bitmap now in front.
    win32::HBITMAP Swap() {
        front = 1 - front;
        return frames[front].GetBitmap();
    }
};

// Reads the file whole into buffer (bytes long): true when it gave all of them.
inline bool ReadWhole(const std::string& path, unsigned char* buffer, std::size_t bytes) {
    const int fd = open(path.c_str(), O_RDONLY);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = read(fd, buffer + got, bytes - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    return got == bytes;
}

#if defined(__SSE2__)
// Sixteen grays (bytes) as sixteen 32-bit pixels at out, gray in each colour and `alpha` (all
// ones) on top: the floors' expand into the target.
inline void StoreGrays(__m128i grays, __m128i alpha, uint32_t* out) {
    const __m128i pairsLow = _mm_unpacklo_epi8(grays, grays);
    const __m128i pairsHigh = _mm_unpackhi_epi8(grays, grays);
    const __m128i alphaLow = _mm_unpacklo_epi8(grays, alpha);
    const __m128i alphaHigh = _mm_unpackhi_epi8(grays, alpha);
    auto* at = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(at, _mm_unpacklo_epi16(pairsLow, alphaLow));
    _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(pairsLow, alphaLow));
    _mm_storeu_si128(at + 2, _mm_unpacklo_epi16(pairsHigh, alphaHigh));
    _mm_storeu_si128(at + 3, _mm_unpackhi_epi16(pairsHigh, alphaHigh));
}
#endif

// The window's backing store on the offscreen platform is an RGB32 image of the window's size.
inline QImage& Target(int width, int height) {
    static QImage target;
    if (target.width() != width || target.height() != height)
        target = QImage(width, height, QImage::Format_RGB32);
    return target;
}

// ReadPGM of paths[next] into image, next moved on to the following file (round the series).
inline void ReadNextOf(benchmark::State& state, const std::vector<std::string>& paths,
                       std::size_t& next, CBitmap& image) {
    FileSpec spec;
    spec.Set(paths[next].c_str());
    next = (next + 1) % paths.size();
    if (!image.ReadPGM(&spec))
        state.SkipWithError("read failed");
}

// ReadPGM of each file in turn.
inline void ReadPgmOf(benchmark::State& state, const std::vector<std::string>& paths) {
    CBitmap image;
    std::size_t next = 0;
    for (auto _ : state) {
        ReadNextOf(state, paths, next, image);
        benchmark::DoNotOptimize(image.Grays());
    }
}

// netpbm's pgm_readpgm of each file in turn.
inline void NetpbmReadOf(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t next = 0;
    for (auto _ : state) {
        FILE* file = std::fopen(paths[next].c_str(), "rb");
        next = (next + 1) % paths.size();
        int cols, rows;
        gray maxval;
        gray** rowsOut = pgm_readpgm(file, &cols, &rows, &maxval);
        benchmark::DoNotOptimize(rowsOut);
        pgm_freearray(rowsOut, rows);
        std::fclose(file);
    }
}

// The console's report, and each run's time kept by name for the table of ratios. With
// repetitions only the medians are kept.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            mTimes[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    // "what  road's time  yardstick's time  road / yardstick", one line of a ratio table.
    void PrintRatio(const std::string& what, const std::string& road,
                    const std::string& yardstick) const {
        const double t = Time(road);
        const double y = Time(yardstick);
        std::printf("%-46s %9.1f us %9.1f us %6.2fx\n", what.c_str(), t, y, y > 0 ? t / y : 0.0);
    }

protected:
    double Time(const std::string& name) const {
        const auto it = mTimes.find(name);
        return it == mTimes.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace benchfiles
