// PGM files written by the tools people make them with (netpbm's programs, ImageMagick's convert)
// decode to the same pixels as netpbm itself reads them, as told by its plain-text output.

#include "app/CBitmap.h"

#include "PgmFixture.h"
#include "io/FileSpec.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a program (no shell) with its output going to outPath; true when it exited with 0.
bool RunTool(const QString& program, const QStringList& args, const std::string& outPath) {
    QProcess process;
    process.setStandardOutputFile(QString::fromStdString(outPath));
    process.start(program, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

struct Plain {
    int width = -1, height = -1, max = -1;
    std::string pixels;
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
    for (int v; in >> v;)
        plain.pixels.push_back(static_cast<char>(v));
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
        EXPECT_EQ(std::string(image.Pixels().GetCStr(), image.Pixels().Length()), expected.pixels)
            << s.what;
    }
}

TEST(PgmDifferential, SixteenBitFileIsRefusedNotGarbled) {
    PgmFolder folder;
    const std::string path = folder.Path("deep.pgm");
    ASSERT_TRUE(RunTool(
        "convert",
        {"-size", "5x3", "gradient:", "-depth", "16", QString::fromStdString("pgm:" + path)},
        folder.Path("convert.out")));
    ASSERT_EQ(NetpbmReading(folder, path).max, 65535); // netpbm reads it, two bytes a sample
    CBitmap image;
    FileSpec spec;
    spec.Set(path.c_str());
    EXPECT_FALSE(image.ReadPGM(&spec));
    EXPECT_EQ(image.Pixels().Length(), 0u);
}
