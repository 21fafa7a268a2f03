#pragma once

// What the screen watches share: the monotonic clock they time by, and finding the player's window.

#include <X11/Xlib.h>

#include <cstring>
#include <ctime>

namespace xwatch {

inline long long MicrosecondsNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A window that is gone or not mapped yet answers with an X error; that is a "not yet", not a
// reason to end the watch.
inline int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// A child of the root window titled `title`, or 0.
inline Window FindByName(Display* display, const char* title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace xwatch
