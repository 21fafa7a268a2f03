// Watches one pixel of an X window and prints the moment each frame of a flat series first shows
// there: frame N of the series is gray 20 + 2N all over, so the pixel's level says which frame is
// on screen.
//
//   pixelwatch [-order] [-poll] <window id | name=TITLE> <x> <y> <last frame> [timeout seconds]
//
// It waits for the X server's damage reports on the window (the DAMAGE extension) and reads the
// pixel once after each: the server does no work for the watch but one 1x1 image per report, so
// the watch does not slow a player that shows thousands of frames a second. Reports come in while
// the watch reads, and a frame painted over before the watch has read it is not seen: what counts
// is what was on screen to be seen. -poll reads the pixel as fast as the server answers instead (a
// few tens of microseconds a read on a local server, the server kept busy all along).
//
// -order is for a player that shows the levels changed (one that converts to video levels and
// back): every new level above 20 is then the next frame, and the watch ends once the level has
// stayed put for a second (the player keeps its last frame open). Such a player may also show the
// brightest frames alike; they then count as one.
// With name=TITLE it first waits for a top-level window of that title, so that it can be started
// before the player and miss none of its frames. A frame counts only once the series has been
// seen to start (a frame before the last), so the last frame of an earlier play left on screen is
// not taken for this one's.
// Output: one line per frame seen, "<frame> <microseconds on the monotonic clock> <level>", in
// the order seen; it ends when the last frame shows or at the timeout (default 60 s). Exit status 0
// when the last frame was seen.

#include "XWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using xwatch::FindByName;
using xwatch::IgnoreErrors;
using xwatch::MicrosecondsNow;

// Waits for the next damage report on the watched window, at most until `end`; false at the end.
bool AwaitDamage(Display* display, int damageEvent, long long end) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                // Reports for what comes after are wanted from now on.
                XDamageSubtract(display, reinterpret_cast<XDamageNotifyEvent*>(&event)->damage,
                                None, None);
                return true;
            }
        }
        const long long now = MicrosecondsNow();
        if (now >= end)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>((end - now) / 1000 + 1, 100)));
    }
}

struct Options {
    bool order = false;
    bool busy = false;
    const char* target = nullptr; // a window id or name=TITLE
    int x = 0;
    int y = 0;
    int last = 0;
    double timeout = 60.0;
};

bool ParseOptions(int argc, char** argv, Options* o) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "-order") == 0)
            o->order = true;
        else if (std::strcmp(argv[i], "-poll") == 0)
            o->busy = true;
        else
            return false;
    }
    if (argc - i < 4)
        return false;
    o->target = argv[i];
    o->x = std::atoi(argv[i + 1]);
    o->y = std::atoi(argv[i + 2]);
    o->last = std::atoi(argv[i + 3]);
    if (argc - i > 4)
        o->timeout = std::atof(argv[i + 4]);
    return true;
}

// What has been seen so far, fed one reading of the pixel at a time.
struct Seen {
    const Options& o;
    int shown = 0; // the latest frame seen
    int shownLevel = -1;
    long long shownAt = 0;

    // False once the watch is over: the last frame shown, or an ordered player at its end.
    bool Read(int level, long long at) {
        if (o.order) {
            if (level > 20 && level != shownLevel) {
                ++shown;
                shownLevel = level;
                shownAt = at;
                std::printf("%d %lld %d\n", shown, at, level);
            } else if (shown > 0 && at - shownAt > 1000000) {
                return false; // it has stayed: the player is at its end
            }
            return shown < o.last;
        }
        // Gray: a player that converts to video levels and back may be off by one, hence the
        // rounding to the nearest frame.
        const int frame = static_cast<int>(std::lround((level - 20) / 2.0));
        if (frame > shown && frame <= o.last && (shown > 0 || frame < o.last)) {
            shown = frame;
            std::printf("%d %lld %d\n", frame, at, level);
        }
        return shown < o.last;
    }
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) {
        std::fprintf(stderr,
                     "usage: %s [-order] [-poll] <window id | name=TITLE> <x> <y> <last frame> "
                     "[timeout s]\n",
                     argv[0]);
        return 2;
    }
    const bool byName = std::strncmp(o.target, "name=", 5) == 0;
    Window window = byName ? 0 : std::strtoul(o.target, nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const long long end = MicrosecondsNow() + static_cast<long long>(o.timeout * 1e6);
    while (window == 0 && MicrosecondsNow() < end) {
        window = FindByName(display, o.target + 5);
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!o.busy) {
        if (XDamageQueryExtension(display, &damageEvent, &damageError) == 0) {
            std::fprintf(stderr, "%s: the X server has no DAMAGE extension (use -poll)\n", argv[0]);
            return 1;
        }
        XDamageCreate(display, window, XDamageReportNonEmpty);
        XFlush(display);
    }
    Seen seen{o};
    bool first = true;
    bool going = true;
    while (going && MicrosecondsNow() < end) {
        // The first read sees what is on screen already; each later one follows a report. An
        // ordered player that shows nothing new for a second is at its end.
        const long long until =
            o.order && seen.shown > 0 ? std::min(end, seen.shownAt + 1000001) : end;
        if (!o.busy && !first && !AwaitDamage(display, damageEvent, until)) {
            going = !(o.order && seen.shown > 0);
            continue;
        }
        first = false;
        XImage* image = XGetImage(display, window, o.x, o.y, 1, 1, AllPlanes, ZPixmap);
        const long long at = MicrosecondsNow();
        if (image == nullptr) {
            continue;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Gray: the red channel is the level.
        going = seen.Read(static_cast<int>((pixel >> 16) & 0xFF), at);
    }
    std::fflush(stdout);
    XCloseDisplay(display);
    return seen.shown == o.last ? 0 : 1;
}
