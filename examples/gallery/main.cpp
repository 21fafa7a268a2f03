// The framework gallery: a main window with a menu bar and the commands that open each of the
// framework's other windows. With --print-to FILE, printing goes to that PDF file where no
// printer is installed (the print dialog offers it); by default gallery.pdf in the working folder.

#include "GalleryWindows.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafEventManager.h"
#include "threads/TvThread.h"

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string pdf = "gallery.pdf";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--print-to") == 0)
            pdf = argv[i + 1];
    ZafApplication application(argc, argv);
    ZafEventManager::Instance()->SetPassHook(RunDueThreads);
    auto* window = new GalleryWindow(pdf);
    window->OpenWindow();
    window->OpenSplash();
    application.RunLoop(ZafGetWait);
    return 0;
}
