// PGM files written by the tools people make them with (netpbm's programs, ImageMagick's convert)
// decode to the same pixels as netpbm itself reads them, as told by its plain-text output.

#include "app/CBitmap.h"

#include "PgmFixture.h"
#include "io/FileSpec.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>
#include <netpbm/pgm.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a program (no shell) with its output going to outPath (and its input from inPath, when
// given); true when it exited with 0.
bool RunTool(const QString& program, const QStringList& args, const std::string& outPath,
             const std::string& inPath = {}) {
    QProcess process;
    process.setStandardOutputFile(QString::fromStdString(outPath));
    if (!inPath.empty())
        process.setStandardInputFile(QString::fromStdString(inPath));
    process.start(program, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

struct Plain {
    int width = -1, height = -1, max = -1;
    std::string pixels;       // the samples as bytes (for a maximum up to 255)
    std::vector<int> samples; // the samples as they are
};

// netpbm's reading of a file, from pnmtoplainpnm's text form (P2, no comments).
Plain NetpbmReading(const PgmFolder& folder, const std::string& path) {
    Plain plain;
    const std::string text = folder.Path("plain.txt");
    if (!RunTool("pnmtoplainpnm", {QString::fromStdString(path)}, text))
        return plain;
    std::ifstream in(text);
    std::string magic;
    in >> magic >> plain.width >> plain.height >> plain.max;
    if (magic != "P2")
        return Plain{};
    for (int v; in >> v;) {
        plain.pixels.push_back(static_cast<char>(v));
        plain.samples.push_back(v);
    }
    return plain;
}

struct Source {
    const char* what;
    QString program;
    QStringList args; // the output path is appended for convert; netpbm writes to stdout
};

} // namespace

TEST(PgmDifferential, FilesOfRealToolsReadAsNetpbmReadsThem) {
    const Source sources[] = {
        {"netpbm ramp, 7x3", "pgmramp", {"-lr", "7", "3"}},
        {"netpbm noise, 13x5", "pgmnoise", {"-randomseed=7", "13", "5"}},
        {"netpbm ramp, 641x3", "pgmramp", {"-diagonal", "641", "3"}},
        {"netpbm noise, 1x1", "pgmnoise", {"-randomseed=3", "1", "1"}},
        {"convert gradient with a comment, 17x9",
         "convert",
         {"-size", "17x9", "gradient:", "-depth", "8", "-set", "comment", "made with convert"}},
        {"convert plasma with a two-line comment, 31x2",
         "convert",
         {"-seed", "5", "-size", "31x2", "plasma:", "-colorspace", "gray", "-depth", "8", "-set",
          "comment", "line one\nline two"}},
        {"convert single gray pixel", "convert", {"-size", "1x1", "xc:gray50", "-depth", "8"}},
    };
    PgmFolder folder;
    int n = 0;
    for (const Source& s : sources) {
        std::string name = "f";
        name += std::to_string(++n);
        name += ".pgm";
        const std::string path = folder.Path(name);
        QStringList args = s.args;
        bool made;
        if (s.program == "convert") {
            args << QString::fromStdString("pgm:" + path);
            made = RunTool(s.program, args, folder.Path("convert.out"));
        } else {
            made = RunTool(s.program, args, path);
        }
        ASSERT_TRUE(made) << s.what << ": could not run " << s.program.toStdString();
        const Plain expected = NetpbmReading(folder, path);
        ASSERT_GT(expected.width, 0) << s.what << ": netpbm could not read it";
        CBitmap image;
        FileSpec spec;
        spec.Set(path.c_str());
        ASSERT_TRUE(image.ReadPGM(&spec)) << s.what;
        EXPECT_EQ(image.Width(), expected.width) << s.what;
        EXPECT_EQ(image.Height(), expected.height) << s.what;
        EXPECT_EQ(image.MaxValue(), expected.max) << s.what;
        EXPECT_EQ(GraysOf(image), expected.pixels) << s.what;
    }
}

namespace {

std::string PixelsOf(const CBitmap& image) {
    return GraysOf(image);
}

std::vector<int> SamplesOf(const CBitmap& image) {
    std::vector<int> samples;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            samples.push_back(image.SampleAt(x, y));
    return samples;
}

bool ReadFile(CBitmap& image, const std::string& path) {
    FileSpec spec;
    spec.Set(path.c_str());
    return image.ReadPGM(&spec);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Deep files of both producers: each with its raw samples (netpbm's reading) and the grays that
// netpbm's depth conversion to 255 gives, and the same files in netpbm's plain form.
struct DeepFile {
    std::string what, path;
};

std::vector<DeepFile> MakeDeepFiles(const PgmFolder& folder) {
    std::vector<DeepFile> files;
    auto made = [&](const std::string& what, const QString& program, QStringList args) {
        const std::string path = folder.Path("d" + std::to_string(files.size()) + ".pgm");
        bool ok;
        if (program == "convert") {
            args << QString::fromStdString("pgm:" + path);
            ok = RunTool(program, args, folder.Path("convert.out"));
        } else {
            ok = RunTool(program, args, path);
        }
        EXPECT_TRUE(ok) << what << ": could not run " << program.toStdString();
        files.push_back({what, path});
    };
    made("convert gradient, 16 bits, 17x9", "convert",
         {"-size", "17x9", "gradient:", "-depth", "16"});
    made("convert plasma, 16 bits, 333x5", "convert",
         {"-seed", "3", "-size", "333x5", "plasma:", "-colorspace", "gray", "-depth", "16"});
    made("netpbm noise, maximum 65535, 641x3", "pgmnoise",
         {"-randomseed=7", "-maxval=65535", "641", "3"});
    made("netpbm noise, maximum 4095, 99x7", "pgmnoise",
         {"-randomseed=5", "-maxval=4095", "99", "7"});
    made("netpbm noise, maximum 256, 31x1", "pgmnoise",
         {"-randomseed=2", "-maxval=256", "31", "1"});
    made("netpbm noise, maximum 1000, 1x1", "pgmnoise",
         {"-randomseed=9", "-maxval=1000", "1", "1"});
    return files;
}

void ExpectAsNetpbm(const PgmFolder& folder, const std::string& what, const std::string& path,
                    const std::string& deepSource) {
    const Plain expected = NetpbmReading(folder, deepSource);
    ASSERT_GT(expected.width, 0) << what << ": netpbm could not read it";
    const std::string scaled = folder.Path("scaled.pgm");
    ASSERT_TRUE(RunTool("pamdepth", {"255", QString::fromStdString(deepSource)}, scaled)) << what;
    const Plain grays = NetpbmReading(folder, scaled);
    CBitmap image;
    ASSERT_TRUE(ReadFile(image, path)) << what << ": " << PgmFailureText(image.Failure());
    EXPECT_EQ(image.Width(), expected.width) << what;
    EXPECT_EQ(image.Height(), expected.height) << what;
    EXPECT_EQ(image.MaxValue(), expected.max) << what;
    EXPECT_EQ(SamplesOf(image), expected.samples) << what;
    EXPECT_EQ(PixelsOf(image), grays.pixels) << what;
}

} // namespace

TEST(PgmDifferential, DeepFilesShowAsNetpbmScalesThem) {
    PgmFolder folder;
    for (const DeepFile& f : MakeDeepFiles(folder))
        ExpectAsNetpbm(folder, f.what, f.path, f.path);
    // Every sample value of a maximum: the rounding at each step, not only where noise falls.
    for (const int max : {65535, 4095, 257, 300}) {
        const int rows = (max + 256) / 256;
        std::string bytes = "P5 256 " + std::to_string(rows) + " " + std::to_string(max) + "\n";
        for (int i = 0; i < 256 * rows; ++i) {
            const int v = i < max ? i : max;
            bytes.push_back(static_cast<char>(v >> 8));
            bytes.push_back(static_cast<char>(v & 0xFF));
        }
        const std::string path = folder.Write("every.pgm", bytes);
        ExpectAsNetpbm(folder, "every value of " + std::to_string(max), path, path);
    }
}

TEST(PgmDifferential, PlainFilesReadAsTheirBinaryForms) {
    // netpbm's plain form of 8-bit and deep files, and a plain file that pgmtopgm makes binary.
    PgmFolder folder;
    std::vector<DeepFile> files = MakeDeepFiles(folder);
    const std::string bytes8 = folder.Path("b8.pgm");
    ASSERT_TRUE(RunTool("pgmramp", {"-diagonal", "641", "3"}, bytes8));
    const std::string plain8 = folder.Path("p8.pgm");
    ASSERT_TRUE(RunTool("pnmtoplainpnm", {QString::fromStdString(bytes8)}, plain8));
    const std::string back = folder.Path("back.pgm");
    ASSERT_TRUE(RunTool("pgmtopgm", {}, back, plain8));
    CBitmap fromPlain;
    CBitmap fromBinary;
    ASSERT_TRUE(ReadFile(fromPlain, plain8));
    ASSERT_TRUE(ReadFile(fromBinary, back));
    EXPECT_EQ(Contents(plain8).substr(0, 2), "P2");
    EXPECT_EQ(PixelsOf(fromPlain), PixelsOf(fromBinary));
    EXPECT_EQ(PixelsOf(fromPlain), NetpbmReading(folder, bytes8).pixels);
    for (const DeepFile& f : files) {
        const std::string plain = folder.Path("plain.pgm");
        ASSERT_TRUE(RunTool("pnmtoplainpnm", {QString::fromStdString(f.path)}, plain)) << f.what;
        ExpectAsNetpbm(folder, "plain " + f.what, plain, f.path);
    }
}

TEST(PgmDifferential, ConcatenatedFilesAreImagesInOrder) {
    // The files of the tools back to back, as cat makes a multi-image file: each image reads as
    // its own file did, and nothing follows the last.
    PgmFolder folder;
    std::vector<std::string> parts;
    for (const DeepFile& f : MakeDeepFiles(folder))
        parts.push_back(f.path);
    const std::string ramp = folder.Path("ramp.pgm");
    ASSERT_TRUE(RunTool("pgmramp", {"-lr", "7", "3"}, ramp));
    const std::string plainRamp = folder.Path("plainramp.pgm");
    ASSERT_TRUE(RunTool("pnmtoplainpnm", {QString::fromStdString(ramp)}, plainRamp));
    parts.insert(parts.begin() + 1, ramp);
    parts.insert(parts.begin() + 3, plainRamp);
    std::string all;
    for (const std::string& part : parts)
        all += Contents(part);
    FileSpec spec;
    const std::string clip = folder.Write("clip.pgm", all);
    spec.Set(clip.c_str());
    CBitmap image;
    int32_t at = 0;
    for (const std::string& part : parts) {
        CBitmap alone;
        ASSERT_TRUE(ReadFile(alone, part));
        ASSERT_TRUE(image.ReadPGM(&spec, at, &at)) << part;
        EXPECT_EQ(SamplesOf(image), SamplesOf(alone)) << part;
        EXPECT_EQ(PixelsOf(image), PixelsOf(alone)) << part;
    }
    EXPECT_FALSE(image.ReadPGM(&spec, at, &at));
}

namespace {

struct NetpbmImage {
    bool read = false;
    int width = 0, height = 0, max = 0;
    std::vector<int> samples;
};

void Quiet(const char*) {}

// libnetpbm's own reading of the file's first image; its errors come back through the jump.
NetpbmImage LibnetpbmReading(const std::string& path) {
    NetpbmImage result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return result;
    static bool initialised = false;
    if (!initialised) {
        pm_init("app_tests", 0);
        pm_setusererrormsgfn(&Quiet);
        pm_setusermessagefn(&Quiet);
        initialised = true;
    }
    jmp_buf jump;
    jmp_buf* saved = nullptr;
    gray** rows = nullptr;
    int cols = 0, rowCount = 0;
    gray maxval = 0;
    pm_setjmpbufsave(&jump, &saved);
    // NOLINTNEXTLINE(cert-err52-cpp): the library reports its errors by longjmp only
    if (setjmp(jump) == 0) {
        rows = pgm_readpgm(file, &cols, &rowCount, &maxval);
        result.read = true;
        result.width = cols;
        result.height = rowCount;
        result.max = static_cast<int>(maxval);
        for (int y = 0; y < rowCount; ++y)
            for (int x = 0; x < cols; ++x)
                result.samples.push_back(static_cast<int>(rows[y][x]));
        pgm_freearray(rows, rowCount);
    }
    pm_setjmpbuf(saved);
    std::fclose(file);
    return result;
}

} // namespace

TEST(PgmDifferential, CorpusReadsAsLibnetpbmReadsIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "libnetpbm keeps what it took when it gives up on a file";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "libnetpbm keeps what it took when it gives up on a file";
#endif
#endif
    // Every seed of the reader's fuzz target, good and hostile. What both read is the same
    // picture; what the viewer reads netpbm reads too, but for the 8-bit binary form, whose rules
    // stay as they always were (its bytes shown as they stand, above the maximum or not; header
    // words that GetValue reads), and a plain file whose last sample ends the file with no line
    // end after it, which netpbm takes for a read error.
    std::vector<std::string> both;
    for (const auto& entry :
         std::filesystem::directory_iterator(TV_SOURCE_DIR "/fuzz/app/corpus/fuzz_readpgm")) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        CBitmap image;
        // Only what the viewer reads is given to netpbm, which would take the memory of any
        // picture a hostile header claims.
        if (!ReadFile(image, path))
            continue;
        const NetpbmImage theirs = LibnetpbmReading(path);
        const std::string bytes = Contents(path);
        const bool legacy =
            (bytes.substr(0, 2) == "P5" && image.MaxValue() <= 255) ||
            (bytes.substr(0, 2) == "P2" && bytes.back() >= '0' && bytes.back() <= '9');
        if (!legacy) {
            EXPECT_TRUE(theirs.read) << name << " is read here and not by netpbm";
        }
        if (!theirs.read)
            continue;
        both.push_back(name);
        EXPECT_EQ(image.Width(), theirs.width) << name;
        EXPECT_EQ(image.Height(), theirs.height) << name;
        EXPECT_EQ(image.MaxValue(), theirs.max) << name;
        EXPECT_EQ(SamplesOf(image), theirs.samples) << name;
    }
    // The seeds of each form are among them: binary, plain, deep, several images.
    for (const char* seed : {"example", "plain", "deep", "deep-12bit", "several"})
        EXPECT_NE(std::find(both.begin(), both.end(), seed), both.end()) << seed;
}
