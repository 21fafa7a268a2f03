// The framework gallery: a main window with a menu bar and the commands that open each of the
// framework's other windows. With --print-to FILE, printing goes to that PDF file where no
// printer is installed (the print dialog offers it); by default gallery.pdf in the working folder.
// --help and --version are answered before the GUI starts, so that they need no display; exit
// codes as the viewer's (1 no display, 2 a command line that is not understood).

#include "GalleryWindows.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafDesktop.h"
#include "platform/kit/ZafEventManager.h"
#include "threads/TvThread.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: tvgallery [--print-to FILE | --help | --version]\n"
    "\n"
    "The framework's demonstration: a main window with a menu bar whose commands open\n"
    "each kind of window the framework offers (menus, popups, a dialog, a splash window,\n"
    "a scrolled view, a text editor, printing).\n"
    "\n"
    "Options:\n"
    "      --print-to FILE  where File > Print writes its PDF when no printer is\n"
    "                       installed (default: gallery.pdf in the current folder)\n"
    "  -h, --help           print this help and exit\n"
    "      --version        print the version and exit\n";

int Refuse(const char* what, const char* arg) {
    const std::string line = std::string(what) + " '" + arg + "'";
    return ZafAnswerUsageError("tvgallery", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string pdf = "gallery.pdf";
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const int status = ZafAnswerCommonOption("tvgallery", TV_VERSION, kUsage, arg);
            status >= 0) {
            return status;
        }
        if (std::strncmp(arg, "--print-to=", 11) == 0) {
            pdf = arg + 11;
        } else if (std::strcmp(arg, "--print-to") == 0 && i + 1 < argc) {
            pdf = argv[++i];
        } else {
            return Refuse(std::strcmp(arg, "--print-to") == 0 ? "a file name must follow"
                          : arg[0] == '-'                     ? "unknown option"
                                                              : "unexpected argument",
                          arg);
        }
        if (pdf.empty()) {
            return Refuse("an empty file name for", "--print-to");
        }
    }
    if (!ZafDisplayReachable("tvgallery")) {
        return 1;
    }
    ZafApplication application(argc, argv);
    ZafEventManager::Instance()->SetPassHook(RunDueThreads);
    auto* window = new GalleryWindow(pdf);
    window->OpenWindow();
    window->OpenSplash();
    application.RunLoop(ZafGetWait);
    return 0;
}
