// The program's entry. The viewer itself takes no options; --help and --version are answered here,
// before the kit starts its GUI, so that they work without a display. With no argument the kit
// builds its application and hands it to Main, whose result is the exit code. Otherwise the exit
// code is 0 for an answered option, 1 when no display can be opened (or an answer not written) and
// 2 for a command line that is not understood.

#include "app/Main.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafDesktop.h"

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "Usage: pgmmovie [--help | --version]\n"
    "\n"
    "Shows grayscale images stored as PGM files (binary P5 or plain P2, 8 or 16 bits a\n"
    "sample) and plays numbered series of them as an animation, in one window. Files\n"
    "are read from the folder the program is started in: PGM Name and Show read\n"
    "NAME.PGM; Series Name and Play read NAME1.PGM, NAME2.PGM, ... one after the other,\n"
    "Delay (ms) apart, or the images of NAME.PGM when NAME1.PGM is not there.\n"
    "Ctrl+T changes the contrast of 16-bit pictures.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const int status = ZafAnswerCommonOption("pgmmovie", TV_VERSION, kUsage, arg);
            status >= 0) {
            return status;
        }
        std::fprintf(stderr, "pgmmovie: %s '%s'\n",
                     arg[0] == '-' ? "unknown option" : "unexpected argument", arg);
        return ZafAnswer("pgmmovie", stderr, kUsage, 2);
    }
    if (!ZafDisplayReachable("pgmmovie")) {
        return 1;
    }
    ZafApplication application(argc, argv);
    ZafSetDesktopIdentity("org.pgmmovie.PgmMovie", ":/icons/pgmmovie");
    return Main(application);
}
