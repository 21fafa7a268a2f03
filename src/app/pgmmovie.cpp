// The program's entry. --help and --version are answered here, before the kit starts its GUI, so
// that they work without a display, as are arguments that are not understood. Otherwise the kit
// builds its application and hands it to Main with what the command line asks for, and Main's
// result is the exit code. The exit code is 0 for an answered option, 1 when no display can be
// opened (or an answer not written) and 2 for a command line that is not understood, which is told
// in one line and a pointer to --help.

#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/MovieKeys.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafDesktop.h"

#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: pgmmovie [--delay MS] [--loop] [--follow] [--play] [--map NAME]\n"
    "                [--units SCALE,OFFSET,NAME] [FILE | SERIES]\n"
    "       pgmmovie --help | --version\n"
    "\n"
    "Shows grayscale images stored as PGM files (binary P5 or plain P2, 8 or 16 bits a\n"
    "sample) and plays numbered series of them as an animation, in one window. PGM Name\n"
    "and Show read NAME.PGM; Series Name and Play read NAME1.PGM, NAME2.PGM, ... one after\n"
    "the other, Delay (ms) apart, or NAME01.PGM ... NAME00000001.PGM when those are the\n"
    "ones there, from frame 0 when the series has one, or the images of NAME.PGM when it\n"
    "has no numbered frame. A pattern such as frame%04d or frame#### gives the width.\n"
    "Names are relative to the folder the program is started in; ~/ is the home folder.\n"
    "\n"
    "FILE, a name ending in .pgm (any case), is shown at once; when it ends in a number\n"
    "its series fills Series Name (shots/walk7.PGM: shots/walk). Any other name is a\n"
    "SERIES for Series Name.\n"
    "\n"
    "Options:\n"
    "      --delay MS  fill Delay (ms) with MS, a whole number from 0 to 2147483647\n"
    "      --loop      after the last frame, go on at the first (Ctrl+L switches it)\n"
    "      --follow    wait for frames still being written (Ctrl+F switches it)\n"
    "      --play      play the series at once\n"
    "      --map NAME  show the pictures through a colour map: gray, inverted, viridis,\n"
    "                  inferno, magma, cividis, turbo (Ctrl+M goes to the next)\n"
    "      --units SCALE,OFFSET,NAME\n"
    "                  what a raw sample stands for, sample * SCALE + OFFSET in NAME, in\n"
    "                  the readout (0.01,-273.15,degC)\n"
    "  -h, --help      print this help and exit\n"
    "      --version   print the version and exit\n"
    "\n"
    "Keys (in brackets: only while no text field has the focus, as on a button; Tab and\n"
    "Shift+Tab go through the fields and buttons; Enter plays from Series Name and Delay,\n"
    "shows from PGM Name):\n";

} // namespace

int main(int argc, char** argv) {
    CUtilStr usage(kUsage);
    const CUtilStr keys = KeysHelpText();
    usage.Append(&keys);
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (const int status =
                ZafAnswerCommonOption("pgmmovie", TV_VERSION, usage.GetCStr(), argv[i]);
            status >= 0) {
            return status;
        }
    }
    StartOptions options;
    CUtilStr error;
    if (!ParseStartOptions(argc - 1, argv + 1, &options, &error)) {
        return ZafAnswerUsageError("pgmmovie", error.GetCStr());
    }
    options.settings = true;
    if (!ZafDisplayReachable("pgmmovie")) {
        return 1;
    }
    ZafApplication application(argc, argv);
    ZafSetDesktopIdentity("org.pgmmovie.PgmMovie", ":/icons/pgmmovie");
    return Main(application, options);
}
