// The movie window's tools for seeing the samples, through real keys and mouse events on the
// offscreen platform: window and level, colour maps, units, save.

#include "app/ColourMap.h"
#include "app/CommandLine.h"
#include "app/MovieWin.h"
#include "app/WindowLevelDialog.h"

#include "AppFixture.h"
#include "PgmFixture.h"
#include "platform/kit/ZafColourBar.h"
#include "platform/kit/ZafFileDialog.h"
#include "platform/kit/ZafHistogram.h"
#include "platform/kit/ZafPrompt.h"
#include "ui/BitmapPane.h"
#include "ui/TvScroller.h"

#include <QApplication>
#include <QClipboard>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// A row of 64 bytes, 0, 4, 8, ... 252, twice over: a frame with every fourth level.
std::string Ramp() {
    std::string bytes = "P5 64 2 255\n";
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x)
            bytes.push_back(static_cast<char>(4 * x));
    return bytes;
}

std::string Deep(std::initializer_list<int> samples, int width, int maximum) {
    // The header as the writer writes it, so that a saved file can be compared whole.
    std::string bytes = "P5\n" + std::to_string(width) + " " +
                        std::to_string(samples.size() / static_cast<std::size_t>(width)) + "\n" +
                        std::to_string(maximum) + "\n";
    for (const int v : samples) {
        bytes.push_back(static_cast<char>(v >> 8));
        bytes.push_back(static_cast<char>(v & 0xFF));
    }
    return bytes;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MovieWinSamplesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = new MovieWin;
        Drain();
    }
    void TearDown() override {
        ZafFileDialog::SetSaveDialogHook({});
        AppTest::TearDown();
    }
    void ShowFile(const std::string& name) {
        window->SetFieldText(static_cast<uint32_t>(MovieWin::idFile), folder.Path(name).c_str());
        Click(window->GetControl(static_cast<uint32_t>(MovieWin::cmdShow)));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Drain();
    }
    // The colour shown at the picture's pixel (x, y), at 1:1, read from the window on screen.
    QRgb Shown(int x, int y) {
        Drain();
        const QPoint at = window->Pane()->Peer()->mapTo(window->Peer(), QPoint(x, y));
        return Grab(window->Peer()).pixel(at);
    }
    std::string Status() const { return window->StatusText().GetCStr(); }
    bool Says(const std::string& part) const { return Status().find(part) != std::string::npos; }

    PgmFolder folder;
    MovieWin* window = nullptr;
};

QRgb Gray(int v) {
    return qRgb(v, v, v);
}

} // namespace

// A right-button drag on the picture sets the window in raw units (across: narrower to the left,
// up: a lower level, a brighter picture); the picture is shown through it, the status says it, and
// it stays for the next file, until Ctrl+R goes back to the bytes as they stand.
TEST_F(MovieWinSamplesTest, RightDragSetsTheWindowWhichStaysUntilReset) {
    folder.Write("ramp.PGM", Ramp());
    ShowFile("ramp");
    EXPECT_EQ(Shown(10, 0), Gray(40)); // the bytes as they stand
    EXPECT_FALSE(Says("window"));
    QWidget* pane = window->Pane()->Peer();
    QTest::mousePress(pane, Qt::RightButton, {}, QPoint(40, 1));
    QTest::mouseMove(pane, QPoint(30, 1));
    // (A null point would be the pane's middle to QTest.)
    QTest::mouseMove(pane, QPoint(2, 0));
    QTest::mouseRelease(pane, Qt::RightButton, {}, QPoint(2, 0));
    Drain();
    // 38 pixels to the left narrow the window by 38 * 255 / 512, one up lowers its level.
    const SampleWindow dragged = DragWindow({0, 255}, -38, -1, 255);
    EXPECT_EQ(window->Contrast(), ContrastMode::Window);
    EXPECT_EQ(window->ShownWindow().low, dragged.low);
    EXPECT_EQ(window->ShownWindow().high, dragged.high);
    EXPECT_LT(dragged.high - dragged.low, 255u);
    const std::string said = "contrast: window " + std::to_string(dragged.low) + "-" +
                             std::to_string(dragged.high) + " of 255";
    EXPECT_TRUE(Says(said)) << Status();
    for (const int x : {0, 10, 30, 63})
        EXPECT_EQ(Shown(x, 1), Gray(WindowIndex(4 * x, dragged))) << x;
    // The readout still gives the file's own byte.
    QTest::mouseMove(pane, QPoint(10, 1));
    Drain();
    EXPECT_TRUE(Says("x 10, y 1: 40 of 255")) << Status();
    // The next picture is shown through the same window.
    folder.Write("other.PGM", "P5 2 1 255\n\x10\xF0");
    ShowFile("other");
    EXPECT_EQ(Shown(0, 0), Gray(WindowIndex(0x10, dragged)));
    EXPECT_TRUE(Says(said)) << Status();
    // A move with the right button held that did not begin on the picture sets nothing; a release
    // ends the drag, so a later move leaves the window alone.
    QTest::mouseMove(pane, QPoint(1, 0));
    Drain();
    EXPECT_EQ(window->ShownWindow().low, dragged.low);
    Press(Qt::Key_R);
    EXPECT_EQ(window->Contrast(), ContrastMode::ScaleByMaximum);
    EXPECT_EQ(Shown(0, 0), Gray(0x10));
    EXPECT_EQ(Shown(1, 0), Gray(0xF0));
    EXPECT_FALSE(Says("window")) << Status();
}

// Ctrl+T on a one-byte picture does what it says: its darkest to brightest; Ctrl+U the auto window
// (0.35 % clipped at each end), said so; the contrast of a deep picture is said with its range.
TEST_F(MovieWinSamplesTest, ContrastKeyAndAutoWindowWorkOnBytesAndSayTheRange) {
    folder.Write("dim.PGM", "P5 4 1 255\n\x10\x20\x30\x40");
    ShowFile("dim");
    Press(Qt::Key_T);
    EXPECT_EQ(window->Contrast(), ContrastMode::StretchEachFrame);
    EXPECT_EQ(Shown(0, 0), Gray(0));
    EXPECT_EQ(Shown(3, 0), Gray(255));
    EXPECT_TRUE(Says("contrast: darkest to brightest of each frame, window 16-64 of 255"))
        << Status();
    // 1000 pixels of a ramp and a few outliers: the auto window leaves the outliers out.
    std::string bytes = "P5 100 10 255\n";
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>(i < 3 ? 255 : i > 996 ? 0 : 50 + i % 100));
    folder.Write("spots.PGM", bytes);
    ShowFile("spots");
    Press(Qt::Key_U);
    EXPECT_EQ(window->Contrast(), ContrastMode::Window);
    EXPECT_EQ(window->ShownWindow().low, 50u);
    EXPECT_EQ(window->ShownWindow().high, 149u);
    EXPECT_TRUE(Says("contrast: auto window 50-149 of 255, 0.35 % clipped at each end"))
        << Status();
    EXPECT_EQ(Shown(0, 0), Gray(255)); // an outlier, brighter than the window
    EXPECT_EQ(Shown(3, 0), Gray(WindowIndex(53, {50, 149})));
    // A deep picture says its range under the default too.
    Press(Qt::Key_R);
    folder.Write("deep.PGM", Deep({1000, 3000}, 2, 4095));
    ShowFile("deep");
    EXPECT_TRUE(Says("contrast: scaled by the maximum, window 0-4095 of 4095")) << Status();
}

// The colour map is the picture's colour table: the pixels on screen are the map's colours of
// the display indices, under a window too; Ctrl+M goes to the next map and round to gray.
TEST_F(MovieWinSamplesTest, ColourMapShowsThePictureThroughItsTable) {
    const ColourMap* viridis = nullptr;
    ASSERT_TRUE(ColourMap::Find("viridis", &viridis));
    StartOptions options;
    options.map = viridis;
    window->ApplyStartOptions(options);
    folder.Write("ramp.PGM", Ramp());
    ShowFile("ramp");
    for (const int x : {0, 17, 63})
        EXPECT_EQ(Shown(x, 0), 0xFF000000u | viridis->Colour(static_cast<uint8_t>(4 * x))) << x;
    EXPECT_TRUE(Says("map viridis")) << Status();
    window->SetWindow({40, 140});
    EXPECT_EQ(Shown(20, 0), 0xFF000000u | viridis->Colour(WindowIndex(80, {40, 140})));
    window->SetWindow({0, 255});
    // The next map, on the picture on screen and on the next one read.
    Press(Qt::Key_M);
    const ColourMap& next = ColourMap::At(3);
    ASSERT_EQ(window->Choice().map, &next);
    EXPECT_EQ(Shown(17, 1), 0xFF000000u | next.Colour(68));
    ShowFile("ramp");
    EXPECT_EQ(Shown(17, 1), 0xFF000000u | next.Colour(68));
    // Round the maps to gray: the gray road again, and nothing said.
    for (int32_t m = 4; m <= ColourMap::Count(); ++m)
        Press(Qt::Key_M);
    EXPECT_EQ(window->Choice().map, nullptr);
    EXPECT_EQ(Shown(17, 1), Gray(68));
    EXPECT_FALSE(Says("map")) << Status();
}

// Ctrl+S saves the frame's own samples bit for bit, whatever window shows them; a cancelled
// dialog writes nothing.
TEST_F(MovieWinSamplesTest, SaveWritesTheFramesOwnSamples) {
    const std::string deep = Deep({0, 1000, 40000, 65535}, 2, 65535);
    const std::string bytes = "P5\n3 1\n200\n\x05\x64\xC8";
    folder.Write("deep.PGM", deep);
    folder.Write("bytes.PGM", bytes);
    std::string answer;
    std::string suggested;
    int asked = 0;
    bool cancel = false;
    bool png = false;
    ZafFileDialog::SetSaveDialogHook([&](const std::string&, const std::string& offered,
                                         const std::vector<std::string>&, std::string* chosen,
                                         int32_t* filter) {
        ++asked;
        suggested = offered;
        *chosen = answer;
        *filter = png ? 1 : 0;
        return !cancel;
    });
    for (const char* name : {"deep", "bytes"}) {
        ShowFile(name);
        window->SetWindow({10, 150});
        answer = folder.Path(std::string("saved-") + name + ".pgm");
        Press(Qt::Key_S);
        EXPECT_EQ(suggested, std::string(name) + ".PGM");
        EXPECT_EQ(ReadAll(answer), std::string(name) == "deep" ? deep : bytes) << name;
        EXPECT_TRUE(Says("saved " + answer)) << Status();
    }
    // The picture as shown, as a PNG file: the window's grays (here at 1:1).
    png = true;
    answer = folder.Path("shown.png");
    Press(Qt::Key_S);
    const QImage written(QString::fromStdString(answer));
    ASSERT_EQ(written.size(), QSize(3, 1)) << Status();
    EXPECT_EQ(qRed(written.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(written.pixel(1, 0)), WindowIndex(100, {10, 150}));
    EXPECT_EQ(qRed(written.pixel(2, 0)), 255);
    // A file that cannot be written is said, and nothing else happens.
    answer = folder.Path("no-such-folder/shown.png");
    Press(Qt::Key_S);
    EXPECT_TRUE(Says("cannot save " + answer)) << Status();
    png = false;
    // Cancelled: the name the dialog held is not written.
    cancel = true;
    answer = folder.Path("cancelled.pgm");
    const int before = asked;
    Press(Qt::Key_S);
    EXPECT_EQ(asked, before + 1);
    EXPECT_FALSE(std::ifstream(answer).good());
    EXPECT_FALSE(Says("cancelled")) << Status();
}

// --units gives the readout what the sample stands for.
TEST_F(MovieWinSamplesTest, UnitsFollowTheRawSampleInTheReadout) {
    StartOptions options;
    ASSERT_TRUE(options.units.Parse("0.01,-273.15,degC"));
    options.hasUnits = true;
    window->ApplyStartOptions(options);
    folder.Write("warm.PGM", Deep({30300, 31000}, 2, 65535));
    ShowFile("warm");
    QTest::mouseMove(window->Pane()->Peer(), QPoint(0, 0));
    Drain();
    EXPECT_TRUE(Says("x 0, y 0: 30300 of 65535 = 29.85 degC")) << Status();
}

// Ctrl+E opens the window dialog filled with the window shown; typed Low and High, or Level and
// Width, set the window at Enter, and words that are no number set nothing and say so.
TEST_F(MovieWinSamplesTest, WindowTypedInItsDialog) {
    folder.Write("ramp.PGM", Ramp());
    ShowFile("ramp");
    Press(Qt::Key_E);
    WindowLevelDialog* dialog = WindowLevelDialog::Open();
    ASSERT_NE(dialog, nullptr);
    const auto field = [dialog](uint32_t id) {
        return std::string(dialog->GetControl(id)->Text());
    };
    EXPECT_EQ(field(WindowLevelDialog::idLow), "0");
    EXPECT_EQ(field(WindowLevelDialog::idHigh), "255");
    EXPECT_EQ(field(WindowLevelDialog::idLevel), "127");
    EXPECT_EQ(field(WindowLevelDialog::idWidth), "255");
    // Typed where the keyboard types: the field with the focus.
    const auto type = [&](uint32_t id, const char* text) {
        QWidget* peer = dialog->GetControl(id)->Peer();
        peer->setFocus();
        Drain();
        QTest::keyClick(peer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(peer, text);
        Drain();
    };
    type(WindowLevelDialog::idHigh, "100");
    Press(Qt::Key_Return, {});
    EXPECT_EQ(window->ShownWindow().low, 0u);
    EXPECT_EQ(window->ShownWindow().high, 100u);
    EXPECT_EQ(Shown(10, 0), Gray(WindowIndex(40, {0, 100})));
    EXPECT_EQ(field(WindowLevelDialog::idLevel), "50");
    type(WindowLevelDialog::idLevel, "100");
    type(WindowLevelDialog::idWidth, "50");
    Press(Qt::Key_Return, {});
    EXPECT_EQ(window->ShownWindow().low, 75u);
    EXPECT_EQ(window->ShownWindow().high, 125u);
    EXPECT_EQ(field(WindowLevelDialog::idLow), "75");
    EXPECT_TRUE(Says("contrast: window 75-125 of 255")) << Status();
    type(WindowLevelDialog::idLow, "lots");
    Press(Qt::Key_Return, {});
    EXPECT_EQ(window->ShownWindow().low, 75u);
    EXPECT_STRNE(dialog->Complaint(), "");
    type(WindowLevelDialog::idLow, "130");
    Press(Qt::Key_Return, {});
    EXPECT_EQ(window->ShownWindow().low, 75u); // High must be above Low
    Press(Qt::Key_Escape, {});
    EXPECT_EQ(WindowLevelDialog::Open(), nullptr);
}

// Ctrl+H puts the histogram of the raw samples on screen to the right of the picture, whose view
// gives up the room (the picture's first pixel stays at the window's (0, 80)); the range shown is
// marked, a click switches to log counts, and Ctrl+H again gives the room back.
TEST_F(MovieWinSamplesTest, HistogramBesideThePictureCountsTheRawSamples) {
    folder.Write("ramp.PGM", Ramp());
    ShowFile("ramp");
    const int32_t viewWidth = window->View()->Region().Width();
    const int32_t windowWidth = window->Region().Width();
    ZafHistogram* histogram = window->HistogramPane();
    EXPECT_FALSE(histogram->Peer()->isVisible());
    Press(Qt::Key_H);
    ASSERT_TRUE(histogram->Peer()->isVisible());
    const ZafRegionStruct view = window->View()->Region();
    const ZafRegionStruct pane = histogram->Region();
    // The window grows by the column: the picture keeps its room.
    EXPECT_EQ(view.Width(), viewWidth);
    EXPECT_GT(window->Region().Width(), windowWidth);
    EXPECT_GT(pane.left, view.right); // beside the view, never over it
    EXPECT_LE(pane.right, window->Region().Width() - 1);
    EXPECT_EQ(window->Pane()->Peer()->mapTo(window->Peer(), QPoint(0, 0)), QPoint(0, 80));
    EXPECT_EQ(histogram->Summary(), "minimum 0, maximum 252, mean 126.0");
    EXPECT_EQ(histogram->Peer()->accessibleName().toStdString(), "Histogram");
    EXPECT_EQ(histogram->Peer()->accessibleDescription().toStdString(),
              "minimum 0, maximum 252, mean 126.0");
    // Bars of two values each over 0..255 (as many as 160 bars allow): every value of the ramp
    // counted twice (two rows), where it lies.
    const std::vector<uint64_t>& counts = histogram->Counts();
    ASSERT_EQ(counts.size(), 128u);
    uint64_t total = 0;
    for (const uint64_t c : counts)
        total += c;
    EXPECT_EQ(total, 128u);
    EXPECT_EQ(counts[40 / 2], 2u);
    EXPECT_EQ(counts[42 / 2], 0u);
    EXPECT_EQ(histogram->MarkLow(), 0);
    EXPECT_EQ(histogram->MarkHigh(), 127);
    window->SetWindow({64, 128});
    EXPECT_EQ(histogram->MarkLow(), 64 / 2);
    EXPECT_EQ(histogram->MarkHigh(), 128 / 2);
    // The marked range is drawn brighter than what lies outside it.
    const QImage drawn = Grab(histogram->Peer());
    const int x = drawn.width() / 2;
    EXPECT_GT(qRed(drawn.pixel(x, drawn.height() - 1)), qRed(drawn.pixel(2, drawn.height() - 1)));
    QTest::mouseClick(histogram->Peer(), Qt::LeftButton);
    Drain();
    EXPECT_TRUE(histogram->LogCounts());
    // A deep picture's bars span its own range (and the window's), not the whole 0..65535.
    window->SetWindow({0, 255});
    Press(Qt::Key_R);
    folder.Write("deep.PGM", Deep({1000, 1500, 2000, 3000}, 2, 65535));
    ShowFile("deep");
    EXPECT_EQ(histogram->Summary(), "minimum 1000, maximum 3000, mean 1875.0");
    window->SetWindow({1000, 3000});
    EXPECT_EQ(histogram->Counts().front(), 1u);
    EXPECT_EQ(histogram->Counts().back(), 1u);
    EXPECT_EQ(histogram->MarkLow(), 0);
    EXPECT_EQ(histogram->MarkHigh(), static_cast<int32_t>(histogram->Counts().size()) - 1);
    // The room comes back, and the picture has not moved.
    Press(Qt::Key_H);
    EXPECT_FALSE(histogram->Peer()->isVisible());
    EXPECT_EQ(window->View()->Region().Width(), viewWidth);
    EXPECT_EQ(window->Pane()->Peer()->mapTo(window->Peer(), QPoint(0, 0)), QPoint(0, 80));
}

// While playing, the histogram follows the frames a few times a second, not at every frame, and
// counts the frame on screen once the play stops. A count due while playing is not made between
// the frame and its paint but a moment later, in the wait for the next frame.
TEST_F(MovieWinSamplesTest, HistogramFollowsThePlayAtMostFourTimesASecond) {
    for (int i = 1; i <= 40; ++i)
        folder.WriteFrame("f" + std::to_string(i) + ".PGM", 4, 3, i);
    Press(Qt::Key_H);
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idSeries), folder.Path("f").c_str());
    window->SetFieldText(static_cast<uint32_t>(MovieWin::idDelay), "10");
    ZafHistogram* histogram = window->HistogramPane();
    const std::string unplayed = histogram->Summary();
    Click(window->GetControl(static_cast<uint32_t>(MovieWin::cmdPlay)));
    ASSERT_EQ(window->Player().ShownFrame(), 1);
    EXPECT_EQ(histogram->Summary(), unplayed);
    win32::testing::AdvanceClock(MovieWin::countAfterPaint);
    Drain();
    EXPECT_EQ(histogram->Summary().rfind("minimum 1,", 0), 0u) << histogram->Summary();
    int changes = 0;
    std::string last = histogram->Summary();
    for (int step = 0; step < 30; ++step) {
        win32::testing::AdvanceClock(10);
        Drain();
        if (histogram->Summary() != last)
            ++changes;
        last = histogram->Summary();
    }
    // 300 ms of frames 10 ms apart: 30 frames, counted again once (at 250 ms).
    EXPECT_EQ(window->Player().ShownFrame(), 31);
    EXPECT_EQ(changes, 1);
    Press(Qt::Key_Escape, {});
    EXPECT_EQ(histogram->Summary().rfind("minimum 31,", 0), 0u) << histogram->Summary();
}

// A colour map puts its colour bar beside the picture, labelled with the range shown in raw
// units (or in --units); its strip is the map's colours, 255 at the top.
TEST_F(MovieWinSamplesTest, ColourBarShowsTheMapAndTheRangeBesideThePicture) {
    folder.Write("deep.PGM", Deep({1000, 3000}, 2, 4095));
    ShowFile("deep");
    ZafColourBar* bar = window->ColourBar();
    EXPECT_FALSE(bar->Peer()->isVisible());
    const ColourMap* magma = nullptr;
    ASSERT_TRUE(ColourMap::Find("magma", &magma));
    window->SetColourMap(magma);
    Drain();
    ASSERT_TRUE(bar->Peer()->isVisible());
    EXPECT_GT(bar->Region().left, window->View()->Region().right);
    EXPECT_EQ(bar->Bottom(), "0");
    EXPECT_EQ(bar->Top(), "4095");
    window->SetWindow({1000, 3000});
    EXPECT_EQ(bar->Bottom(), "1000");
    EXPECT_EQ(bar->Middle(), "2000");
    EXPECT_EQ(bar->Top(), "3000");
    // In --units: the values at the ends, the unit's name between them.
    StartOptions options;
    options.map = magma;
    options.hasUnits = options.units.Parse("0.5,-10,mm");
    window->ApplyStartOptions(options);
    EXPECT_EQ(bar->Bottom(), "490.0");
    EXPECT_EQ(bar->Middle(), "mm");
    EXPECT_EQ(bar->Top(), "1490.0");
    EXPECT_EQ(bar->Peer()->accessibleName().toStdString(), "Colour bar");
    const QImage strip = Grab(bar->Peer());
    const int mid = strip.height() / 2;
    // The strip's middle row is a colour of the map's middle, its upper rows brighter ones.
    int found = -1;
    for (int i = 0; i < 256; ++i)
        if (strip.pixel(3, mid) == (0xFF000000u | magma->Colour(static_cast<uint8_t>(i))))
            found = i;
    EXPECT_GE(found, 120);
    EXPECT_LE(found, 135);
    EXPECT_GT(qGray(strip.pixel(3, mid / 2)), qGray(strip.pixel(3, mid)));
    EXPECT_LT(qGray(strip.pixel(3, mid + mid / 2)), qGray(strip.pixel(3, mid)));
    window->SetColourMap(nullptr);
    Drain();
    EXPECT_FALSE(bar->Peer()->isVisible());
}

// Ctrl+C outside the text fields copies the picture as shown (at its zoom, through its window and
// map) to the clipboard as an image; in a field it stays the field's copy of its text.
TEST_F(MovieWinSamplesTest, CopyPutsThePictureAsShownOnTheClipboard) {
    folder.Write("ramp.PGM", Ramp());
    ShowFile("ramp");
    const ColourMap* turbo = nullptr;
    ASSERT_TRUE(ColourMap::Find("turbo", &turbo));
    window->SetColourMap(turbo);
    window->SetWindow({40, 140});
    Press(Qt::Key_Plus); // 2x
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // In the file field: the field's own copy.
    QWidget* field = window->GetControl(static_cast<uint32_t>(MovieWin::idFile))->Peer();
    field->setFocus();
    Drain();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C);
    EXPECT_EQ(clipboard->text().toStdString(), folder.Path("ramp"));
    EXPECT_TRUE(clipboard->image().isNull());
    // On the picture: the image, 128 x 4 at 2x, each pixel the map's colour of its window index.
    QTest::mouseClick(window->Pane()->Peer(), Qt::LeftButton, {}, QPoint(3, 1));
    Drain();
    ASSERT_EQ(QApplication::focusWidget(), window->Pane()->Peer());
    Press(Qt::Key_C);
    const QImage copied = clipboard->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(128, 4));
    for (const int x : {0, 20, 21, 63})
        EXPECT_EQ(copied.pixel(2 * x + 1, 3),
                  0xFF000000u | turbo->Colour(WindowIndex(4 * x, {40, 140})))
            << x;
}
