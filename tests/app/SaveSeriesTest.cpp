// Ctrl+Shift+S: the in/out range (or the whole series) saved as a numbered series of binary
// graymaps, each frame read from its own file and written bit for bit under the source's numbers
// and padding, through the save dialog's test hook.

#include "app/MovieWin.h"

#include "AppFixture.h"
#include "PgmFixture.h"
#include "platform/kit/ZafFileDialog.h"

#include <QDir>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame as the writer writes one (the header's layout included), so that a saved file can be
// compared with its source whole: 3 x 2 samples from seed, two bytes each above 255.
std::string Frame(int seed, int maximum) {
    std::string bytes = "P5\n3 2\n" + std::to_string(maximum) + "\n";
    for (int i = 0; i < 6; ++i) {
        const int v = (seed * 37 + i * 251) % (maximum + 1);
        if (maximum > 255)
            bytes.push_back(static_cast<char>(v >> 8));
        bytes.push_back(static_cast<char>(v & 0xFF));
    }
    return bytes;
}

class SaveSeriesTest : public MovieWindowTest {
protected:
    void SetUp() override {
        MovieWindowTest::SetUp();
        QDir().mkpath(QString::fromStdString(folder.Path("out")));
        ZafFileDialog::SetSaveDialogHook([this](const std::string&, const std::string& offered,
                                                const std::vector<std::string>&,
                                                std::string* chosen, int32_t* filter) {
            ++asked;
            suggested = offered;
            *chosen = answer;
            *filter = 0;
            return !cancel;
        });
    }
    void TearDown() override {
        ZafFileDialog::SetSaveDialogHook({});
        MovieWindowTest::TearDown();
    }
    // shot0001.PGM ... of the numbers given, each frame of its own samples.
    void WriteShots(const std::vector<int>& numbers, int maximum = 255) {
        for (const int n : numbers) {
            char name[32];
            std::snprintf(name, sizeof name, "shot%04d.PGM", n);
            folder.Write(name, Frame(n, maximum));
        }
    }
    void SaveSeries() { Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }
    // The names in the target folder, sorted.
    std::vector<std::string> Saved() const {
        std::vector<std::string> names;
        for (const QString& name :
             QDir(QString::fromStdString(folder.Path("out"))).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    bool Says(const std::string& part) const { return Status().find(part) != std::string::npos; }

    std::string answer;
    std::string suggested;
    int asked = 0;
    bool cancel = false;
};

} // namespace

// The whole series (no in/out) saved under the target's prefix with the source's numbers and
// padding, each file the source's bytes exactly, of one byte and of two bytes a sample, whether
// the name chosen has a number and the extension or not; the frame on screen and the play stay.
TEST_F(SaveSeriesTest, SeriesSavedBitForBitWithTheSourcesPadding) {
    const std::vector<std::string> targets = {"take0001.pgm", "take", "take0042.PGM"};
    for (const int maximum : {255, 4095, 65535}) {
        for (const std::string& target : targets) {
            SCOPED_TRACE(target + " of maximum " + std::to_string(maximum));
            QDir(QString::fromStdString(folder.Path("out"))).removeRecursively();
            QDir().mkpath(QString::fromStdString(folder.Path("out")));
            WriteShots({1, 2, 3, 4, 5}, maximum);
            Play("shot");
            ASSERT_EQ(window->Player().ShownFrame(), 1) << Status();
            const std::string shownBefore = window->Status().shownFile.GetCStr();
            const PlayState stateBefore = window->Player().State();
            const int pixelBefore = Shown();
            answer = folder.Path("out/" + target);
            SaveSeries();
            EXPECT_EQ(suggested, "shot0001.pgm");
            EXPECT_EQ(Saved(),
                      (std::vector<std::string>{"take0001.pgm", "take0002.pgm", "take0003.pgm",
                                                "take0004.pgm", "take0005.pgm"}));
            for (int n = 1; n <= 5; ++n)
                EXPECT_EQ(ReadAll(folder.Path("out/take000" + std::to_string(n) + ".pgm")),
                          Frame(n, maximum))
                    << n;
            EXPECT_TRUE(Says("saved 5 frames as " + folder.Path("out/take####"))) << Status();
            EXPECT_EQ(window->Player().ShownFrame(), 1);
            EXPECT_EQ(window->Player().State(), stateBefore);
            EXPECT_EQ(window->Status().shownFile.GetCStr(), shownBefore);
            EXPECT_EQ(Shown(), pixelBefore);
        }
    }
}

// In and out bound what is saved, and a frame missing from the series is missing from the copy.
TEST_F(SaveSeriesTest, InAndOutBoundTheSaveAndAGapStaysAGap) {
    WriteShots({1, 2, 3, 4, 6, 7, 8}, 1023);
    Play("shot");
    Press(Qt::Key_Space, Qt::ControlModifier); // paused at 1
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    ASSERT_EQ(window->Player().ShownFrame(), 3) << Status();
    Press(Qt::Key_I);
    for (int step = 0; step < 3; ++step)
        Press(Qt::Key_Right);
    ASSERT_EQ(window->Player().ShownFrame(), 7) << Status();
    Press(Qt::Key_O);
    answer = folder.Path("out/cut");
    SaveSeries();
    EXPECT_EQ(Saved(), (std::vector<std::string>{"cut0003.pgm", "cut0004.pgm", "cut0006.pgm",
                                                 "cut0007.pgm"}));
    for (const int n : {3, 4, 6, 7})
        EXPECT_EQ(ReadAll(folder.Path("out/cut000" + std::to_string(n) + ".pgm")), Frame(n, 1023))
            << n;
    EXPECT_TRUE(Says("saved 4 frames as " + folder.Path("out/cut####"))) << Status();
    EXPECT_EQ(window->Player().ShownFrame(), 7);
}

// A cancelled dialog writes nothing and says nothing; a target folder that is not there is said
// at the first frame, and a source frame that cannot be read stops the save there, the frames
// before it kept.
TEST_F(SaveSeriesTest, CancelWritesNothingAndAFailureStopsAtItsFrame) {
    WriteShots({1, 2, 3, 4});
    Play("shot");
    cancel = true;
    answer = folder.Path("out/take0001.pgm");
    SaveSeries();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Saved().empty());
    EXPECT_FALSE(Says("save")) << Status();
    cancel = false;
    answer = folder.Path("no-such-folder/take0001.pgm");
    SaveSeries();
    EXPECT_TRUE(Says("cannot save " + folder.Path("no-such-folder/take0001.pgm") + ": "))
        << Status();
    EXPECT_FALSE(Says("saved")) << Status();
    EXPECT_FALSE(QDir(QString::fromStdString(folder.Path("no-such-folder"))).exists());
    // Frame 3 cut short: 1 and 2 are saved, 3 and 4 are not.
    folder.Write("shot0003.PGM", "P5\n3 2\n255\n\x01\x02");
    answer = folder.Path("out/take0001.pgm");
    SaveSeries();
    EXPECT_EQ(Saved(), (std::vector<std::string>{"take0001.pgm", "take0002.pgm"}));
    EXPECT_TRUE(
        Says("cannot save " + folder.Path("out/take0003.pgm") + ": " + folder.Path("shot0003.PGM")))
        << Status();
    EXPECT_TRUE(Says("(2 frames saved before it)")) << Status();
}
