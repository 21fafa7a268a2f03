#pragma once

// Small PGM files for the viewer's tests, written into a fresh temporary folder per test.

#include "app/CBitmap.h"

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct PgmFolder {
    QTemporaryDir dir;

    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A P5 file with the common header, and pixel (x, y) = seed + x + width * y (mod 256).
    std::string WriteFrame(const std::string& name, int width, int height, int seed) const {
        std::string bytes =
            "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        for (int i = 0; i < width * height; ++i)
            bytes.push_back(static_cast<char>((seed + i) & 0xFF));
        return Write(name, bytes);
    }
};

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// The display grays of an image, one byte a pixel, rows end to end (the bitmap spaces them).
inline std::string GraysOf(const CBitmap& image) {
    std::string grays;
    const uint8_t* rows = image.Grays();
    if (rows == nullptr)
        return grays;
    for (int y = 0; y < image.Height(); ++y)
        grays.append(reinterpret_cast<const char*>(rows) + std::size_t(y) * image.GrayStride(),
                     std::size_t(image.Width()));
    return grays;
}
