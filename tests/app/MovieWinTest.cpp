#include "app/MovieWin.h"
#include "platform/kit/ZafTimeline.h"

#include "AppFixture.h"
#include "PgmFixture.h"
#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafWindow.h"
#include "platform/win32/Files.h"
#include "platform/win32/GdiQt.h"
#include "ui/BitmapPane.h"
#include "ui/TvScroller.h"

#include <QAccessible>
#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>

namespace {

// Frames of 4 x 3 whose pixel (x, y) is seed + x + 4y, so each frame's first pixel is its seed.
constexpr int frameW = 4;
constexpr int frameH = 3;

// The window's fixture (AppFixture.h), with the bitmaps alive before the window was made.
class MovieWinTest : public MovieWindowTest {
protected:
    void SetUp() override {
        bitmapsBefore = win32::LiveBitmapCount();
        MovieWindowTest::SetUp();
    }
    void WriteSeries(const std::string& name, int frames) {
        MovieWindowTest::WriteSeries(name, frames, 10, frameW, frameH);
    }

    std::size_t bitmapsBefore = 0;
};

} // namespace

TEST_F(MovieWinTest, BuildsTheLayoutAndOpensCentred) {
    EXPECT_STREQ(window->Text(), "PGM Movie - Tolvane");
    EXPECT_EQ(window->Region().Width(), 350);
    EXPECT_EQ(window->Region().Height(), 350);
    EXPECT_TRUE(ZafWindowManager::Instance()->Contains(window));
    const struct {
        int32_t id;
        int left, top, width;
        const char* text;
    } controls[] = {
        {MovieWin::idSeries, 100, 0, 90, ""},     {MovieWin::idDelay, 100, 25, 90, "100"},
        {MovieWin::idFile, 100, 50, 90, ""},      {MovieWin::cmdPlay, 200, 25, 60, "Play"},
        {MovieWin::cmdStop, 265, 25, 60, "Stop"}, {MovieWin::cmdShow, 200, 50, 60, "Show"},
    };
    for (const auto& c : controls) {
        ZafWindowObject* control = Control(c.id);
        ASSERT_NE(control, nullptr) << c.text;
        EXPECT_EQ(control->Region().left, c.left) << c.text;
        EXPECT_EQ(control->Region().top, c.top) << c.text;
        EXPECT_EQ(control->Region().Width(), c.width) << c.text;
        EXPECT_STREQ(control->Text(), c.text);
    }
    EXPECT_EQ(Control(MovieWin::cmdPlay)->Region().Height(), 20);
    // The picture's first pixel is the window's (0, 80), as it has always been.
    EXPECT_EQ(InWindow(0, 0), QPoint(0, 80));
    EXPECT_EQ(window->Pane()->Region().Width(), 0);
}

TEST_F(MovieWinTest, ShowReadsNamePlusPgmAndPaneShowsItsPixels) {
    folder.WriteFrame("pic.PGM", 5, 2, 40);
    SetField(MovieWin::idFile, folder.Path("pic"));
    Click(Control(MovieWin::cmdShow));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(window->Pane()->Region().Width(), 5);
    EXPECT_EQ(window->Pane()->Region().Height(), 2);
    EXPECT_EQ(Shown(0, 0), 40);
    EXPECT_EQ(Shown(4, 1), 49);
    // The extension is added in capitals; a lower-case file is found as well.
    folder.WriteFrame("low.pgm", 1, 1, 7);
    SetField(MovieWin::idFile, folder.Path("low"));
    Click(Control(MovieWin::cmdShow));
    EXPECT_EQ(Shown(), 7);
}

TEST_F(MovieWinTest, FailedShowWarnsAndKeepsThePreviousPicture) {
    folder.WriteFrame("pic.PGM", 3, 3, 60);
    folder.Write("broken.PGM", "P5\n3 3\n255\n\x01\x02");
    SetField(MovieWin::idFile, folder.Path("pic"));
    Click(Control(MovieWin::cmdShow));
    for (const char* bad : {"missing", "broken"}) {
        warnings.clear();
        SetField(MovieWin::idFile, folder.Path(bad));
        Click(Control(MovieWin::cmdShow));
        ASSERT_EQ(warnings.size(), 1u) << bad;
        EXPECT_EQ(warnings[0].text, "Error opening PGM");
        EXPECT_EQ(warnings[0].caption, "Tolvane Message");
        EXPECT_NE(window->LastFailure(), PgmFailure::None);
        EXPECT_EQ(window->Front().Width(), 3);
        EXPECT_EQ(Shown(), 60) << bad; // the last good picture stays beside the warning
    }
}

TEST_F(MovieWinTest, PictureThatCannotBeHeldOrShownIsAFailedShow) {
    folder.WriteFrame("pic.PGM", 3, 3, 60);
    SetField(MovieWin::idFile, folder.Path("pic"));
    Click(Control(MovieWin::cmdShow));
    // Beyond the viewer's bound (a side of 32768), refused though the file is complete.
    folder.Write("wide.PGM", "P5 32768 2 255\n" + std::string(65536, 'x'));
    SetField(MovieWin::idFile, folder.Path("wide"));
    Click(Control(MovieWin::cmdShow));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Error opening PGM");
    EXPECT_EQ(Shown(), 60);
    EXPECT_EQ(window->Pane()->Region().Width(), 3);

    EXPECT_EQ(window->LastFailure(), PgmFailure::TooLarge);
    EXPECT_EQ(window->Front().Width(), 3);
    // The failed read kept no bitmap: only the picture on screen has one.
    EXPECT_EQ(win32::LiveBitmapCount(), bitmapsBefore + 1);
}

TEST_F(MovieWinTest, EachFrameIsReadBesideThePictureOnScreen) {
    // Frames 1 and 2 share a size, frame 3 has its own, frame 4 is of the old size again: each
    // shows its own pixels from a bitmap of its own, the pane never shows the bitmap the next
    // frame is read into, and no more than the front and the back frame's bitmaps are alive.
    WriteSeries("walk", 2);
    folder.WriteFrame("walk3.PGM", 2, 5, 30);
    folder.WriteFrame("walk4.PGM", frameW, frameH, 40);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    win32::ResetPeakBitmapCount();
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Shown(3, 2), 10 + 11);
    // The pane shows the front frame's own bitmap, whose pixels the reader wrote.
    const auto bitsOnScreen = [this] {
        win32::BITMAP info{};
        win32::GetObject(window->Pane()->ShownBitmap(), sizeof info, &info);
        return static_cast<const void*>(info.bmBits);
    };
    const win32::HBITMAP first = window->Pane()->ShownBitmap();
    EXPECT_EQ(bitsOnScreen(), window->Front().Grays());
    Advance(100);
    EXPECT_EQ(Shown(3, 2), 20 + 11);
    EXPECT_NE(window->Pane()->ShownBitmap(), first);
    EXPECT_EQ(bitsOnScreen(), window->Front().Grays());
    Advance(100);
    EXPECT_EQ(window->Pane()->Region().Height(), 5);
    EXPECT_EQ(Shown(1, 4), 30 + 9);
    Advance(100);
    EXPECT_EQ(window->Pane()->Region().Height(), frameH);
    EXPECT_EQ(Shown(3, 2), 40 + 11);
    EXPECT_LE(win32::PeakBitmapCount(), bitmapsBefore + 2);
    Advance(100); // the series ends at walk4: the front and the back frame keep theirs
    EXPECT_EQ(Shown(3, 2), 40 + 11);
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(win32::LiveBitmapCount(), bitmapsBefore + 2);
}

TEST_F(MovieWinTest, EmptyFileFieldReadsTheFileNamedDotPgm) {
    folder.WriteFrame(".PGM", 1, 1, 99);
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.dir.path().toLocal8Bit().constData()), 0);
    Click(Control(MovieWin::cmdShow));
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Shown(), 99);
}

TEST_F(MovieWinTest, PlayShowsEachFrameAfterTheDelayAndStopsAtTheFirstMissing) {
    WriteSeries("walk", 3);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    win32::ResetPeakBitmapCount();
    Click(Control(MovieWin::cmdPlay));
    // The first frame comes in the next pass, before any further event.
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
    Advance(99);
    EXPECT_EQ(Shown(), 10);
    Advance(1);
    EXPECT_EQ(Shown(), 20);
    Advance(100);
    EXPECT_EQ(Shown(), 30);
    EXPECT_FALSE(window->Player().IsPaused());
    Advance(100); // walk4.PGM is missing: playing stops, the last frame stays, no warning
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_EQ(window->Player().FrameNumber(), 4);
    EXPECT_EQ(Shown(), 30);
    EXPECT_TRUE(warnings.empty());
    Advance(1000);
    EXPECT_EQ(window->Player().FrameNumber(), 4);
    // At most the front and the back frame's bitmaps were alive.
    EXPECT_LE(win32::PeakBitmapCount(), bitmapsBefore + 2);
    EXPECT_LE(win32::LiveBitmapCount(), bitmapsBefore + 2);
}

TEST_F(MovieWinTest, SeriesOfOneFilePlaysItsImagesInOrder) {
    // clip1.PGM is not there: clip.PGM's images are the frames, binary and plain alike.
    std::string images;
    for (int i = 1; i <= 3; ++i) {
        images += "P5 4 3 255\n";
        for (int p = 0; p < frameW * frameH; ++p)
            images.push_back(static_cast<char>(10 * i + p));
    }
    images += "P2 1 1 255\n77\n";
    folder.Write("clip.PGM", images);
    // A numbered series wins where its first file is there, even beside a file of the name.
    folder.Write("walk.PGM", images);
    WriteSeries("walk", 1);
    SetField(MovieWin::idSeries, folder.Path("clip"));
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
    Advance(100);
    EXPECT_EQ(window->Player().FrameNumber(), 2);
    EXPECT_EQ(Shown(), 20);
    Advance(100);
    EXPECT_EQ(Shown(), 30);
    Advance(100);
    EXPECT_EQ(Shown(), 77);
    Advance(100); // no fifth image: the play ends on the fourth
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_EQ(window->Player().FrameNumber(), 5);
    EXPECT_EQ(Shown(), 77);
    EXPECT_TRUE(warnings.empty());
    // Play again starts at the first image.
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Shown(), 10);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Shown(), 10);
    Advance(100); // walk2.PGM is missing; walk.PGM is not played
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_EQ(window->Player().FrameNumber(), 2);
}

TEST_F(MovieWinTest, PointerOverThePictureSaysTheSampleUnderIt) {
    // 3 x 2, two bytes a sample.
    std::string deep = "P5 3 2 65535\n";
    for (const int v : {0, 1000, 2000, 3000, 4000, 65535}) {
        deep.push_back(static_cast<char>(v >> 8));
        deep.push_back(static_cast<char>(v & 0xFF));
    }
    folder.Write("deep.PGM", deep);
    SetField(MovieWin::idFile, folder.Path("deep"));
    Click(Control(MovieWin::cmdShow));
    QWidget* pane = window->Pane()->Peer();
    // The readout ends the status line, after what is on screen (and the contrast of a deep one).
    const auto readout = [this] {
        const std::string text = window->StatusText().GetCStr();
        const std::size_t at = text.rfind(" - ");
        return at == std::string::npos ? text : text.substr(at + 3);
    };
    // Qt reports no move to where the pointer already is (an earlier test may have left it there).
    QTest::mouseMove(pane, QPoint(1, 1));
    Drain();
    QTest::mouseMove(pane, QPoint(2, 1));
    Drain();
    EXPECT_EQ(readout(), "x 2, y 1: 65535 of 65535");
    QTest::mouseMove(pane, QPoint(1, 0));
    Drain();
    EXPECT_EQ(readout(), "x 1, y 0: 1000 of 65535");
    // The end of a play is a failed read: the picture on screen keeps its readout.
    SetField(MovieWin::idFile, folder.Path("missing"));
    Click(Control(MovieWin::cmdShow));
    QTest::mouseMove(pane, QPoint(0, 1));
    Drain();
    EXPECT_EQ(readout(), "x 0, y 1: 3000 of 65535");
    // One byte a sample: the readout comes from the picture on screen, also after a read that got
    // past the header of a broken file, and after a deep picture's.
    folder.Write("bytes.PGM", std::string("P5 3 2 200\n") + "\x05\x0a\x0f\x14\x19\xc8");
    folder.Write("broken.PGM", "P5 3 2 200\n\x01\x02");
    SetField(MovieWin::idFile, folder.Path("bytes"));
    Click(Control(MovieWin::cmdShow));
    QTest::mouseMove(pane, QPoint(2, 0));
    Drain();
    EXPECT_EQ(readout(), "x 2, y 0: 15 of 200");
    warnings.clear();
    SetField(MovieWin::idFile, folder.Path("broken"));
    Click(Control(MovieWin::cmdShow));
    ASSERT_EQ(warnings.size(), 1u); // a short raster
    QTest::mouseMove(pane, QPoint(2, 1));
    Drain();
    EXPECT_EQ(readout(), "x 2, y 1: 200 of 200");
    SetField(MovieWin::idFile, folder.Path("deep"));
    Click(Control(MovieWin::cmdShow));
    SetField(MovieWin::idFile, folder.Path("bytes"));
    Click(Control(MovieWin::cmdShow));
    QTest::mouseMove(pane, QPoint(0, 1));
    Drain();
    EXPECT_EQ(readout(), "x 0, y 1: 20 of 200");
}

TEST_F(MovieWinTest, ContrastKeyStretchesTheDeepPictureAndSaysSo) {
    // A 12-bit range in a 16-bit file: near black scaled by the maximum.
    std::string deep = "P5 2 1 65535\n";
    for (const int v : {1000, 3000}) {
        deep.push_back(static_cast<char>(v >> 8));
        deep.push_back(static_cast<char>(v & 0xFF));
    }
    folder.Write("deep.PGM", deep);
    SetField(MovieWin::idFile, folder.Path("deep"));
    Click(Control(MovieWin::cmdShow));
    EXPECT_EQ(Shown(1, 0), 12);
    // Where a real keyboard's keys go: Qt's focus widget, a field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(window->Contrast(), ContrastMode::StretchEachFrame);
    // Said before the file on screen, and it stays while the deep picture is there.
    EXPECT_NE(std::string(window->StatusText().GetCStr())
                  .find(ContrastText(ContrastMode::StretchEachFrame)),
              std::string::npos)
        << window->StatusText().GetCStr();
    EXPECT_EQ(Shown(0, 0), 0);
    EXPECT_EQ(Shown(1, 0), 255);
    // The choice stays for what is read next.
    Click(Control(MovieWin::cmdShow));
    EXPECT_EQ(Shown(1, 0), 255);
    // Round the modes: held, then scaled again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(window->Contrast(), ContrastMode::ScaleByMaximum);
    EXPECT_EQ(Shown(1, 0), 12);
}

TEST_F(MovieWinTest, FrameThatCannotBeHeldStopsPlayingWithoutAWarning) {
    WriteSeries("walk", 1);
    folder.Write("walk2.PGM", "P5 32768 2 255\n" + std::string(65536, 'x'));
    folder.WriteFrame("walk3.PGM", frameW, frameH, 30);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    Advance(100);
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_EQ(window->Player().FrameNumber(), 2);
    EXPECT_EQ(Shown(), 10);
    EXPECT_TRUE(warnings.empty());
    // The status line says why instead.
    EXPECT_EQ(Status(), "stopped: " + folder.Path("walk") + "2.PGM: too large to show - " +
                            folder.Path("walk") + "1.PGM, 4 x 3");
}

TEST_F(MovieWinTest, PlayAgainRestartsAtFrameOneWithTheCurrentFields) {
    WriteSeries("walk", 3);
    WriteSeries("run", 2);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    Advance(100);
    EXPECT_EQ(Shown(), 20);
    // While playing: the new name and delay count from frame 1.
    SetField(MovieWin::idSeries, folder.Path("run"));
    SetField(MovieWin::idDelay, "50");
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(window->Player().Delay(), 50);
    Advance(50);
    EXPECT_EQ(window->Player().FrameNumber(), 2);
    Advance(50);
    EXPECT_TRUE(window->Player().IsPaused());
    // After the end.
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
}

TEST_F(MovieWinTest, StopPausesAndKeepsTheFrame) {
    WriteSeries("walk", 3);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    Click(Control(MovieWin::cmdStop));
    Advance(5000);
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().FrameNumber(), 1);
}

TEST_F(MovieWinTest, DelayFieldTakesTheWordsTheCommandLineTakes) {
    const struct {
        const char* text;
        int32_t delay; // -1: refused, nothing plays
    } cases[] = {{"250", 250}, {"letters", -1}, {"", -1}, {"2.5", -1}, {"-20", -1}, {"+40", 40}};
    WriteSeries("walk", 3);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    for (const auto& c : cases) {
        SetField(MovieWin::idDelay, c.text);
        Click(Control(MovieWin::cmdPlay));
        if (c.delay < 0) { // the play before stays as it was, and the status line says why
            EXPECT_TRUE(window->Player().IsPaused()) << c.text;
            EXPECT_EQ(window->Player().Delay(), 250) << c.text;
            EXPECT_EQ(Status().rfind("cannot play: delay: '", 0), 0u) << Status();
        } else {
            EXPECT_FALSE(window->Player().IsPaused()) << c.text;
            EXPECT_EQ(window->Player().Delay(), c.delay) << c.text;
        }
    }
}

TEST_F(MovieWinTest, ZeroDelayShowsAFrameEveryPass) {
    WriteSeries("walk", 3);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    SetField(MovieWin::idDelay, "0");
    Click(Control(MovieWin::cmdPlay));
    EXPECT_TRUE(window->Player().IsPaused()); // three frames and the missing fourth, clock frozen
    EXPECT_EQ(window->Player().FrameNumber(), 4);
    EXPECT_EQ(Shown(), 30);
}

TEST_F(MovieWinTest, ClosingWhilePlayingStopsThePlayerAndReadsNoFurtherFrame) {
    WriteSeries("walk", 3);
    const int threadsBefore = ThreadRegistry().Count();
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    ASSERT_TRUE(window->CloseWindow());
    window = nullptr;
    // Its two threads go with it: the player and the histogram's count left for after a paint.
    EXPECT_EQ(ThreadRegistry().Count(), threadsBefore - 2);
    win32::testing::ClearFileFailures();
    Advance(1000);
    EXPECT_EQ(win32::testing::FileCallCount(), 0u);
    EXPECT_EQ(win32::LiveBitmapCount(), bitmapsBefore);
}

namespace {

class SeriesPlayTest : public MovieWinTest {};

} // namespace

TEST_F(SeriesPlayTest, PaddedSeriesFromFrameZeroCountsPastNine) {
    for (int i = 0; i <= 11; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%04d.pgm", i);
        folder.WriteFrame(name, frameW, frameH, 10 * i + 5);
    }
    Play("frame");
    EXPECT_EQ(window->Player().Numbering().width, 4);
    EXPECT_EQ(Shown(), 5); // frame 0 first
    EXPECT_EQ(Doing(), "frame%04d: frame 0 (0-11; 100 ms, 10 fps)");
    for (int i = 1; i <= 11; ++i) {
        Advance(100);
        EXPECT_EQ(Shown(), 10 * i + 5) << i;
    }
    // The last frame listed ends the play: an end, not a failure.
    Advance(100);
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(Doing(), "end of frame####: 12 frames");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SeriesPlayTest, FramesAreCountedSoAGapEndsThePlay) {
    WriteSeries("walk", 2);
    folder.WriteFrame("walk4.PGM", frameW, frameH, 40);
    folder.WriteFrame("walk10.PGM", frameW, frameH, 100); // sorts between 1 and 2 as text
    Play("walk", "0");
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(window->Player().LastSeen(), 2);
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(Doing(), "stopped: frame 3 missing");
    // The series as listed, in number order with its gaps, on the timeline.
    EXPECT_EQ(window->Player().List().Count(), 4);
    EXPECT_EQ(window->Player().List().Last(), 10);
    EXPECT_EQ(window->Timeline()->First(), 1);
    EXPECT_EQ(window->Timeline()->Last(), 10);
    EXPECT_FALSE(window->Timeline()->Present(3));
    EXPECT_TRUE(window->Timeline()->Present(4));
    EXPECT_EQ(window->Timeline()->Current(), 2);
}

TEST_F(SeriesPlayTest, PauseContinueAndStepFromTheKeyboard) {
    WriteSeries("walk", 5);
    Play("walk");
    Advance(100);
    window->GetControl(static_cast<uint32_t>(MovieWin::idSeries))->SetFocus(true);
    Drain();
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Doing(), "paused at frame 2 of 5");
    Advance(1000);
    EXPECT_EQ(Shown(), 20);
    // Step forward, back to the first and no further, then the ends of the series.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int shown;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 30}, {Qt::Key_PageUp, Qt::NoModifier, 20},
        {Qt::Key_PageUp, Qt::NoModifier, 10},   {Qt::Key_PageUp, Qt::NoModifier, 10},
        {Qt::Key_End, Qt::ControlModifier, 50}, {Qt::Key_Home, Qt::ControlModifier, 10},
        {Qt::Key_PageDown, Qt::NoModifier, 20},
    };
    for (const auto& s : steps) {
        Press(s.key, s.modifiers);
        EXPECT_EQ(Shown(), s.shown) << s.key;
    }
    EXPECT_EQ(Doing(), "paused at frame 2 of 5");
    // Continue from the frame on screen, the next one a delay later.
    Press(Qt::Key_Space, Qt::ControlModifier);
    Advance(99);
    EXPECT_EQ(Shown(), 20);
    Advance(1);
    EXPECT_EQ(Shown(), 30);
    EXPECT_EQ(Doing(), "frame 3 of 5 (100 ms, 10 fps)");
    // Stop and step: past the end the frame stays.
    Click(Control(MovieWin::cmdStop));
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Shown(), 50);
    EXPECT_EQ(Doing(), "stopped at frame 5");
    // Play still starts at frame 1.
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Shown(), 10);
    // The plain keys are the fields' own; they step only while no field has the focus.
    const struct {
        int32_t key;
        int32_t command;
    } plain[] = {{' ', MovieWin::cmdPause},
                 {ZafKeyRight, MovieWin::cmdNext},
                 {ZafKeyLeft, MovieWin::cmdPrevious},
                 {ZafKeyHome, MovieWin::cmdFirst},
                 {ZafKeyEnd, MovieWin::cmdLast}};
    for (const auto& p : plain) {
        EXPECT_EQ(window->BoundCommand(p.key, 0, false), p.command) << p.key;
        EXPECT_EQ(window->BoundCommand(p.key, 0, true), 0) << p.key;
    }
}

TEST_F(SeriesPlayTest, LoopGoesOnAtTheFirstFrameOneDelayLater) {
    for (int i = 0; i <= 2; ++i)
        folder.WriteFrame("frame_" + std::to_string(i) + ".pgm", frameW, frameH, 10 * i + 5);
    window->GetControl(static_cast<uint32_t>(MovieWin::idSeries))->SetFocus(true);
    Drain();
    Press(Qt::Key_L, Qt::ControlModifier);
    Play("frame_");
    EXPECT_EQ(Doing(), "frame 0 (0-2; 100 ms, 10 fps; loop)");
    for (int shown : {5, 15, 25, 5, 15, 25, 5}) {
        EXPECT_EQ(Shown(), shown);
        Advance(99);
        EXPECT_EQ(Shown(), shown);
        Advance(1);
    }
    Press(Qt::Key_L, Qt::ControlModifier); // loop off: the round ends at its last frame
    Advance(100);
    Advance(100);
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(Shown(), 25);
}

TEST_F(SeriesPlayTest, FollowShowsAFrameOnlyOnceItIsWholeAndStopEndsTheWait) {
    WriteSeries("walk", 1);
    window->GetControl(static_cast<uint32_t>(MovieWin::idSeries))->SetFocus(true);
    Drain();
    Press(Qt::Key_F, Qt::ControlModifier);
    Play("walk");
    Advance(100);
    EXPECT_EQ(Doing(), "frame 1 of 1, waiting for frame 2 (follow)");
    // Frame 2 written in pieces, the clock standing still: only the file system wakes the player.
    std::string frame = "P5\n4 3\n255\n";
    for (int i = 0; i < frameW * frameH; ++i)
        frame.push_back(static_cast<char>(20 + i));
    const std::string path = folder.Path("walk2.PGM");
    std::ofstream out(path, std::ios::binary);
    for (std::size_t cut : {0ul, 1ul, 5ul, 11ul, 15ul, frame.size() - 1}) {
        out.write(frame.data() + out.tellp(), static_cast<std::streamsize>(cut - out.tellp()));
        out.flush();
        Drain();
        EXPECT_EQ(Shown(), 10) << cut << " bytes";
        // Listed as soon as it is there, read once it is whole.
        EXPECT_EQ(Doing(), "frame 1 of 2, waiting for frame 2 (follow)") << cut << " bytes";
    }
    out.write(frame.data() + frame.size() - 1, 1);
    out.flush();
    Drain();
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(Doing(), "frame 2 of 2 (100 ms, 10 fps; follow)");
    out.close();
    // A frame that is whole and still not a graymap ends the play, as any unreadable frame does.
    Advance(100);
    folder.Write("walk3.PGM", "P6\n4 3\n255\n" + std::string(36, 'x'));
    Drain();
    EXPECT_EQ(Doing(), "stopped: " + folder.Path("walk3.PGM") + ": not a graymap (P5 or P2)");
    EXPECT_TRUE(warnings.empty());
    // Stop ends a wait: a frame written afterwards is not shown.
    Click(Control(MovieWin::cmdPlay));
    Advance(100);
    Advance(100);
    EXPECT_EQ(window->Player().State(), PlayState::Ended); // frame 3 is no graymap
    std::remove(folder.Path("walk3.PGM").c_str());
    Click(Control(MovieWin::cmdPlay));
    Advance(100);
    Advance(100);
    EXPECT_EQ(Doing(), "frame 2 of 2, waiting for frame 3 (follow)");
    Click(Control(MovieWin::cmdStop));
    folder.WriteFrame("walk3.PGM", frameW, frameH, 30);
    Drain();
    Advance(1000);
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(Doing(), "stopped at frame 2");
}

TEST_F(SeriesPlayTest, FollowWaitsForASeriesThatHasNotBegun) {
    window->GetControl(static_cast<uint32_t>(MovieWin::idSeries))->SetFocus(true);
    Drain();
    Press(Qt::Key_F, Qt::ControlModifier);
    Play("cam");
    EXPECT_EQ(Doing(), "waiting for frame 1 (follow)");
    folder.WriteFrame("cam00.pgm", frameW, frameH, 7);
    Drain();
    EXPECT_EQ(Shown(), 7);
    EXPECT_EQ(Doing(), "cam%02d: frame 0 (0-0; 100 ms, 10 fps; follow)");
}

TEST_F(SeriesPlayTest, FollowSwitchedOnAfterTheEndWaitsForTheMissingFrame) {
    WriteSeries("walk", 1);
    Play("walk");
    Advance(100);
    EXPECT_EQ(Doing(), "end of walk: 1 frame");
    window->GetControl(static_cast<uint32_t>(MovieWin::idSeries))->SetFocus(true);
    Drain();
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Doing(), "frame 1 of 1, waiting for frame 2 (follow)");
    Press(Qt::Key_F, Qt::ControlModifier); // off again: the play has ended
    EXPECT_EQ(Doing(), "end of walk: 1 frame");
    Press(Qt::Key_F, Qt::ControlModifier);
    folder.WriteFrame("walk2.PGM", frameW, frameH, 20);
    Drain();
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(Doing(), "frame 2 of 2 (100 ms, 10 fps; follow)");
}

TEST_F(SeriesPlayTest, CommandLineShowsAFileAndPlaysItsSeriesFromHome) {
    WriteSeries("walk", 3);
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(folder.dir.path().toStdString()));
    StartOptions options;
    options.file = "~/walk2.pgm"; // another case of the extension
    options.series = "~/walk";
    options.hasDelay = true;
    options.delay = 40;
    options.loop = true;
    window->ApplyStartOptions(options);
    Drain();
    CUtilStr field;
    window->GetFieldText(static_cast<uint32_t>(MovieWin::idFile), field);
    EXPECT_STREQ(field.GetCStr(), "~/walk2.pgm"); // as given: PGM Name takes it as it stands
    field.Wipe();
    window->GetFieldText(static_cast<uint32_t>(MovieWin::idSeries), field);
    EXPECT_STREQ(field.GetCStr(), "~/walk");
    field.Wipe();
    window->GetFieldText(static_cast<uint32_t>(MovieWin::idDelay), field);
    EXPECT_STREQ(field.GetCStr(), "40");
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(window->Player().State(), PlayState::Idle); // shown, not played
    options.play = true;
    window->ApplyStartOptions(options);
    Drain();
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(Doing(), "frame 1 of 3 (40 ms, 25 fps; loop)");
    // A file that cannot be read: the warning, as Show gives it.
    options.file = "~/nosuch.PGM";
    options.play = false;
    window->ApplyStartOptions(options);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Error opening PGM");
    qputenv("HOME", home);
}

TEST_F(MovieWinTest, KeyboardAloneShowsPlaysStopsAndCloses) {
    WriteSeries("walk", 3);
    folder.WriteFrame("pic.PGM", 2, 2, 90);
    ASSERT_EQ(Focused(), Control(MovieWin::idSeries));
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Press(Qt::Key_Return); // Enter in Series Name plays
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
    Press(Qt::Key_Escape); // stops
    EXPECT_TRUE(window->Player().IsPaused());
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), Control(MovieWin::idDelay));
    Press(Qt::Key_Enter); // the keypad's Enter in Delay plays too
    EXPECT_FALSE(window->Player().IsPaused());
    Press(Qt::Key_Escape);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), Control(MovieWin::idFile));
    SetField(MovieWin::idFile, folder.Path("pic"));
    Press(Qt::Key_Return); // Enter in PGM Name shows
    EXPECT_EQ(Shown(), 90);
    // On through the buttons, in the window's order; Space and Enter press them.
    for (int32_t id : {MovieWin::cmdPlay, MovieWin::cmdStop, MovieWin::cmdShow}) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), Control(id));
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), Control(MovieWin::cmdPlay));
    Press(Qt::Key_Space);
    EXPECT_EQ(window->Player().FrameNumber(), 1);
    EXPECT_EQ(Shown(), 10);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return); // Stop
    EXPECT_TRUE(window->Player().IsPaused());
    EXPECT_TRUE(warnings.empty());
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(ZafWindowManager::Instance()->Contains(window));
    window = new MovieWin;
    Drain();
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(ZafWindowManager::Instance()->Contains(window));
    window = nullptr;
}

TEST_F(MovieWinTest, StatusLineSaysWhatIsShownWhatPlaysAndWhyAPlayEndedOrCouldNotStart) {
    WriteSeries("walk", 3);
    const std::string walk = folder.Path("walk");
    SetField(MovieWin::idSeries, walk);
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Status(), "frame 1 of 3 (100 ms, 10 fps) - " + walk + "1.PGM, 4 x 3");
    Advance(100);
    EXPECT_EQ(Status(), "frame 2 of 3, 10.0 frames/s (100 ms, 10 fps) - " + walk + "2.PGM, 4 x 3");
    Advance(100);
    Advance(100);
    // The end of the series is an end, not a failure.
    EXPECT_EQ(Status(), "end of walk: 3 frames - " + walk + "3.PGM, 4 x 3");
    // The pane says what it shows to assistive technology.
    EXPECT_EQ(window->Pane()->Peer()->accessibleName().toStdString(), walk + "3.PGM, 4 x 3");
    Click(Control(MovieWin::cmdPlay));
    Click(Control(MovieWin::cmdStop));
    EXPECT_EQ(Status(), "stopped at frame 1 - " + walk + "1.PGM, 4 x 3");
    const std::string none = folder.Path("none");
    SetField(MovieWin::idSeries, none);
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(Status(), "cannot play: " + none + "1.PGM not found - " + walk + "1.PGM, 4 x 3");
    // The line stands inside the window, below the picture's view, over neither it nor a control.
    const ZafRegionStruct line = window->StatusLine()->Region();
    EXPECT_GT(line.top, window->View()->Region().bottom);
    EXPECT_LE(line.bottom, window->Region().Height() - 1);
    EXPECT_GE(line.left, 0);
    EXPECT_TRUE(window->StatusLine()->Peer()->isVisible());
}

TEST_F(MovieWinTest, DelayThatIsRefusedPlaysNothingAndSaysWhy) {
    WriteSeries("walk", 3);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    Click(Control(MovieWin::cmdPlay));
    const struct {
        const char* delay;
        const char* why;
    } cases[] = {
        {"99999999999", "delay: '99999999999' does not fit (at most 2147483647 ms)"},
        {"2147483648", "delay: '2147483648' does not fit (at most 2147483647 ms)"},
        {"abc", "delay: 'abc' is not a whole number of ms"},
        {"0.5", "delay: '0.5' is not a whole number of ms"},
        {"", "delay: '' is not a whole number of ms"},
    };
    for (const auto& c : cases) {
        SetField(MovieWin::idDelay, c.delay);
        // Enter in the Delay field, as a person would.
        window->GetControl(static_cast<uint32_t>(MovieWin::idDelay))->SetFocus(true);
        Drain();
        Press(Qt::Key_Return);
        EXPECT_TRUE(window->Player().IsPaused()) << c.delay;
        EXPECT_EQ(Status(), std::string("cannot play: ") + c.why + " - " + folder.Path("walk") +
                                "1.PGM, 4 x 3");
    }
    Advance(100000);
    EXPECT_EQ(window->Player().FrameNumber(), 1); // no frame was read after the refusal
    SetField(MovieWin::idDelay, "2147483647");    // the longest delay that fits plays as before
    Click(Control(MovieWin::cmdPlay));
    EXPECT_EQ(window->Player().Delay(), 2147483647);
    EXPECT_FALSE(window->Player().IsPaused());
}

TEST_F(MovieWinTest, FailedShowWarnsOverItsWindowWithTheFileAndTheReadersReason) {
    const struct {
        const char* name;
        std::string bytes; // empty: no such file
        const char* reason;
    } cases[] = {
        {"missing", "", " not found"},
        {"colour", "P6\n1 1\n255\nabc", ": not a graymap (P5 or P2)"},
        {"short", "P5\n3 3\n255\n\x01\x02", ": the file ends before its last row"},
        {"deeper", "P5\n1 1\n65536\n\x01\x02\x03", ": more than 16 bits a sample"},
        {"plain", "P2\n2 1\n9\n3 10\n", ": a sample is above its maximum"},
        {"header", "P5\n3", ": the file ends inside its header"},
    };
    for (const auto& c : cases) {
        if (!c.bytes.empty())
            folder.Write(std::string(c.name) + ".PGM", c.bytes);
        warnings.clear();
        SetField(MovieWin::idFile, folder.Path(c.name));
        Click(Control(MovieWin::cmdShow));
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_EQ(warnings[0].text, "Error opening PGM");
        EXPECT_EQ(warnings[0].caption, "Tolvane Message");
        const std::string file = folder.Path(c.name) + ".PGM";
        EXPECT_EQ(warnings[0].detail, file + c.reason);
        EXPECT_EQ(warnings[0].owner, window->WindowHandle());
        EXPECT_EQ(Status(), "cannot show: " + file + c.reason);
    }
}

TEST_F(MovieWinTest, FieldsButtonsPictureAndWindowAreNamedForAssistiveTechnology) {
    const struct {
        int32_t id;
        const char* name;
        const char* label;
    } fields[] = {{MovieWin::idSeries, "Series Name", "Series Name:"},
                  {MovieWin::idDelay, "Delay (ms)", "Delay (ms):"},
                  {MovieWin::idFile, "PGM Name", "PGM Name:"}};
    for (const auto& f : fields) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Control(f.id)->Peer());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(), f.name);
        const auto labels = field->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << f.name;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name).toStdString(), f.label);
    }
    for (int32_t id : {MovieWin::cmdPlay, MovieWin::cmdStop, MovieWin::cmdShow}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Control(id)->Peer());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::PushButton);
        EXPECT_TRUE(button->state().focusable);
    }
    folder.WriteFrame("walk3.PGM", 320, 240, 0);
    SetField(MovieWin::idFile, folder.Path("walk3"));
    Click(Control(MovieWin::cmdShow));
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(window->Pane()->Peer());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(),
              folder.Path("walk3") + ".PGM, 320 x 240");
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window->Peer());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "PGM Movie - Tolvane");
}

TEST_F(MovieWinTest, LargePictureScrollsAndItsRoomGrowsWithTheWindowNeverBelowTheControls) {
    folder.WriteFrame("big.PGM", 600, 400, 0);
    SetField(MovieWin::idFile, folder.Path("big"));
    Click(Control(MovieWin::cmdShow));
    TvScroller* view = window->View();
    EXPECT_EQ(view->VirtualWidth(), 600);
    EXPECT_EQ(view->VirtualHeight(), 400);
    view->SetHScroll(100);
    view->SetVScroll(3);
    // The window's (0, 80) now shows the picture's pixel (100, 3): 100 + 600 * 3, mod 256.
    Drain();
    EXPECT_EQ(qRed(Grab(window->Peer()).pixel(0, 80)), (100 + 600 * 3) % 256);
    // Grown, the view fills the window below the controls, the status line at the bottom.
    window->Peer()->resize(900, 700);
    Drain();
    EXPECT_EQ(window->Region().Width(), 900);
    EXPECT_EQ(view->ClientRegion().Width(), 900);
    EXPECT_EQ(window->StatusLine()->Region().bottom, 699);
    // The timeline's row between them.
    EXPECT_EQ(view->Region().bottom + 1, window->Timeline()->Region().top);
    EXPECT_EQ(window->Timeline()->Region().bottom + 1, window->StatusLine()->Region().top);
    EXPECT_EQ(InWindow(0, 0), QPoint(0, 80)); // all of it fits now: no scroll left
    // Shrunk below what the controls need: held at the least size.
    window->Peer()->resize(220, 160);
    Drain();
    EXPECT_EQ(window->Region().Width(), MovieWin::minWidth);
    EXPECT_GE(window->Region().Height(), MovieWin::minHeight);
    EXPECT_EQ(window->Peer()->minimumSize(), QSize(MovieWin::minWidth, MovieWin::minHeight));
    EXPECT_GE(MovieWin::minWidth, Control(MovieWin::cmdStop)->Region().right + 1);
}

TEST_F(MovieWinTest, ZoomKeysStepAndFitAndTheZoomStaysFromFrameToFrame) {
    WriteSeries("walk", 2);
    SetField(MovieWin::idSeries, folder.Path("walk"));
    SetField(MovieWin::idDelay, "100");
    Click(Control(MovieWin::cmdPlay));
    Press(Qt::Key_Plus, Qt::ControlModifier);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window->Pane()->Zoom(), (PaneZoom{3, 1}));
    EXPECT_EQ(window->Pane()->Region().Width(), 3 * frameW);
    Advance(100); // the next frame keeps the zoom
    EXPECT_EQ(window->Player().FrameNumber(), 2);
    EXPECT_EQ(window->Pane()->Zoom(), (PaneZoom{3, 1}));
    EXPECT_EQ(Shown(2, 2), 20); // still the first pixel's block
    EXPECT_EQ(Shown(3, 0), 21);
    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(window->Pane()->Zoom(), (PaneZoom{2, 1}));
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(window->Pane()->Zoom().IsOne());
    EXPECT_EQ(Shown(1, 0), 21); // 1:1 again: a byte a pixel, from the window's (0, 80)
    EXPECT_EQ(InWindow(0, 0), QPoint(0, 80));
    Press(Qt::Key_9, Qt::ControlModifier); // a 4 x 3 frame fits at the largest step
    EXPECT_EQ(window->Pane()->Zoom(), (PaneZoom{PaneZoom::maxZoom, 1}));
    // Fitted, it stands in the middle of its room.
    const ZafRegionStruct pane = window->Pane()->Region();
    const ZafRegionStruct room = window->View()->ClientRegion();
    EXPECT_EQ(pane.Width(), PaneZoom::maxZoom * frameW);
    EXPECT_NEAR(2 * pane.left + pane.Width(), room.Width(), 1);
    EXPECT_NEAR(2 * pane.top + pane.Height(), room.Height(), 1);
}
