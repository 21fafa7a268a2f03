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
    "Shows 8-bit grayscale images stored as binary PGM files (P5) and plays numbered\n"
    "series of them as an animation, in one window. Files are read from the folder the\n"
    "program is started in: PGM Name and Show read NAME.PGM; Series Name and Play read\n"
    "NAME1.PGM, NAME2.PGM, ... one after the other, Delay (ms) apart.\n"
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
