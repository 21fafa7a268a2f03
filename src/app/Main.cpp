#include "app/Main.h"

#include "app/CommandLine.h"
#include "app/MovieWin.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "threads/TvThread.h"

#include <chrono>
#include <cstdlib>

// Process-wide on purpose: the framework keeps one display resolution and one cursor marker for
// the whole program, set at start-up and read by whatever view or loop pass needs them.
int32_t DisplayDpiX = 72;
int32_t DisplayDpiY = 72;
int32_t CursorResetMarker[2] = {-1, -1};

void InitDisplayInfo() {
    // The C library's generator is process-wide state, seeded here once on purpose, for any part of
    // the framework that draws from it. The seed is the milliseconds of local time, as the
    // run-time library's clock gives them.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::srand(
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    win32::HDC dc = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (dc == nullptr) {
        return;
    }
    DisplayDpiX = win32::GetDeviceCaps(dc, win32::LOGPIXELSX);
    DisplayDpiY = win32::GetDeviceCaps(dc, win32::LOGPIXELSY);
    win32::DeleteDC(dc);
}

void RestoreArrowCursor() {
    if (CursorResetMarker[0] < 0) {
        return;
    }
    win32::SetCursor(win32::LoadCursor(nullptr, win32::IDC_ARROW));
    CursorResetMarker[0] = -1;
    CursorResetMarker[1] = -1;
}

void MainLoopPass() {
    RunDueThreads();
    RestoreArrowCursor();
}

int32_t MainLoopWait() {
    // Nothing due at all: the wait lasts until the next event, however long, so an idle viewer
    // sleeps. A thread due beyond the longest timer Qt takes (about 24 days) wakes the loop early
    // and is asked again.
    constexpr uint32_t longest = INT32_MAX;
    const uint32_t wait = TimeToNextDue(longest);
    return wait < longest ? static_cast<int32_t>(wait) : -1;
}

int32_t Main(ZafApplication& application) {
    return Main(application, StartOptions{});
}

int32_t Main(ZafApplication& application, const StartOptions& options) {
    ZafEventManager::Instance()->SetPassHook(&MainLoopPass);
    ZafEventManager::Instance()->SetWaitHook(&MainLoopWait);
    InitDisplayInfo();

    // The movie window: its constructor opens it and hands it to the window manager.
    auto* window = new MovieWin;
    window->ApplyStartOptions(options);

    application.RunLoop(ZafGetWait);
    return 0;
}
