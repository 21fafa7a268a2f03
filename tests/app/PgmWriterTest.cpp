/*
 * Saves frames through PgmWriter and checks what lands on disk. Rasters from MakeFrame are written
 * into a fresh folder and compared as plain bytes, as netpbm reads them and as CBitmap reads them;
 * then file calls are made to fail in turn, and impossible sizes are offered. Planned failures are
 * held in win32::testing, outside the writer, so they have to be cleared before later file work.
 * The read-back test needs netpbm's pamfile and pgmtopgm to be installed.
 */
#include "app/PgmWriter.h"
#include "app/CBitmap.h"
#include "io/CTvErr.h"
#include "io/FileSpec.h"
#include "platform/win32/Files.h"

#include "PgmFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file; Exists tells
// the two apart. Binary mode keeps raster bytes that look like line ends unchanged.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

// Runs a netpbm tool with path as its standard input; its standard output, or "failed" when it
// did not run or exit 0.
std::string Netpbm(const QString& tool, const std::string& path) {
    QProcess p;
    p.setStandardInputFile(QString::fromStdString(path));
    p.start(tool, {});
    // waitForFinished is false for a tool that could not start as well as for one still running
    // after 30 seconds, so a missing tool gives "failed" and not an empty output.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "failed";
    return p.readAllStandardOutput().toStdString();
}

struct Frame {
    int32_t width;
    int32_t height;
    int32_t maximum;
    std::vector<uint8_t> raster;
};

// A frame whose samples run over the whole of 0..maximum, every byte value in the raster.
Frame MakeFrame(int32_t width, int32_t height, int32_t maximum) {
    Frame f{width, height, maximum, {}};
    for (int32_t i = 0; i < width * height; ++i) {
        // Steps through the samples by 7919 modulo maximum + 1: with maximum 100, i = 1, 2, 3 give
        // 41, 82, 22. The 64-bit arithmetic keeps the product and maximum + 1 from overflowing.
        const auto s = static_cast<uint32_t>((int64_t{i} * 7919) % (int64_t{maximum} + 1));
        // Above 255 a PGM sample takes two bytes, the most significant first; 256 is the least
        // maximum for which this holds, hence the 1 x 1 frame in the first test.
        if (maximum > 255)
            f.raster.push_back(static_cast<uint8_t>(s >> 8));
        f.raster.push_back(static_cast<uint8_t>(s));
    }
    return f;
}

class PgmWriterTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves its test at once, so a failure still planned is cleared here before
    // it can hit the next test's file calls.
    void TearDown() override { win32::testing::ClearFileFailures(); }
    PgmFolder folder;
};

TEST_F(PgmWriterTest, SavedFramesReadBackBitExactWithNetpbmAndTheViewer) {
    const Frame frames[] = {MakeFrame(7, 5, 255), MakeFrame(7, 5, 100), MakeFrame(33, 9, 65535),
                            MakeFrame(33, 9, 4095), MakeFrame(1, 1, 256)};
    for (const Frame& f : frames) {
        const std::string name = "out" + std::to_string(f.maximum) + ".pgm";
        const std::string path = folder.Path(name);
        PgmWriter writer;
        ASSERT_TRUE(writer.Write(path.c_str(), f.width, f.height, f.maximum, f.raster.data()));
        EXPECT_EQ(writer.Error(), 0);
        const std::string header = "P5\n" + std::to_string(f.width) + " " +
                                   std::to_string(f.height) + "\n" + std::to_string(f.maximum) +
                                   "\n";
        EXPECT_TRUE(ReadAll(path) == header + std::string(f.raster.begin(), f.raster.end()))
            << name;
        EXPECT_FALSE(Exists(path + ".saving"));

        // netpbm's own writing of what it read is the file byte for byte.
        const std::string described = Netpbm("pamfile", path);
        EXPECT_NE(described.find("PGM raw, " + std::to_string(f.width) + " by " +
                                 std::to_string(f.height) + "  maxval " +
                                 std::to_string(f.maximum)),
                  std::string::npos)
            << described;
        EXPECT_TRUE(Netpbm("pgmtopgm", path) == ReadAll(path)) << name;

        CBitmap image;
        FileSpec spec;
        spec.Set(path.c_str());
        ASSERT_TRUE(image.ReadPGM(&spec)) << name;
        // The length is passed along because samples may hold zero bytes, which would end a C
        // string early. GraysOf drops the space between rows, so its result can be compared with
        // the raster directly.
        const std::string raw =
            f.maximum > 255 ? std::string(image.Samples().GetCStr(), image.Samples().Length())
                            : GraysOf(image);
        ASSERT_EQ(raw.size(), f.raster.size());
        EXPECT_TRUE(raw == std::string(f.raster.begin(), f.raster.end())) << name;

        // The image's own samples saved again make the same file.
        const std::string again = folder.Path("again" + name);
        ASSERT_TRUE(writer.Write(again.c_str(), image));
        EXPECT_TRUE(ReadAll(again) == ReadAll(path)) << name;
    }
}

TEST_F(PgmWriterTest, FailedWriteLeavesTheTargetAsItWasAndNoPartialFile) {
    const Frame f = MakeFrame(300, 300, 65535); // 180000 bytes: written in several pieces
    const std::string path = folder.Write("keep.pgm", "old contents");
    // Each file call of a write in turn: the erase, the open, the writes, the close, the move.
    PgmWriter probe;
    win32::testing::ClearFileFailures();
    ASSERT_TRUE(probe.Write(folder.Path("probe.pgm").c_str(), f.width, f.height, f.maximum,
                            f.raster.data()));
    const unsigned calls = win32::testing::FileCallCount();
    // The erase, the open, one write, the close and the move make five; with a lower count the
    // loop below could not reach each of these stages.
    ASSERT_GE(calls, 5u);
    for (unsigned n = 1; n <= calls; ++n) {
        win32::testing::FailFileCall(n, ENOSPC);
        PgmWriter writer;
        const bool written =
            writer.Write(path.c_str(), f.width, f.height, f.maximum, f.raster.data());
        // Taken before the clear, so that it describes this round's failure.
        const char* failed = win32::testing::FailedCall();
        win32::testing::ClearFileFailures();
        // The erase of a partial file that is not there fails harmlessly.
        if (failed != nullptr && std::string(failed) == "DeleteFileA" && written) {
            // This write went through and replaced the target, so the old contents are put back
            // for the next round.
            std::ofstream(path, std::ios::binary) << "old contents";
            continue;
        }
        EXPECT_FALSE(written) << "call " << n << " " << (failed ? failed : "none");
        EXPECT_NE(writer.Error(), 0);
        // A refused seek is the stream's own failure, without the system's number.
        if (std::string(failed) != "SetFilePointer") {
            // The planned ENOSPC has to surface as the Win32 code for a full disk, 39, which is
            // also the number looked for in the error text below.
            EXPECT_EQ(writer.OSError(), static_cast<int16_t>(win32::ERROR_HANDLE_DISK_FULL))
                << "call " << n << " " << failed;
        }
        EXPECT_EQ(ReadAll(path), "old contents") << "call " << n << " " << failed;
        EXPECT_FALSE(Exists(path + ".saving")) << "call " << n << " " << failed;
        // The failing paths must give back their file handle too, even when the close itself is
        // the call that failed.
        EXPECT_EQ(win32::testing::OpenFileCount(), 0);
    }
    CUtilStr why;
    PgmWriter writer;
    win32::testing::FailFileCall(1, ENOSPC, true);
    // This write must fail as a whole, unlike one in the loop that loses only the harmless erase,
    // so that there is an error to put into words.
    EXPECT_FALSE(writer.Write(path.c_str(), f.width, f.height, f.maximum, f.raster.data()));
    win32::testing::ClearFileFailures();
    writer.ErrorText(&why);
    EXPECT_NE(std::string(why.GetCStr()).find("(39)"), std::string::npos) << why.GetCStr();
}

TEST_F(PgmWriterTest, SizesNoGraymapCanHaveAreRefusedBeforeAnythingIsWritten) {
    const uint8_t raster[4] = {};
    const std::string path = folder.Path("none.pgm");
    // The last case has 2^31 samples of two bytes, 2^32 bytes in all, which is 0 in 32 bits: a
    // size computed that narrowly would look harmless. The raster has four bytes, so the refusal
    // must come before it is read.
    const struct {
        int32_t width, height, maximum;
    } cases[] = {{0, 1, 255}, {1, 0, 255},   {-1, 1, 255},
                 {1, 1, 0},   {1, 1, 65536}, {65536, 32768, 65535}};
    for (const auto& c : cases) {
        PgmWriter writer;
        EXPECT_FALSE(writer.Write(path.c_str(), c.width, c.height, c.maximum, raster));
        EXPECT_EQ(writer.Error(), kErrCorrupt);
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_FALSE(PgmWriter().Write(path.c_str(), CBitmap())); // an empty image
    EXPECT_FALSE(Exists(path));
}

TEST(SavedFrameName, SavedSeriesIsPaddedAsItsSource) {
    SeriesNumbering source;
    source.prefix = "/data/walk";
    source.suffix = "_ir";
    // Only the width and the suffix come from the source; its prefix gives way to the new one. The
    // width is a minimum: 7 in width 4 becomes 0007, while 12345 keeps its five digits.
    const struct {
        int32_t width;
        int32_t number;
        const char* name;
    } cases[] = {{4, 7, "/out/run0007_ir.pgm"},
                 {4, 12345, "/out/run12345_ir.pgm"},
                 {0, 7, "/out/run7_ir.pgm"},
                 {1, 0, "/out/run0_ir.pgm"},
                 {8, 10, "/out/run00000010_ir.pgm"}};
    for (const auto& c : cases) {
        source.width = c.width;
        EXPECT_STREQ(SavedFrameName("/out/run", source, c.number).GetCStr(), c.name);
    }
}

} // namespace
