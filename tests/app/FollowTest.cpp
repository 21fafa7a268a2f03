#include "app/CommandLine.h"
#include "app/MovieWin.h"

#include "AppFixture.h"
#include "PgmFixture.h"

#include <filesystem>
#include <string>

// Follow mode over a folder that is not there for a while: the player goes on where the folder's
// frames are written, whether the folder was made again under the play or is made after it began.

namespace {

namespace fs = std::filesystem;

class FollowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = new MovieWin;
        Drain();
    }
    void WriteFrame(const std::string& name, int seed) { folder.WriteFrame(name, 4, 3, seed); }
    // What the status line says the play does: its text before the file on screen.
    std::string Doing() const {
        const std::string status = window->StatusText().GetCStr();
        return status.substr(0, status.find(" - "));
    }
    void Advance(unsigned ms) {
        win32::testing::AdvanceClock(ms);
        Drain();
    }

    PgmFolder folder;
    MovieWin* window = nullptr;
};

// rm -rf out; mkdir out between two frames: the frames written into the new folder are played on.
TEST_F(FollowTest, SeriesWhoseFolderIsRemovedAndMadeAgainPlaysOn) {
    fs::create_directory(folder.Path("out"));
    WriteFrame("out/f1.PGM", 10);
    WriteFrame("out/f2.PGM", 20);
    window->HandleMessage(MovieWin::cmdFollow, nullptr);
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), folder.Path("out/f").c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "50");
    window->HandleMessage(MovieWin::cmdPlay, nullptr);
    Drain();
    Advance(50);
    Advance(50);
    EXPECT_EQ(Doing(), "frame 2 of 2, waiting for frame 3 (follow)");
    fs::remove_all(folder.Path("out"));
    Drain();
    EXPECT_EQ(Doing(), "frame 2, waiting for frame 3 (follow)");
    // Made again with its frames inside before the player looks: none of them is a change it sees.
    fs::create_directory(folder.Path("out"));
    for (int i = 1; i <= 3; ++i)
        WriteFrame("out/f" + std::to_string(i) + ".PGM", 10 * i);
    Drain();
    EXPECT_EQ(Doing(), "frame 3 of 3 (50 ms, 20 fps; follow)");
    Advance(50);
    EXPECT_EQ(Doing(), "frame 3 of 3, waiting for frame 4 (follow)");
    WriteFrame("out/f4.PGM", 40);
    Drain();
    EXPECT_EQ(Doing(), "frame 4 of 4 (50 ms, 20 fps; follow)");
    EXPECT_EQ(window->Player().ShownFrame(), 4);
    EXPECT_TRUE(warnings.empty());
}

// pgmmovie --follow --play a/b/c/f before a exists: the play waits, and the frame is played once
// mkdir -p has made the folder and the frame is written into it.
TEST_F(FollowTest, PlayOfAFolderNotMadeYetWaitsForItAndItsFrame) {
    StartOptions options;
    options.follow = true;
    options.play = true;
    options.hasDelay = true;
    options.delay = 50;
    options.series = folder.Path("a/b/c/f").c_str();
    window->ApplyStartOptions(options);
    Drain();
    EXPECT_EQ(Doing(), "waiting for frame 1 (follow)");
    fs::create_directories(folder.Path("a/b/c"));
    Drain();
    EXPECT_EQ(Doing(), "waiting for frame 1 (follow)");
    WriteFrame("a/b/c/f1.PGM", 10);
    Drain();
    EXPECT_EQ(Doing(), "frame 1 of 1 (50 ms, 20 fps; follow)");
    Advance(50);
    EXPECT_EQ(Doing(), "frame 1 of 1, waiting for frame 2 (follow)");
    WriteFrame("a/b/c/f2.PGM", 20);
    Drain();
    EXPECT_EQ(Doing(), "frame 2 of 2 (50 ms, 20 fps; follow)");
    EXPECT_TRUE(warnings.empty());
}

} // namespace
