// Arbitrary bytes as a PGM file (binary or plain, one or two bytes a sample): ReadPGM either loads
// a consistent image or leaves it empty, no sample it keeps is above the maximum, and the display
// bitmap made from whatever it loaded never draws outside its pixels.

#include "app/CBitmap.h"
#include "io/FileSpec.h"
#include "platform/win32/GdiQt.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string gPath;

} // namespace

// libFuzzer fixes the signature.
// NOLINTNEXTLINE(readability-non-const-parameter)
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // Every run rewrites the file. On a disk file system truncating a file and writing it again
    // makes the close wait for the blocks to reach the disk, which cost more than the read itself;
    // memory (tmpfs) has no such cost, so it is taken where there is one.
    const char* tmp = std::getenv("TMPDIR");
    const char* base = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm"
                       : tmp != nullptr                     ? tmp
                                                            : "/tmp";
    std::string dir = std::string(base) + "/fuzz_readpgm.XXXXXX";
    if (mkdtemp(dir.data()) == nullptr)
        std::abort();
    gPath = dir + "/frame.PGM";
    static std::string folder = dir;
    std::atexit([] {
        std::remove(gPath.c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

namespace {

// One read's outcome: a consistent image whose bitmap shows its pixels, or an empty one.
void CheckRead(CBitmap& image, bool read, size_t size) {
    if (read) {
        const bool deep = image.MaxValue() > 255;
        if (image.Width() < 0 || image.Height() < 0 || image.MaxValue() < 1 ||
            image.MaxValue() > 65535 ||
            uint64_t(image.Width()) * uint64_t(image.Height()) != image.PixelCount() ||
            (image.PixelCount() > 0) != (image.Grays() != nullptr) ||
            image.GrayStride() < image.Width() || image.PixelCount() > size ||
            image.Samples().Length() != (deep ? 2 * image.PixelCount() : 0) ||
            // One-byte samples are shown as they stand, above the maximum or not.
            (deep && image.SampleAt(image.Width() - 1, image.Height() - 1) > image.MaxValue()) ||
            image.SampleAt(image.Width(), 0) != -1)
            std::abort();
        win32::HBITMAP bitmap = image.GetBitmap();
        if (bitmap == nullptr)
            std::abort();
        if (image.PixelCount() > 0 &&
            win32::GetBitmapImage(bitmap)->pixel(0, 0) !=
                qRgb(image.Grays()[0], image.Grays()[0], image.Grays()[0]))
            std::abort();
    } else if (image.Width() != 0 || image.Height() != 0 || image.PixelCount() != 0 ||
               image.MaxValue() != 0 || image.Grays() != nullptr || image.Samples().Length() != 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(gPath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    FileSpec spec;
    spec.Set(gPath.c_str());
    CBitmap image;
    const std::size_t liveBefore = win32::LiveBitmapCount();
    // The images one after the other, as a play of one file reads them; each one starts after
    // the one before it, so the images are at most as many as the bytes.
    int32_t at = 0;
    for (int k = 0; k < 8; ++k) {
        int32_t next = -1;
        const bool read = image.ReadPGM(&spec, at, &next);
        CheckRead(image, read, size);
        if (!read)
            break;
        if (next <= at || uint64_t(next) > size)
            std::abort();
        at = next;
    }
    // The handle handed out goes with ReleaseBitmap (the grays move into a new one), and every
    // bitmap with Empty.
    const win32::HBITMAP handed = image.GetBitmap();
    image.ReleaseBitmap();
    win32::BITMAP info{};
    if (handed != nullptr && win32::GetObject(handed, sizeof info, &info) != 0)
        std::abort();
    image.Empty();
    if (win32::LiveBitmapCount() != liveBefore)
        std::abort();
    return 0;
}
