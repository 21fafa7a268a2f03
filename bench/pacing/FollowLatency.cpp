// Latency of a viewer that follows frames as they are written: a writer adds one flat frame every
// interval, and the screen is watched until the frame shows. Each frame's latency runs from the
// writer's close of the frame (or, with -replace, the rename that puts it in place) to the first
// poll of one pixel of the window that shows the frame's level.
//
//   followlatency [-replace] <window id | name=TITLE> <x> <y> <file pattern> <frames>
//                 <interval ms> <width> <height>
//
// The pattern names frame N with one printf number (live%04d.pgm); with -replace it is one file,
// rewritten for every frame as a temporary file renamed over it, as viewers that reload one file
// expect. Frame N is gray 30 + 2 (N mod 100) all over, so consecutive frames differ; a frame not
// seen within the interval is counted as missed (the next frame is written on time regardless).
// Output: one line per frame, "<frame> <latency microseconds>" (-1 when missed), then a summary
// line "median <us> p99 <us> missed <n> of <frames>".

#include "XWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using xwatch::FindByName;
using xwatch::IgnoreErrors;
using xwatch::MicrosecondsNow;

int Level(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<int>((pixel >> 16) & 0xFF);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the frame (header, then pixels: two writes, as a camera's writer makes them) and returns
// the moment it is in place, or -1.
long long PutFrame(const std::string& path, bool replace, const std::string& header,
                   const std::vector<char>& pixels) {
    const std::string target = replace ? path + ".tmp" : path;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const bool ok =
        WriteAll(fd, header.data(), header.size()) && WriteAll(fd, pixels.data(), pixels.size());
    if (close(fd) != 0 || !ok)
        return -1;
    if (replace && rename(target.c_str(), path.c_str()) != 0)
        return -1;
    return MicrosecondsNow();
}

} // namespace

int main(int argc, char** argv) {
    const bool replace = argc > 1 && std::strcmp(argv[1], "-replace") == 0;
    if (replace) {
        --argc;
        ++argv;
    }
    if (argc != 9) {
        std::fprintf(stderr,
                     "usage: %s [-replace] <window | name=TITLE> <x> <y> <pattern> <frames> "
                     "<interval ms> <width> <height>\n",
                     argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const char* pattern = argv[4];
    const int frames = std::atoi(argv[5]);
    const long long interval = std::atoll(argv[6]) * 1000;
    const int width = std::atoi(argv[7]);
    const int height = std::atoi(argv[8]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Window window = std::strncmp(argv[1], "name=", 5) == 0 ? 0 : std::strtoul(argv[1], nullptr, 0);
    for (long long giveUp = MicrosecondsNow() + 20000000;
         window == 0 && MicrosecondsNow() < giveUp;)
        window = FindByName(display, argv[1] + 5);
    if (window == 0) {
        std::fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
        return 1;
    }
    char header[64];
    std::snprintf(header, sizeof header, "P5\n%d %d\n255\n", width, height);
    std::vector<char> pixels(static_cast<std::size_t>(width) * height);
    std::vector<long long> latencies;
    int missed = 0;
    const long long start = MicrosecondsNow();
    for (int n = 1; n <= frames; ++n) {
        const long long due = start + (n - 1) * interval;
        while (MicrosecondsNow() < due)
            usleep(static_cast<useconds_t>(std::min<long long>(due - MicrosecondsNow(), 1000)));
        const int level = 30 + 2 * (n % 100);
        std::fill(pixels.begin(), pixels.end(), static_cast<char>(level));
        char path[4096];
        std::snprintf(path, sizeof path, pattern, n);
        const long long placed = PutFrame(path, replace, header, pixels);
        if (placed < 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path);
            return 1;
        }
        long long seen = -1;
        while (MicrosecondsNow() < due + interval) {
            if (Level(display, window, x, y) == level) {
                seen = MicrosecondsNow();
                break;
            }
        }
        if (seen < 0) {
            ++missed;
            std::printf("%d -1\n", n);
            continue;
        }
        latencies.push_back(seen - placed);
        std::printf("%d %lld\n", n, seen - placed);
    }
    XCloseDisplay(display);
    std::sort(latencies.begin(), latencies.end());
    // The sample `percent` of the way through the sorted latencies, to the nearest one.
    const auto at = [&](std::size_t percent) {
        return latencies.empty() ? -1LL : latencies[((latencies.size() - 1) * percent + 50) / 100];
    };
    std::printf("median %lld p99 %lld missed %d of %d\n", at(50), at(99), missed, frames);
    return 0;
}
