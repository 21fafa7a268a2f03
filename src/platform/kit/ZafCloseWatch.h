#pragma once

// Kit-internal: the watch on the window system's close requests (zafpeer::CloseRequested), in a
// file of its own for each window system; CMake picks the one this build is for.
//
// On X, Qt drops the close request of a window that a modal window blocks, so the kit reads the X
// server's events before Qt does and queues such a window's close itself. On native Wayland the
// compositor's close reaches the window's closeEvent through Qt's own path, as has been reported;
// nothing is watched there, and a build without X watches nothing.

namespace zafpeer {

// Installs the watch on the running application's window system, once; does nothing where there
// is nothing to watch (the offscreen platform, a build without X).
void InstallCloseWatch();

} // namespace zafpeer
