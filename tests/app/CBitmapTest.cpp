#include "app/CBitmap.h"

#include "app/ColourMap.h"

#include "PgmFixture.h"
#include "io/FileSpec.h"
#include "platform/win32/GdiQt.h"

#include <QImage>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace {

bool Read(CBitmap& image, const std::string& path) {
    FileSpec spec;
    spec.Set(path.c_str());
    return image.ReadPGM(&spec);
}

std::string PixelsOf(const CBitmap& image) {
    return GraysOf(image);
}

// The gray each pixel of the first row is shown in, through the bitmap's colour table (a one-byte
// picture's window lives there).
std::string ShownOf(CBitmap& image) {
    const QImage* bitmap = win32::GetBitmapImage(image.GetBitmap());
    std::string shown;
    for (int x = 0; x < image.Width(); ++x)
        shown.push_back(static_cast<char>(qRed(bitmap->pixel(x, 0))));
    return shown;
}

void ExpectEmpty(const CBitmap& image) {
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.PixelCount(), 0u);
    EXPECT_EQ(image.MaxValue(), 0);
    EXPECT_EQ(image.Grays(), nullptr);
}

const std::string six = Bytes({0, 128, 255, 10, 20, 30});

struct GoodCase {
    const char* what;
    std::string bytes;
    int width, height, max;
    std::string pixels;
};

} // namespace

TEST(CBitmap, ReadsHeadersOfEveryForm) {
    const GoodCase cases[] = {
        {"comment line", "P5\n# made by hand\n3 2\n255\n" + six, 3, 2, 255, six},
        {"lone # then words", "P5\n# a b c\n3 2\n255\n" + six, 3, 2, 255, six},
        {"one-word comment ending its line", "P5\n#made\n3 2\n255\n" + six, 3, 2, 255, six},
        {"comments before each number", "P5 #1\n3 # w\n#h\n2\r\n# m m\r255\n" + six, 3, 2, 255,
         six},
        {"several comments in a row", "P5\n#a\n# b c\n#\n3\t2 255 " + six, 3, 2, 255, six},
        {"one line, tabs and CR", "P5\t3\r2 255\r" + six, 3, 2, 255, six},
        // CR LF after the maximum: the LF is the first pixel and the picture shifts by one byte.
        {"CR LF after the maximum", "P5\n3 2\n255\r\n" + six, 3, 2, 255, "\n" + six.substr(0, 5)},
        {"bytes shown as they stand", "P5 4 1 15\n" + Bytes({0, 5, 15, 200}), 4, 1, 15,
         Bytes({0, 5, 15, 200})},
        {"extra bytes after the raster", "P5 1 1 255\n" + six, 1, 1, 255, Bytes({0})},
        {"width 0", "P5\n0 5\n255\n", 0, 5, 255, ""},
        {"longest side", "P5 32767 1 1\n" + std::string(32767, '\x01'), 32767, 1, 1,
         std::string(32767, '\x01')},
        {"number that just fits, trailing bytes after", "P5 1 1 0000000000255\n" + six, 1, 1, 255,
         Bytes({0})},
        {"height 0", "P5\n5 0\n255\n", 5, 0, 255, ""},
    };
    PgmFolder folder;
    for (const GoodCase& c : cases) {
        CBitmap image;
        ASSERT_TRUE(Read(image, folder.Write("f.pgm", c.bytes))) << c.what;
        EXPECT_EQ(image.Width(), c.width) << c.what;
        EXPECT_EQ(image.Height(), c.height) << c.what;
        EXPECT_EQ(image.MaxValue(), c.max) << c.what;
        EXPECT_EQ(image.PixelCount(), c.pixels.size()) << c.what;
        EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
    }
}

namespace {

// Two bytes a sample, most significant first.
std::string Deep(std::initializer_list<int> samples) {
    std::string s;
    for (int v : samples) {
        s.push_back(static_cast<char>(v >> 8));
        s.push_back(static_cast<char>(v & 0xFF));
    }
    return s;
}

std::vector<int> SamplesOf(const CBitmap& image) {
    std::vector<int> samples;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            samples.push_back(image.SampleAt(x, y));
    return samples;
}

} // namespace

TEST(CBitmap, ReadsDeepAndPlainRasters) {
    const struct {
        const char* what;
        std::string bytes;
        int width, height, max;
        std::vector<int> samples;
        std::string grays;
    } cases[] = {
        // Scaled by the maximum, rounded to nearest: 32768 of 65535 is 127.5 and shows as 128.
        {"deep, maximum 65535",
         "P5 3 1 65535\n" + Deep({0, 32768, 65535}),
         3,
         1,
         65535,
         {0, 32768, 65535},
         Bytes({0, 128, 255})},
        {"deep, the least maximum",
         "P5 4 1 256\n" + Deep({0, 1, 128, 256}),
         4,
         1,
         256,
         {0, 1, 128, 256},
         Bytes({0, 1, 128, 255})},
        {"deep, odd width, comments, bytes after",
         "P5\n# d\n3 # w\n2\n#m\n4095\n" + Deep({0, 4095, 2047, 1, 4094, 2048}) + "tail",
         3,
         2,
         4095,
         {0, 4095, 2047, 1, 4094, 2048},
         Bytes({0, 255, 127, 0, 255, 128})},
        {"plain", "P2\n3 2\n255\n0 128 255\n10 20 30\n", 3, 2, 255, {0, 128, 255, 10, 20, 30}, six},
        // Any delimiters, lines of any length, comments between samples, no end after the last.
        {"plain, any layout",
         "P2 3 2 255 0\t128\r\n# a\n255 10   20#b c\n\n\r30",
         3,
         2,
         255,
         {0, 128, 255, 10, 20, 30},
         six},
        // One byte a sample: shown as they stand, as a binary file of that maximum is.
        {"plain, small maximum", "P2 2 1 15\n15 0\n", 2, 1, 15, {15, 0}, Bytes({15, 0})},
        {"plain, leading zeros",
         "P2 1 1 255\n000000000000000000000255\n",
         1,
         1,
         255,
         {255},
         Bytes({255})},
        {"plain, deep",
         "P2 3 1 65535\n65535 00001 32768\n",
         3,
         1,
         65535,
         {65535, 1, 32768},
         Bytes({255, 0, 128})},
        {"plain, width 0", "P2 0 3 255\n", 0, 3, 255, {}, ""},
        {"deep, height 0", "P5 3 0 65535\n", 3, 0, 65535, {}, ""},
    };
    PgmFolder folder;
    for (const auto& c : cases) {
        CBitmap image;
        ASSERT_TRUE(Read(image, folder.Write("f.pgm", c.bytes))) << c.what;
        EXPECT_EQ(image.Width(), c.width) << c.what;
        EXPECT_EQ(image.Height(), c.height) << c.what;
        EXPECT_EQ(image.MaxValue(), c.max) << c.what;
        EXPECT_EQ(SamplesOf(image), c.samples) << c.what;
        EXPECT_EQ(PixelsOf(image), c.grays) << c.what;
        EXPECT_EQ(image.Samples().Length(), c.max > 255 ? 2 * c.samples.size() : 0u) << c.what;
    }
    CBitmap image;
    ASSERT_TRUE(Read(image, folder.Write("f.pgm", "P5 2 2 1000\n" + Deep({1, 2, 3, 4}))));
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(image.SampleAt(x, y), -1) << x << "," << y;
    // An 8-bit read after a deep one keeps none of the deep samples.
    ASSERT_TRUE(Read(image, folder.Write("g.pgm", "P5 1 1 255\n\x07")));
    EXPECT_EQ(image.Samples().Length(), 0u);
    EXPECT_EQ(image.SampleAt(0, 0), 7);
}

TEST(CBitmap, ImagesOfOneFileAreReadOneAfterTheOther) {
    // What concatenating files gives: binary, plain and deep images back to back.
    PgmFolder folder;
    const std::string path =
        folder.Write("clip.pgm", "P5 3 2 255\n" + six + "P2\n2 1 15\n1 2\n" + "P5 1 1 65535\n" +
                                     Deep({65535}) + "\n\n");
    FileSpec spec;
    spec.Set(path.c_str());
    CBitmap image;
    int32_t next = -1;
    ASSERT_TRUE(image.ReadPGM(&spec, 0, &next));
    EXPECT_EQ(PixelsOf(image), six);
    EXPECT_EQ(next, 11 + 6);
    ASSERT_TRUE(image.ReadPGM(&spec, next, &next));
    EXPECT_EQ(PixelsOf(image), Bytes({1, 2}));
    ASSERT_TRUE(image.ReadPGM(&spec, next, &next));
    EXPECT_EQ(image.SampleAt(0, 0), 65535);
    // Only delimiters are left: no fourth image.
    EXPECT_FALSE(image.ReadPGM(&spec, next, &next));
    EXPECT_EQ(image.Failure(), PgmFailure::ShortHeader);
    // The first image is the file's picture, whatever follows it.
    ASSERT_TRUE(image.ReadPGM(&spec));
    EXPECT_EQ(PixelsOf(image), six);
}

TEST(CBitmap, ContrastStretchesDeepFramesAndLeavesBytesAlone) {
    PgmFolder folder;
    // A 12-bit camera's values in a 16-bit file: nearly black when scaled by the maximum.
    const std::string first = folder.Write("a.pgm", "P5 3 1 65535\n" + Deep({1000, 1500, 2000}));
    const std::string second = folder.Write("b.pgm", "P5 3 1 65535\n" + Deep({1500, 2000, 3000}));
    const std::string flat = folder.Write("c.pgm", "P5 2 1 65535\n" + Deep({32768, 32768}));
    const std::string bytes = folder.Write("d.pgm", "P5 3 1 200\n" + Bytes({10, 100, 200}));
    CBitmap image;
    ASSERT_TRUE(Read(image, first));
    EXPECT_EQ(PixelsOf(image), Bytes({4, 6, 8}));
    image.SetContrast(ContrastMode::StretchEachFrame);
    ASSERT_TRUE(image.Remap());
    EXPECT_EQ(PixelsOf(image), Bytes({0, 128, 255}));
    ASSERT_TRUE(Read(image, second));
    EXPECT_EQ(PixelsOf(image), Bytes({0, 85, 255}));
    // A flat frame has no range to stretch: it keeps its gray.
    ASSERT_TRUE(Read(image, flat));
    EXPECT_EQ(PixelsOf(image), Bytes({128, 128}));
    // Held: the first deep frame's range serves the frames after it.
    image.SetContrast(ContrastMode::StretchHeld);
    ASSERT_TRUE(Read(image, first));
    ASSERT_TRUE(Read(image, second));
    EXPECT_EQ(PixelsOf(image), Bytes({128, 255, 255}));
    image.ForgetHeldRange();
    ASSERT_TRUE(Read(image, second));
    EXPECT_EQ(PixelsOf(image), Bytes({0, 85, 255}));
    // One byte a sample is stretched too, over 0..255, never by its maximum, through its colour
    // table: its bytes stay the file's. A range held from a deep frame does not fit it: it is
    // shown as it stands.
    ASSERT_TRUE(Read(image, bytes));
    EXPECT_EQ(ShownOf(image), Bytes({10, 100, 200}));
    image.ForgetHeldRange();
    ASSERT_TRUE(Read(image, bytes));
    EXPECT_EQ(ShownOf(image), Bytes({0, 121, 255}));
    EXPECT_EQ(PixelsOf(image), Bytes({10, 100, 200}));
    EXPECT_EQ(image.SampleAt(1, 0), 100);
    // Back to the default: the bytes as they stand, nothing left to remap.
    image.SetContrast(ContrastMode::ScaleByMaximum);
    ASSERT_TRUE(image.Remap());
    EXPECT_EQ(ShownOf(image), Bytes({10, 100, 200}));
    EXPECT_FALSE(image.Remap());
    ASSERT_TRUE(Read(image, first));
    EXPECT_EQ(PixelsOf(image), Bytes({4, 6, 8}));
}

TEST(CBitmap, RejectsBadFilesAndLeavesImageEmpty) {
    const struct {
        const char* what;
        std::string bytes;
        PgmFailure why;
    } cases[] = {
        {"empty file", "", PgmFailure::ShortHeader},
        {"another magic word", "P6\n3 2\n255\n" + six + six + six, PgmFailure::NotGraymap},
        {"plain pixmap", "P3\n1 1\n255\n0 1 2\n", PgmFailure::NotGraymap},
        {"magic in lower case", "p5\n3 2\n255\n" + six, PgmFailure::NotGraymap},
        {"magic with more bytes", "P5x\n3 2\n255\n" + six, PgmFailure::NotGraymap},
        {"comment before the magic", "# c\nP5\n3 2\n255\n" + six, PgmFailure::NotGraymap},
        {"ends after the magic", "P5\n", PgmFailure::ShortHeader},
        {"ends inside the header", "P5\n3 2\n", PgmFailure::ShortHeader},
        {"ends on the maximum", "P5\n3 2\n255", PgmFailure::ShortHeader},
        {"ends inside a comment", "P5\n3 2\n# no end", PgmFailure::ShortHeader},
        {"no pixels at all", "P5\n3 2\n255\n", PgmFailure::Short},
        {"raster one byte short", "P5\n3 2\n255\n" + six.substr(0, 5), PgmFailure::Short},
        {"negative width", "P5\n-3 -2\n255\n" + six, PgmFailure::TooLarge},
        {"negative height", "P5\n3 -2\n255\n" + six, PgmFailure::TooLarge},
        {"maximum above two bytes", "P5\n3 1\n65536\n" + six, PgmFailure::TooDeep},
        {"plain maximum above two bytes", "P2\n1 1\n65536\n1\n", PgmFailure::TooDeep},
        // The 32-bit product would be 65536: a reader trusting it would draw past its pixels.
        {"product beyond 32 bits", "P5\n65536 65537\n255\n" + std::string(65536, 'x'),
         PgmFailure::TooLarge},
        // Numbers that do not fit in 32 bits would wrap to small ones (1, 3, 2, 255) that the
        // raster after them satisfies: a different picture from the file's.
        {"width 2^32 + 1", "P5\n4294967297 2\n255\n" + six, PgmFailure::BadHeader},
        {"width 2^32 + 3", "P5 4294967299 2 255\n" + six, PgmFailure::BadHeader},
        {"height 2^32 + 2", "P5\n3 4294967298\n255\n" + six, PgmFailure::BadHeader},
        {"maximum 2^32 + 255", "P5\n3 2\n4294967551\n" + six, PgmFailure::BadHeader},
        // Past the largest signed 32-bit number, which is the bound: GetValue would make it
        // negative.
        {"width 2^31", "P5\n2147483648 1\n255\n" + six, PgmFailure::BadHeader},
        {"maximum 0", "P5\n3 2\n0\n" + six, PgmFailure::NoMaximum},
        {"maximum -1", "P5\n3 2\n-1\n" + six, PgmFailure::NoMaximum},
        // GetValue rounds the fraction up, past the largest signed 32-bit number.
        {"width 2147483647.5", "P5\n2147483647.5 1\n255\n" + six, PgmFailure::BadHeader},
        // Two bytes a sample: the same bounds, the raster twice as long.
        {"deep raster one byte short", "P5 3 1 65535\n" + Bytes({0, 1, 0, 2, 0}),
         PgmFailure::Short},
        {"deep sample above the maximum", "P5 2 1 1000\n" + Bytes({3, 0xE8, 3, 0xE9}),
         PgmFailure::AboveMaximum},
        {"deep width 2^32 + 1", "P5\n4294967297 1\n65535\n" + six, PgmFailure::BadHeader},
        {"deep product beyond 32 bits", "P5\n65536 65537\n65535\n" + std::string(65536, 'x'),
         PgmFailure::TooLarge},
        // Plain: the header rules of the binary form, then words that must be samples.
        {"plain width 2^32 + 1", "P2\n4294967297 1\n255\n1\n", PgmFailure::BadHeader},
        {"plain negative height", "P2\n3 -2\n255\n1 2 3\n", PgmFailure::BadHeader},
        {"plain header word with a letter", "P2\n3x 1\n255\n1 2 3\n", PgmFailure::BadHeader},
        {"plain header fraction", "P2\n3 1\n255.0\n1 2 3\n", PgmFailure::BadHeader},
        {"deep header word with a letter", "P5\n1 1x\n65535\n" + six, PgmFailure::BadHeader},
        {"deep maximum from a lenient word", "P5\n1 1\nx8888\n" + six, PgmFailure::BadHeader},
        {"plain side above 32767", "P2 32768 1 255\n" + std::string(65536, '1'),
         PgmFailure::TooLarge},
        {"plain ends in the header", "P2\n3 2\n", PgmFailure::ShortHeader},
        {"plain without samples", "P2\n3 2\n255\n", PgmFailure::Short},
        {"plain sample missing", "P2\n3 2\n255\n0 1 2\n3 4\n", PgmFailure::Short},
        {"plain sample missing, long file", "P2\n3 2\n255\n0 1 2\n3 4        \n",
         PgmFailure::Short},
        {"plain ends in a comment", "P2 2 1 255\n1 # no more", PgmFailure::Short},
        {"plain sample above the maximum", "P2 2 1 15\n3 16\n", PgmFailure::AboveMaximum},
        {"plain deep sample above the maximum", "P2 1 1 1000\n1001\n", PgmFailure::AboveMaximum},
        {"plain run of digits past 32 bits", "P2 1 1 65535\n99999999999999999999\n",
         PgmFailure::AboveMaximum},
        {"plain letter", "P2 2 1 255\n1 x\n", PgmFailure::NotANumber},
        {"plain sign", "P2 2 1 255\n1 -2\n", PgmFailure::NotANumber},
        {"plain fraction", "P2 2 1 255\n1 2.0\n", PgmFailure::NotANumber},
        {"plain hex", "P2 2 1 255\n0x10 1\n", PgmFailure::NotANumber},
        {"plain letter after a comment", "P2 2 1 255\n12#c\nx4\n", PgmFailure::NotANumber},
        {"plain zero byte", "P2 2 1 255\n1" + Bytes({0}) + " 2\n", PgmFailure::NotANumber},
        // Past the viewer's bound, though the whole raster is there.
        {"side above 32767", "P5 32768 1 255\n" + std::string(32768, 'x'), PgmFailure::TooLarge},
    };
    PgmFolder folder;
    const std::string good = folder.WriteFrame("good.pgm", 2, 2, 9);
    for (const auto& c : cases) {
        CBitmap image;
        ASSERT_TRUE(Read(image, good));
        EXPECT_FALSE(Read(image, folder.Write("bad.pgm", c.bytes))) << c.what;
        EXPECT_EQ(image.Failure(), c.why) << c.what;
        ExpectEmpty(image);
    }
}

TEST(CBitmap, HugeClaimInTinyFileFailsWithoutTakingMemory) {
    PgmFolder folder;
    auto heapBytes = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    // A plain sample takes two bytes at least, so a plain file is held to half its length too.
    for (const char* header :
         {"P5 65535 65535 255\nxx", "P5 11585 11585 255\nxx", "P5 11585 11585 65535\nxx",
          "P2 11585 11585 255\n1 2 3", "P2 11585 11585 65535\n1 2 3"}) {
        const std::string path = folder.Write("huge.pgm", header);
        CBitmap image;
        const std::size_t before = heapBytes();
        EXPECT_FALSE(Read(image, path)) << header;
        // Measured while the image, and whatever block it kept, is still alive.
        EXPECT_LT(heapBytes() - before, 64u * 1024) << header;
        ExpectEmpty(image);
    }
}

namespace {

// A file of `bytes` followed by a hole up to `length`: its size costs no disk and no memory.
std::string WriteSparse(const PgmFolder& folder, const std::string& name, const std::string& bytes,
                        off_t length) {
    std::string path = folder.Write(name, bytes);
    EXPECT_EQ(truncate(path.c_str(), length), 0) << path;
    return path;
}

} // namespace

TEST(CBitmap, PictureAboveTheBoundIsRefusedBeforeTakingMemory) {
    // Complete files: only the bound stops them. 11586 x 11586 is just above 2^27 pixels, and
    // 30000 x 30000 is the 900 MB picture that took 4.3 GB once shown.
    PgmFolder folder;
    for (const int side : {11586, 30000}) {
        const std::string header =
            "P5 " + std::to_string(side) + " " + std::to_string(side) + " 255\n";
        const std::string path =
            WriteSparse(folder, "huge.pgm", header, off_t(header.size()) + off_t{side} * side);
        const struct mallinfo2 before = mallinfo2();
        CBitmap image;
        EXPECT_FALSE(Read(image, path)) << side;
        const struct mallinfo2 after = mallinfo2();
        EXPECT_LT(after.uordblks + after.hblkhd - before.uordblks - before.hblkhd, 64u * 1024);
        ExpectEmpty(image);
    }
}

TEST(CBitmap, BytesAfterTheRasterNeverMatterEvenPastTheStreamPositions) {
    // 16 x 16 followed by 3 GB of hole: the file's length does not fit the stream's 32-bit
    // positions. The answer must not depend on what the image read before.
    PgmFolder folder;
    const std::string header = "P5 16 16 255\n";
    std::string raster(256, '\0');
    for (int i = 0; i < 256; ++i)
        raster[i] = static_cast<char>(i);
    const std::string path =
        WriteSparse(folder, "long.pgm", header + raster, off_t{3} * 1024 * 1024 * 1024);
    const std::string larger = folder.WriteFrame("larger.pgm", 200, 200, 0);
    CBitmap fresh;
    EXPECT_TRUE(Read(fresh, path));
    EXPECT_EQ(PixelsOf(fresh), raster);
    CBitmap seasoned;
    ASSERT_TRUE(Read(seasoned, larger));
    EXPECT_TRUE(Read(seasoned, path));
    EXPECT_EQ(PixelsOf(seasoned), raster);
    // Short is short either way, the file's length beyond reach or not.
    const std::string shortOne = folder.Write("short.pgm", header + raster.substr(0, 255));
    EXPECT_FALSE(Read(fresh, shortOne));
    ASSERT_TRUE(Read(seasoned, larger));
    EXPECT_FALSE(Read(seasoned, shortOne));
}

TEST(CBitmap, PlainFileIsReadOnPastTheStreamPositions) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "2 GB read a byte at a time: minutes under the sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "2 GB read a byte at a time: minutes under the sanitizer";
#endif
#endif
    // A comment of 2.1 GB (a hole: zero bytes, no disk) between two samples: a plain file is read
    // front to back, so the stream's 32-bit positions do not end it.
    PgmFolder folder;
    const std::string path =
        WriteSparse(folder, "long.pgm", "P2\n2 1\n255\n5 #", off_t{INT32_MAX} + 100);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail << "\n7\n";
    }
    CBitmap image;
    int32_t next = 0;
    FileSpec spec;
    spec.Set(path.c_str());
    ASSERT_TRUE(image.ReadPGM(&spec, 0, &next));
    EXPECT_EQ(PixelsOf(image), Bytes({5, 7}));
    EXPECT_EQ(next, -1); // no image after it can be found again
}

TEST(CBitmap, PixelsThatCannotBeAllocatedFailTheReadWithoutAborting) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit means nothing beside the sanitizer's shadow memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
    GTEST_SKIP() << "an address-space limit means nothing beside the sanitizer's shadow memory";
#endif
#endif
    // 11000 x 11000 is within the bound; with the address space held to what the process already
    // has plus 64 MiB, its 121 MB of pixels cannot be had. Nor can a width word of 80 MB (zero
    // bytes are no delimiters).
    PgmFolder folder;
    const std::string header = "P5 11000 11000 255\n";
    const std::string path =
        WriteSparse(folder, "big.pgm", header, off_t(header.size()) + off_t{11000} * 11000);
    const std::string word = WriteSparse(folder, "word.pgm", "P5 ", off_t{80} << 20);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto readUnderLimit = [&path, &word] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t now = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        const struct rlimit limit { now + (rlim_t{64} << 20), now + (rlim_t{64} << 20) };
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        for (const std::string& file : {path, word}) {
            CBitmap image;
            const bool read = Read(image, file);
            if (read || image.Width() != 0 || image.Grays() != nullptr)
                return 1;
        }
        return 0;
    };
    EXPECT_EXIT(std::_Exit(readUnderLimit()), testing::ExitedWithCode(0), "");
}

TEST(CBitmap, FilesThatCannotBeReadFailWithoutHanging) {
    PgmFolder folder;
    CBitmap image;
    EXPECT_FALSE(Read(image, folder.Path("missing.PGM")));
    EXPECT_EQ(image.Failure(), PgmFailure::NotFound);
    EXPECT_FALSE(Read(image, folder.Path("no/such/folder.PGM")));
    EXPECT_EQ(image.Failure(), PgmFailure::NotFound);
    ASSERT_EQ(mkdir(folder.Path("folder.PGM").c_str(), 0700), 0);
    EXPECT_FALSE(Read(image, folder.Path("folder.PGM")));
    EXPECT_EQ(image.Failure(), PgmFailure::CannotOpen);
    ASSERT_EQ(mkfifo(folder.Path("fifo.PGM").c_str(), 0600), 0);
    EXPECT_FALSE(Read(image, folder.Path("fifo.PGM"))); // no writer: a blocking open would hang
    FileSpec none;
    EXPECT_FALSE(image.ReadPGM(&none));
    EXPECT_FALSE(image.ReadPGM(nullptr));
    ExpectEmpty(image);
}

TEST(CBitmap, UnreadableFileFails) {
    PgmFolder folder;
    const std::string path = folder.WriteFrame("locked.pgm", 2, 2, 0);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.dir.path().toLocal8Bit().constData(), 0755), 0);
    auto readAsIs = [&] {
        CBitmap image;
        const bool read = Read(image, path);
        return !read && image.Width() == 0 && image.Grays() == nullptr &&
               image.Failure() == PgmFailure::CannotOpen;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(readAsIs());
        return;
    }
    // The superuser reads any file: try it as nobody, in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                std::_Exit(2);
            std::_Exit(readAsIs() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CBitmap, BitmapShowsEachByteAsGray) {
    PgmFolder folder;
    CBitmap image;
    ASSERT_TRUE(Read(image, folder.Write("f.pgm", "P5\n# c\n3 2\n255\n" + six)));
    win32::HBITMAP bitmap = image.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(image.GetBitmap(), bitmap); // cached until the next read
    win32::BITMAP info{};
    ASSERT_NE(win32::GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    const QImage* pixels = win32::GetBitmapImage(bitmap);
    const int expected[2][3] = {{0, 128, 255}, {10, 20, 30}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels->pixel(x, y), qRgb(expected[y][x], expected[y][x], expected[y][x]));

    // The maximum does not scale: 15 of 15 is near black.
    ASSERT_TRUE(Read(image, folder.Write("g.pgm", "P5 4 4 15\n" + std::string(16, '\x0f'))));
    EXPECT_EQ(win32::GetBitmapImage(image.GetBitmap())->pixel(3, 3), qRgb(15, 15, 15));
}

// Rows of a width that is not a multiple of 4 are read end to end and spaced out in the bitmap:
// each width, wider frames after narrower ones and back, show every byte where it is, plain files
// too.
TEST(CBitmap, EveryWidthShowsEachByteInItsPlace) {
    PgmFolder folder;
    CBitmap image;
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 7}, {4, 3},   {6, 5},
                                         {7, 9}, {9, 4}, {8, 2}, {3, 9}, {642, 3}, {1921, 2}};
    int seed = 0;
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string plain = "P2 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        for (int i = 0; i < width * height; ++i)
            plain += std::to_string((seed + 100 + i) & 0xFF) + " ";
        const std::string files[] = {folder.WriteFrame("f.pgm", width, height, seed),
                                     folder.Write("g.pgm", plain)};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(Read(image, files[k]));
            const QImage* shown = win32::GetBitmapImage(image.GetBitmap());
            ASSERT_NE(shown, nullptr);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int v = (seed + 100 * k + x + width * y) & 0xFF;
                    ASSERT_EQ(shown->pixel(x, y), qRgb(v, v, v)) << k << ": " << x << "," << y;
                    ASSERT_EQ(image.SampleAt(x, y), v);
                }
        }
        seed += 17;
    }
}

TEST(CBitmap, EmptyImageMakesEmptyBitmap) {
    PgmFolder folder;
    CBitmap image;
    ASSERT_TRUE(Read(image, folder.Write("f.pgm", "P5\n0 7\n255\n")));
    win32::HBITMAP bitmap = image.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    win32::BITMAP info{};
    ASSERT_NE(win32::GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 0);
    EXPECT_EQ(info.bmHeight, 7);
}

TEST(CBitmap, EveryReadReleasesTheBitmapAndNothingLeaks) {
    PgmFolder folder;
    const std::string good = folder.WriteFrame("good.pgm", 4, 3, 0);
    const std::size_t before = win32::LiveBitmapCount();
    {
        CBitmap image;
        ASSERT_TRUE(Read(image, good));
        win32::HBITMAP first = image.GetBitmap();
        EXPECT_EQ(win32::LiveBitmapCount(), before + 1);
        ASSERT_TRUE(Read(image, good));
        win32::BITMAP info{};
        EXPECT_EQ(win32::GetObject(first, sizeof info, &info), 0); // deleted, refused
        win32::HBITMAP second = image.GetBitmap();
        EXPECT_NE(second, first);
        EXPECT_FALSE(Read(image, folder.Path("missing.pgm")));
        EXPECT_EQ(win32::GetObject(second, sizeof info, &info), 0);
        EXPECT_EQ(win32::LiveBitmapCount(), before);
        ASSERT_TRUE(Read(image, good));
        image.GetBitmap();
    }
    EXPECT_EQ(win32::LiveBitmapCount(), before); // the destructor released it
}

TEST(CBitmap, ReleasedBitmapIsMadeAgainWithTheSamePicture) {
    PgmFolder folder;
    CBitmap image;
    ASSERT_TRUE(Read(image, folder.WriteFrame("good.pgm", 5, 3, 40)));
    win32::HBITMAP first = image.GetBitmap();
    const QImage before = win32::GetBitmapImage(first)->copy();
    image.ReleaseBitmap();
    win32::BITMAP info{};
    EXPECT_EQ(win32::GetObject(first, sizeof info, &info), 0);
    win32::HBITMAP second = image.GetBitmap();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(win32::GetBitmapImage(second)->copy(), before);
    EXPECT_EQ(image.SampleAt(4, 2), (40 + 14) & 0xFF);
}

TEST(CBitmap, LargeRasterIsReadToAPageBoundary) {
    // The raster goes straight from the file into the bitmap; its first byte on a page boundary
    // keeps the destination behind the file offset of any header (see PixelBlock).
    PgmFolder folder;
    CBitmap image;
    for (const auto& size : {std::pair{200, 100}, std::pair{640, 480}, std::pair{300, 200}}) {
        const std::string path = folder.WriteFrame("big.pgm", size.first, size.second, 3);
        ASSERT_TRUE(Read(image, path));
        const auto address = reinterpret_cast<std::uintptr_t>(image.Grays());
        EXPECT_EQ(address % 4096, 0u) << size.first << "x" << size.second;
        const std::string& pixels = PixelsOf(image);
        EXPECT_EQ(pixels[0], '\x03');
        EXPECT_EQ(uint8_t(pixels.back()), uint8_t((3 + size.first * size.second - 1) & 0xFF));
    }
}

// A window chosen by hand maps deep samples and bytes alike in raw units, fitted to a frame whose
// maximum it passes; the file's own samples stay for the readout and a save, and a colour map is
// the bitmap's table.
TEST(CBitmap, WindowChosenByHandMapsBothDepthsAndKeepsTheRawSamples) {
    PgmFolder folder;
    const std::string deep = folder.Write("a.pgm", "P5 3 1 65535\n" + Deep({1000, 1500, 2000}));
    const std::string small = folder.Write("b.pgm", "P5 2 1 4095\n" + Deep({0, 4095}));
    const std::string bytes = folder.Write("c.pgm", "P5 3 1 200\n" + Bytes({10, 100, 200}));
    ContrastChoice choice;
    choice.mode = ContrastMode::Window;
    choice.window = {1000, 2000};
    CBitmap image;
    image.ShareContrast(&choice);
    ASSERT_TRUE(Read(image, deep));
    EXPECT_EQ(PixelsOf(image), Bytes({0, 128, 255}));
    EXPECT_EQ(image.ShownRange().high, 2000u);
    // 60000..65000 on a 12-bit frame: moved in to its top, keeping its width.
    choice.window = {60000, 65000};
    ASSERT_TRUE(Read(image, small));
    EXPECT_EQ(image.ShownRange().low, 0u);
    EXPECT_EQ(image.ShownRange().high, 4095u);
    choice.window = {100, 200};
    ASSERT_TRUE(Read(image, bytes));
    EXPECT_EQ(ShownOf(image), Bytes({0, 0, 255}));
    EXPECT_EQ(image.SampleAt(0, 0), 10);
    std::size_t rowBytes = 0;
    const uint8_t* raw = image.RawSamples(&rowBytes);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw), 3), Bytes({10, 100, 200}));
    // A map goes after the window; a bitmap handed on keeps both.
    ASSERT_TRUE(ColourMap::Find("inferno", &choice.map));
    ASSERT_TRUE(image.Recolour());
    image.ReleaseBitmap();
    const QImage* bitmap = win32::GetBitmapImage(image.GetBitmap());
    EXPECT_EQ(bitmap->pixel(0, 0), 0xFF000000u | choice.map->Colour(0));
    EXPECT_EQ(bitmap->pixel(2, 0), 0xFF000000u | choice.map->Colour(255));
    // Under the default the bytes are shown as they stand again.
    choice.mode = ContrastMode::ScaleByMaximum;
    choice.map = nullptr;
    ASSERT_TRUE(image.Remap());
    EXPECT_EQ(ShownOf(image), Bytes({10, 100, 200}));
}
