#include "app/MovieWin.h"
#include "platform/kit/ZafWindowManager.h"
#include "platform/win32/GdiQt.h"
#include "ui/BitmapPane.h"

#include "AppFixture.h"
#include "PgmFixture.h"

#include <QElapsedTimer>

#include <fstream>
#include <string>

// Reads that take longer than the window waits for: they go on alone on the worker while the
// window's loop runs, and end in the picture, the warning, or nothing at all when they are no
// longer wanted.

namespace {

class SlowReadTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = new MovieWin;
        Drain();
    }
    // The loop run until no read goes on (at most 20 s of real time); a pass first, for a read
    // that is due to start.
    bool WaitForReads() {
        Drain(1);
        QElapsedTimer clock;
        clock.start();
        while (window->Reading().Length() > 0 && clock.elapsed() < 20000)
            Drain(1);
        return window->Reading().Length() == 0;
    }
    int Shown() const {
        const QImage* picture = win32::GetBitmapImage(window->Pane()->ShownBitmap());
        return picture == nullptr || picture->isNull() ? -1 : qRed(picture->pixel(0, 0));
    }
    std::string Status() const { return window->StatusText().GetCStr(); }
    void Show(const std::string& path) {
        window->SetFieldText(static_cast<uint32_t>(MovieWin::idFile), path.c_str());
        window->HandleMessage(MovieWin::cmdShow, nullptr);
    }
    // A plain file whose samples come after `blanks` bytes of blanks: its read takes a while.
    std::string WriteSlow(const std::string& name, std::size_t blanks, int sample) {
        std::string path = folder.Path(name);
        std::ofstream out(path, std::ios::binary);
        out << "P2 1 1 255";
        const std::string run(1 << 20, ' ');
        for (std::size_t n = 0; n < blanks; n += run.size())
            out << run;
        out << ' ' << sample << '\n';
        return path;
    }

    PgmFolder folder;
    MovieWin* window = nullptr;
};

TEST_F(SlowReadTest, ShowGoesOnAloneAndEndsInThePictureOrTheWarning) {
    window->SetReadWait(0);
    Show(folder.WriteFrame("a.pgm", 3, 2, 40));
    // Said at once, while the window goes on with its loop.
    if (window->Reading().Length() > 0) {
        EXPECT_EQ(Status().rfind("reading " + folder.Path("a.pgm"), 0), 0u) << Status();
    }
    ASSERT_TRUE(WaitForReads());
    EXPECT_EQ(Shown(), 40);
    EXPECT_EQ(Status(), folder.Path("a.pgm") + ", 3 x 2");
    EXPECT_TRUE(warnings.empty());
    Show(folder.Path("missing.pgm"));
    ASSERT_TRUE(WaitForReads());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Error opening PGM");
    EXPECT_EQ(Shown(), 40); // the picture before stays
}

TEST_F(SlowReadTest, PlayThroughTheWorkerShowsEveryFrameInOrder) {
    window->SetReadWait(0);
    for (int i = 1; i <= 4; ++i)
        folder.WriteFrame("walk" + std::to_string(i) + ".PGM", 2, 2, 10 * i);
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), folder.Path("walk").c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "100");
    window->HandleMessage(MovieWin::cmdPlay, nullptr);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(WaitForReads());
        EXPECT_EQ(Shown(), 10 * i);
        win32::testing::AdvanceClock(100);
        Drain();
    }
    ASSERT_TRUE(WaitForReads());
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(Shown(), 40);
}

// A read of a file with 48 MiB of blanks before its sample takes a while even from the page
// cache. While it goes on the window answers: Stop abandons it, and nothing of it is shown.
TEST_F(SlowReadTest, LongReadLeavesTheWindowAnsweringAndStopAbandonsIt) {
    folder.WriteFrame("walk1.PGM", 2, 2, 10);
    const std::string slow = WriteSlow("walk2.PGM", std::size_t{48} << 20, 200);
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), folder.Path("walk").c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "0");
    window->SetReadWait(0);
    window->HandleMessage(MovieWin::cmdPlay, nullptr);
    Drain(1); // frame 1
    while (Shown() != 10 && window->Reading().Length() > 0)
        Drain(1);
    EXPECT_EQ(Shown(), 10);
    Drain(1); // frame 2 is due at once: its read starts and goes on alone
    ASSERT_EQ(std::string(window->Reading().GetCStr()), slow);
    EXPECT_EQ(Status().rfind("reading " + slow, 0), 0u) << Status();
    // The window takes commands meanwhile.
    window->HandleMessage(MovieWin::cmdStop, nullptr);
    EXPECT_EQ(window->Reading().Length(), 0u);
    EXPECT_EQ(window->Player().State(), PlayState::Stopped);
    // The abandoned read ends on the worker (called off at its next buffer); nothing reaches the
    // screen however long the loop runs after it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500)
        Drain(1);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(window->Player().State(), PlayState::Stopped);
    // Read again when it is wanted again: the file itself is good.
    Show(slow);
    ASSERT_TRUE(WaitForReads());
    EXPECT_EQ(Shown(), 200);
}

// Closing the window while a read goes on: the read is called off and freed when it ends.
TEST_F(SlowReadTest, CloseWhileReadingLeavesNothingBehind) {
    const std::string slow = WriteSlow("big.pgm", std::size_t{48} << 20, 7);
    window->SetReadWait(0);
    Show(slow);
    ASSERT_GT(window->Reading().Length(), 0u);
    ZafWindowManager::Instance()->CloseAll();
    window = nullptr;
    Drain(2);
    EXPECT_TRUE(warnings.empty());
}

} // namespace
