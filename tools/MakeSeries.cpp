// Writes a sample animation for the viewer: a figure walking across a landscape, as the frames
// <series>1.PGM ... <series>N.PGM (binary graymaps, one comment line each) in a folder.
//
//   pgmseries <folder> <series> [frames] [width] [height]
//
// Defaults: 24 frames of 320 x 240. Every frame differs from the others, so a picture on screen
// tells which frame it is.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// A gray image stored row by row from the top, black at first. Shapes overwrite what is there
// without blending, so the order of drawing decides what stays visible.
struct Canvas {
    int w, h;
    std::vector<unsigned char> px;
    Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height) {}
    // Pixels outside the image are dropped, which lets shapes run over the edge without checks of
    // their own.
    void Put(int x, int y, int v) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[std::size_t(y) * w + x] = static_cast<unsigned char>(std::clamp(v, 0, 255));
    }
    // The box is a pixel wider on each side because int() cuts off fractions; the distance test
    // decides which pixels are set.
    void Disc(double cx, double cy, double r, int v) {
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    Put(x, y, v);
    }
    // Both radii must be nonzero, since the offsets are divided by them.
    void Ellipse(double cx, double cy, double rx, double ry, int v) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1)
                    Put(x, y, v);
            }
    }
    // A segment drawn thick: every pixel within half the thickness of it.
    void Line(double x0, double y0, double x1, double y1, double thick, int v) {
        const double r = thick / 2;
        const int left = int(std::min(x0, x1) - r) - 1, right = int(std::max(x0, x1) + r) + 1;
        const int top = int(std::min(y0, y1) - r) - 1, bottom = int(std::max(y0, y1) + r) + 1;
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                // t is the point of the segment nearest to the pixel, from 0 at the start to 1 at
                // the end. For a segment from (0,0) to (10,0), pixel (13,1) gives 1.3, which is
                // clamped to 1, so the distance is taken from the end point and the ends come out
                // round. A segment of zero length uses its start.
                double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                if (ex * ex + ey * ey <= r * r)
                    Put(x, y, v);
            }
    }
};

// Paints from back to front: sky and ground, sun, shadow, limbs, trunk, head. The picture depends
// on the arguments alone, so frames can be made in any order.
Canvas Frame(int index, int frames, int w, int h) {
    Canvas c(w, h);
    // Starts at 0 and stays below 1: the last of 24 frames has 23/24.
    const double t = double(index) / frames;
    const int ground = int(h * 0.78);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v;
            if (y < ground) {
                v = 40 + 120 * y / ground; // sky, lighter towards the horizon
            } else {
                // Ground with stripes that scroll against the walk.
                const int band = (y - ground) / 6;
                // Stripes are 14 pixels wide, and each band of 6 rows is offset by 11 from the one
                // above. Each frame moves them 6 pixels to the left.
                const int shift = (x + index * 6 + band * 11) / 14;
                v = (shift % 2 == 0) ? 78 : 62;
            }
            c.Put(x, y, v);
        }
    c.Disc(w * 0.84, h * 0.18, h * 0.07 + 3, 200); // the sun, with a halo
    c.Disc(w * 0.84, h * 0.18, h * 0.07, 240);

    const double phase = 2 * pi * 2 * t; // two strides in a cycle
    const double leg = h * 0.2, body = h * 0.17, arm = h * 0.13, head = h * 0.05;
    const double hipX = w * (0.1 + 0.8 * t);
    // The absolute value lifts the hip on both halves of the sine wave, so it rises four times in
    // the series, by up to 2.88 pixels at height 240.
    const double hipY = ground - leg * 0.96 - std::fabs(std::sin(phase)) * h * 0.012;
    const double swing = 0.5 * std::sin(phase);
    const double thick = std::max(2.0, h / 70.0);
    c.Ellipse(hipX, ground + 2, leg * 0.45, h * 0.02, 30); // shadow
    const double shoulderX = hipX + body * 0.08, shoulderY = hipY - body;
    // Each pass draws a leg and an arm that swing opposite ways, and the second pass mirrors the
    // first. Cosine is added because y grows downwards.
    for (double s : {swing, -swing}) {
        c.Line(hipX, hipY, hipX + leg * std::sin(s), hipY + leg * std::cos(s), thick + 1, 250);
        c.Line(shoulderX, shoulderY, shoulderX - arm * std::sin(s), shoulderY + arm * std::cos(s),
               thick, 250);
    }
    c.Line(hipX, hipY, shoulderX, shoulderY, thick + 2, 250);
    c.Disc(shoulderX + head * 0.2, shoulderY - head * 1.3, head, 250);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: %s <folder> <series> [frames] [width] [height]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1], series = argv[2];
    const int frames = argc > 3 ? std::atoi(argv[3]) : 24;
    const int w = argc > 4 ? std::atoi(argv[4]) : 320;
    const int h = argc > 5 ? std::atoi(argv[5]) : 240;
    // Text that is not a number comes out of atoi as 0 and is refused here. The smallest height,
    // 8, puts the ground at row 6, so the sky shading never divides by zero.
    if (frames < 1 || w < 8 || h < 8 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "%s: frames must be at least 1, sizes 8 to 8192\n", argv[0]);
        return 2;
    }
    for (int i = 1; i <= frames; ++i) {
        // File names count from 1, while Frame counts from 0.
        const Canvas c = Frame(i - 1, frames, w, h);
        std::string path = folder + "/";
        path += series;
        path += std::to_string(i);
        path += ".PGM";
        // Binary mode matters because a pixel of value 10 would otherwise be written as two bytes
        // on Windows.
        std::ofstream out(path, std::ios::binary);
        out << "P5\n# " << series << ", frame " << i << " of " << frames << "\n"
            << w << " " << h << "\n255\n";
        out.write(reinterpret_cast<const char*>(c.px.data()), std::streamsize(c.px.size()));
        // A folder that does not exist shows up here too, since a failed open leaves the stream in
        // a failed state. Frames already written stay on disk.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
