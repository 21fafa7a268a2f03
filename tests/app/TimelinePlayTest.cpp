// The player through the movie window: keys pressed where the keyboard sends them, the timeline
// under real mouse events and through assistive technology, and the test clock moved between them.

#include "app/GoToDialog.h"
#include "app/MovieWin.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafTimeline.h"
#include "platform/kit/ZafWindow.h"

#include "AppFixture.h"
#include "PgmFixture.h"

#include <QAccessible>
#include <QAccessibleValueChangeEvent>

#include <string>
#include <vector>

namespace {

class TimelinePlayTest : public MovieWindowTest {
protected:
    ZafTimeline* Line() const { return window->Timeline(); }
    // Where frame's mark is on the timeline's peer, halfway down its track.
    QPoint At(int32_t frame) const {
        const ZafRegionStruct track = Line()->TrackRegion();
        return {Line()->PixelOf(frame), (track.top + track.bottom) / 2};
    }
    // The frame on screen, by its first pixel: frame i's is 10 i (WriteSeries).
    int Frame() { return Shown() / 10; }
    // Steps the clock to one millisecond before the next frame is due, sees the frame stay,
    // then to the due time, and answers the frame shown then.
    int NextFrameAfter(unsigned delay) {
        const int before = Frame();
        Advance(delay - 1);
        EXPECT_EQ(Frame(), before) << "a frame came before its time";
        Advance(1);
        return Frame();
    }
};

// The timeline's value changes that the kit announced, in order.
std::vector<int> announced;
void NoteValue(QAccessibleEvent* event) {
    if (event->type() == QAccessible::ValueChanged)
        announced.push_back(static_cast<QAccessibleValueChangeEvent*>(event)->value().toInt());
}

} // namespace

TEST_F(TimelinePlayTest, PlayButtonGivesTheTimelineTheFocusSoSpacePauses) {
    WriteSeries("walk", 5);
    Play("walk");
    ASSERT_EQ(Focused(), Line());
    Advance(100);
    Press(Qt::Key_Space);
    EXPECT_EQ(Doing(), "paused at frame 2 of 5");
    Advance(1000);
    EXPECT_EQ(Frame(), 2);
    Press(Qt::Key_Space);
    EXPECT_EQ(NextFrameAfter(100), 3);
    // Enter in a field plays as well and leaves the focus there, where Space is a character.
    Control(MovieWin::idSeries)->SetFocus(true);
    Drain();
    Press(Qt::Key_Return);
    EXPECT_EQ(Focused(), Control(MovieWin::idSeries));
    EXPECT_EQ(Frame(), 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(NextFrameAfter(100), 2);
}

TEST_F(TimelinePlayTest, NoSeriesIsAnEmptyTimeline) {
    // Before any play, and after one that found no frame, the timeline shows no frame at all.
    window->ApplyStartOptions(StartOptions{});
    EXPECT_TRUE(Line()->Empty());
    Play("none");
    EXPECT_EQ(Doing(), "cannot play: " + folder.Path("none") + "1.PGM not found");
    EXPECT_TRUE(Line()->Empty());
    QTest::mouseClick(Line()->Peer(), Qt::LeftButton, {}, At(1));
    Drain();
    EXPECT_EQ(Line()->RequestedFrame(), ZafFrameUnset);
}

TEST_F(TimelinePlayTest, ReverseFromTheEndToTheStartAtTheSteadyRate) {
    WriteSeries("walk", 6);
    Play("walk");
    Press(Qt::Key_End);
    EXPECT_EQ(Frame(), 6);
    Press(Qt::Key_J);
    for (int frame = 5; frame >= 1; --frame)
        EXPECT_EQ(NextFrameAfter(100), frame);
    EXPECT_EQ(Doing(), "frame 1 of 6, 10.0 frames/s (100 ms, 10 fps; reverse)");
    Advance(100);
    EXPECT_EQ(window->Player().State(), PlayState::Finished);
    EXPECT_EQ(Doing(), "end of walk: 6 frames");
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Line()->Current(), 1);
}

TEST_F(TimelinePlayTest, PingPongShowsTheTurningFrameOnceAtTheSteadyRate) {
    WriteSeries("walk", 4);
    Play("walk");
    Press(Qt::Key_P);
    EXPECT_EQ(Frame(), 1);
    for (int frame : {2, 3, 4, 3, 2, 1, 2, 3, 4, 3})
        EXPECT_EQ(NextFrameAfter(100), frame);
    EXPECT_EQ(Doing(), "frame 3 of 4, 10.0 frames/s (100 ms, 10 fps; reverse, ping-pong)");
}

TEST_F(TimelinePlayTest, LoopStaysWithinInAndOutUntilTheyAreCleared) {
    WriteSeries("walk", 8);
    Play("walk");
    Press(Qt::Key_L, Qt::ControlModifier);
    Advance(100);
    Advance(100);
    Press(Qt::Key_I); // in at 3
    Advance(100);
    Advance(100);
    Advance(100);
    Press(Qt::Key_O); // out at 6
    EXPECT_EQ(Line()->InPoint(), 3);
    EXPECT_EQ(Line()->OutPoint(), 6);
    for (int frame : {3, 4, 5, 6, 3, 4})
        EXPECT_EQ(NextFrameAfter(100), frame);
    EXPECT_EQ(Doing(), "frame 4 of 8, 10.0 frames/s (100 ms, 10 fps; in 3, out 6, loop)");
    // Home and End go to in and out; cleared, the loop takes the whole series again.
    Press(Qt::Key_End);
    EXPECT_EQ(Frame(), 6);
    Press(Qt::Key_Backslash);
    EXPECT_EQ(Line()->InPoint(), ZafFrameUnset);
    Press(Qt::Key_Space);
    for (int frame : {7, 8, 1})
        EXPECT_EQ(NextFrameAfter(100), frame);
}

TEST_F(TimelinePlayTest, EachGapPolicyAtAMissingFrame) {
    // Frames 14 to 19 with 17 missing; G steps through stop, skip and hold, then stop again.
    for (int i = 14; i <= 19; ++i)
        if (i != 17)
            folder.WriteFrame("walk" + std::to_string(i) + ".PGM", 4, 3, 10 * (i - 10));
    const struct {
        int presses; // of G, from stop
        std::vector<int> frames;
        const char* during; // what the status says one delay after frame 16
    } cases[] = {
        {0, {4, 5, 6, 6}, "stopped: frame 17 missing"},
        {1, {4, 5, 6, 8}, "frame 18, 10.0 frames/s (14-19; 100 ms, 10 fps)"},
        {2, {4, 5, 6, 6, 8}, "frame 17 missing, frame 16"},
        {3, {4, 5, 6, 6}, "stopped: frame 17 missing"},
    };
    for (const auto& c : cases) {
        Play("walk");
        for (int g = 0; g < c.presses; ++g)
            Press(Qt::Key_G);
        std::vector<int> frames{Frame()};
        while (frames.size() < c.frames.size())
            frames.push_back(NextFrameAfter(100));
        EXPECT_EQ(frames, c.frames) << c.presses;
        if (c.presses % 3 == 2) {
            // Held for the missing number's time only: 18 comes a delay later.
            EXPECT_EQ(Status().find("frame 18"), 0u) << Status();
        }
        Play("walk");
        Advance(100);
        Advance(100);
        Advance(100);
        EXPECT_EQ(Doing().find(c.during), 0u) << c.presses << ": " << Doing();
        Click(Control(MovieWin::cmdStop));
        for (int g = c.presses % 3; g != 0 && g < 3; ++g)
            Press(Qt::Key_G); // back to stop for the next case
    }
}

TEST_F(TimelinePlayTest, SpeedKeysWhilePlayingChangeTheDelayWithoutRestarting) {
    WriteSeries("walk", 20);
    Play("walk");
    EXPECT_EQ(NextFrameAfter(100), 2);
    Press(Qt::Key_BraceRight); // twice as fast
    EXPECT_EQ(Field(MovieWin::idDelay), "50");
    EXPECT_EQ(Doing().substr(Doing().find('(')), "(50 ms, 20 fps)");
    // The frame due still comes at its time; from then on every 50 ms, on from where it was.
    EXPECT_EQ(NextFrameAfter(100), 3);
    EXPECT_EQ(NextFrameAfter(50), 4);
    Press(Qt::Key_BracketLeft); // 10 % slower: 55 ms
    EXPECT_EQ(Field(MovieWin::idDelay), "55");
    EXPECT_EQ(NextFrameAfter(50), 5);
    EXPECT_EQ(NextFrameAfter(55), 6);
    EXPECT_EQ(Doing().substr(Doing().find('(')), "(55 ms, 18.2 fps)");
    // L while playing forward doubles; K pauses and drops that doubling.
    Press(Qt::Key_L);
    EXPECT_EQ(Field(MovieWin::idDelay), "28");
    Press(Qt::Key_K);
    EXPECT_EQ(Field(MovieWin::idDelay), "55");
    EXPECT_EQ(window->Player().State(), PlayState::Paused);
    Press(Qt::Key_L);
    EXPECT_EQ(Field(MovieWin::idDelay), "55");
    Press(Qt::Key_L);
    EXPECT_EQ(Field(MovieWin::idDelay), "28");
    // Paused with Space, J starts the play in reverse without the doubling, as after K.
    Press(Qt::Key_Space);
    Press(Qt::Key_J);
    EXPECT_EQ(Field(MovieWin::idDelay), "55");
    EXPECT_EQ(NextFrameAfter(55), 5);
    // Backspace: the delay typed, in the field and in use.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Field(MovieWin::idDelay), "100");
    EXPECT_EQ(NextFrameAfter(55), 4);
    EXPECT_EQ(NextFrameAfter(100), 3);
    EXPECT_EQ(Doing().substr(Doing().find('(')), "(100 ms, 10 fps; reverse)");
}

TEST_F(TimelinePlayTest, KeepTimeSkipsLateFramesAndCountsThem) {
    WriteSeries("walk", 20);
    Play("walk");
    // Every frame: a step that comes 250 ms late shows the next frame, whatever it cost.
    Advance(350);
    EXPECT_EQ(Frame(), 2);
    Press(Qt::Key_K, Qt::ControlModifier);
    Advance(100);
    const int from = Frame();
    // Frames that cost three delays each: two of every three are skipped to hold the clock.
    Advance(350);
    EXPECT_EQ(Frame(), from + 3);
    EXPECT_EQ(Doing().substr(Doing().find('(')), "(100 ms, 10 fps; keep time: 2 skipped)");
    Advance(100);
    EXPECT_EQ(Frame(), from + 4);
    Advance(300);
    EXPECT_EQ(Frame(), from + 7);
    EXPECT_EQ(Doing().substr(Doing().find('(')), "(100 ms, 10 fps; keep time: 4 skipped)");
    // Off again: every frame, and the count goes.
    Press(Qt::Key_K, Qt::ControlModifier);
    Advance(350);
    EXPECT_EQ(Frame(), from + 8);
}

TEST_F(TimelinePlayTest, MovesGoToTheSeriesAsListed) {
    WriteSeries("walk", 23);
    std::remove(folder.Path("walk20.PGM").c_str());
    folder.WriteFrame("walk25.PGM", 4, 3, 250);
    Play("walk");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int frame;
    } moves[] = {
        {Qt::Key_End, Qt::NoModifier, 25},      // the last listed, never shown before
        {Qt::Key_Home, Qt::NoModifier, 1},      //
        {Qt::Key_Right, Qt::ShiftModifier, 11}, // ten frames on
        {Qt::Key_Right, Qt::ShiftModifier, 22}, // ten listed frames: 20 is not one
        {Qt::Key_Right, Qt::ShiftModifier, 25}, // no further than the last
        {Qt::Key_Right, Qt::ShiftModifier, 25}, //
        {Qt::Key_Left, Qt::ShiftModifier, 13},  // 25, 23, 22, 21, 19, ...
        {Qt::Key_Left, Qt::NoModifier, 12},     //
        {Qt::Key_Home, Qt::ControlModifier, 1}, //
        {Qt::Key_Left, Qt::ShiftModifier, 1},   //
        {Qt::Key_End, Qt::ControlModifier, 25}, //
    };
    for (const auto& m : moves) {
        Press(m.key, m.modifiers);
        EXPECT_EQ(Shown() / 10, m.frame) << m.key << " " << m.modifiers;
        EXPECT_EQ(Line()->Current(), m.frame);
    }
    // Ctrl+End from a field too.
    Control(MovieWin::idDelay)->SetFocus(true);
    Drain();
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Frame(), 25);
}

TEST_F(TimelinePlayTest, GoToFrameAnsweredShowsThatFrame) {
    WriteSeries("walk", 12);
    Play("walk");
    Advance(40);
    Press(Qt::Key_G, Qt::ControlModifier);
    ZafWindowManager* windows = ZafWindowManager::Instance();
    ZafWindow* dialog = nullptr;
    for (int32_t i = 0; i < windows->Count(); ++i)
        if (windows->Window(i) != window)
            dialog = windows->Window(i);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->Text(), "Go to frame - Tolvane");
    auto* goTo = dynamic_cast<GoToDialog*>(dialog);
    ASSERT_NE(goTo, nullptr);
    EXPECT_EQ(Focused(), goTo->GetControl(static_cast<uint32_t>(GoToDialog::idFrame)));
    // The field holds the frame shown, all selected or not: it is emptied first as a person would.
    for (int i = 0; i < 4; ++i) {
        Press(Qt::Key_End);
        Press(Qt::Key_Backspace);
    }
    Press(Qt::Key_9);
    EXPECT_EQ(Frame(), 1); // nothing moves before Enter
    Press(Qt::Key_Return);
    EXPECT_FALSE(windows->Contains(dialog));
    EXPECT_EQ(Frame(), 9);
    EXPECT_EQ(Line()->Current(), 9);
    // A play goes on from there, the next frame a delay later.
    EXPECT_EQ(NextFrameAfter(100), 10);
    EXPECT_EQ(NextFrameAfter(100), 11);
}

TEST_F(TimelinePlayTest, DragOnTheTimelineShowsTheFramesUnderThePointerNewestFirst) {
    WriteSeries("walk", 20);
    Play("walk");
    Press(Qt::Key_K);
    QWidget* peer = Line()->Peer();
    announced.clear();
    zafpeer::SetAnnounceHook(&NoteValue);
    QTest::mousePress(peer, Qt::LeftButton, {}, At(5));
    Drain();
    EXPECT_EQ(Frame(), 5);
    QTest::mouseMove(peer, At(8));
    Drain();
    EXPECT_EQ(Frame(), 8);
    // Two moves before the window reads them: only the newest frame is read and shown.
    QTest::mouseMove(peer, At(11));
    QTest::mouseMove(peer, At(15));
    EXPECT_TRUE(Line()->RequestPending());
    EXPECT_EQ(Line()->RequestedFrame(), 15);
    Drain();
    EXPECT_EQ(Frame(), 15);
    QTest::mouseRelease(peer, Qt::LeftButton, {}, At(15));
    QTest::mouseMove(peer, At(3)); // no button held: no request
    Drain();
    zafpeer::SetAnnounceHook(nullptr);
    EXPECT_EQ(Frame(), 15);
    EXPECT_EQ(announced, (std::vector<int>{5, 8, 15}));
    // Scrubbing leaves a paused play paused.
    Advance(1000);
    EXPECT_EQ(Frame(), 15);
    EXPECT_EQ(Doing(), "paused at frame 15 of 20");
}

TEST_F(TimelinePlayTest, AssistiveTechnologyReadsAndSetsTheFrame) {
    WriteSeries("walk", 9);
    std::remove(folder.Path("walk4.PGM").c_str());
    Play("walk");
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(Line()->Peer());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name).toStdString(), "Timeline");
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 3);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 9);
    value->setCurrentValue(7);
    Drain();
    EXPECT_EQ(Frame(), 7);
    EXPECT_EQ(value->currentValue().toInt(), 7);
    value->setCurrentValue(4); // missing: the nearest present, the earlier on a tie
    Drain();
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(value->currentValue().toInt(), 3);
}

TEST_F(TimelinePlayTest, TenThousandFramesPlayAndTheTimelineSpansThem) {
    constexpr int count = 10000;
    for (int i = 1; i <= count; ++i)
        folder.WriteFrame("many" + std::to_string(i) + ".PGM", 1, 1, i % 251);
    Play("many", "1");
    EXPECT_EQ(window->Player().List().Count(), count);
    EXPECT_EQ(Line()->First(), 1);
    EXPECT_EQ(Line()->Last(), count);
    EXPECT_TRUE(Line()->Gaps().empty());
    for (int i = 2; i <= 50; ++i)
        Advance(1);
    EXPECT_EQ(Line()->Current(), 50);
    EXPECT_EQ(Shown(), 50);
    // Both ends and the middle are in reach of the pointer.
    QWidget* peer = Line()->Peer();
    const ZafRegionStruct track = Line()->TrackRegion();
    for (const int x : {track.left, track.right}) {
        QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(x, track.top + 2));
        Drain();
        EXPECT_EQ(Line()->Current(), x == track.left ? 1 : count);
    }
    EXPECT_EQ(Shown(), count % 251);
    Press(Qt::Key_End);
    EXPECT_EQ(Doing(), "paused at frame 10000 of 10000");
}
