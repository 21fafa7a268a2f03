#include "platform/kit/ZafDesktop.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The probe's connection to the X server, kept until Qt has made its own. An X server resets
// itself when its last client leaves, and drops connections while it does: had the probe hung up
// at once, Qt, connecting a moment later to a server with no other client (a fresh Xvfb), would
// wait for the reset or fail.
struct HeldConnection {
    xcb_connection_t* connection = nullptr;
    void Release() {
        if (connection != nullptr) {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }
    ~HeldConnection() { Release(); }
};
HeldConnection probe;

// Why the X server named by DISPLAY cannot be used, or "" when it can. Connecting is the only
// sure test: a server may be gone while its socket file stays, or refuse us for authorisation.
std::string XProblem() {
    const std::string display = Env("DISPLAY");
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    probe.Release();
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const int error = xcb_connection_has_error(connection);
    if (error == 0) {
        probe.connection = connection;
    } else {
        xcb_disconnect(connection);
    }
    switch (error) {
    case 0:
        return "";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "DISPLAY=" + display + " is not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "DISPLAY=" + display + " names a screen the X server does not have";
    default:
        return "no X server accepts a connection at DISPLAY=" + display;
    }
}

// The same for a Wayland compositor: its socket is WAYLAND_DISPLAY (wayland-0 by default) in
// XDG_RUNTIME_DIR, unless WAYLAND_DISPLAY is an absolute path; WAYLAND_SOCKET hands over a
// connection that is already open.
std::string WaylandProblem() {
    if (!Env("WAYLAND_SOCKET").empty()) {
        return "";
    }
    std::string name = Env("WAYLAND_DISPLAY");
    const bool named = !name.empty();
    if (!named) {
        name = "wayland-0";
    }
    std::string path = name;
    if (name[0] != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return named ? "XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY=" + name
                         : "WAYLAND_DISPLAY is not set";
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return "the Wayland socket path " + path + " is too long";
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return "no socket for Wayland";
    }
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    if (connected) {
        return "";
    }
    return named ? "no Wayland compositor at " + path : "WAYLAND_DISPLAY is not set";
}

void Complain(const char* program, const std::string& why) {
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", program, why.c_str());
    std::fflush(stderr);
}

std::string startProgram;
QtMessageHandler handlerBeforeStart = nullptr;

void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (handlerBeforeStart != nullptr) {
            handlerBeforeStart(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
        return;
    }
    // Qt's own report runs over several lines and ends in an abort; the platform's warnings
    // before it have said which plugin failed.
    const std::string platform = Env("QT_QPA_PLATFORM");
    Complain(startProgram.c_str(),
             platform.empty() ? "Qt could not start its platform plugin"
                              : "Qt could not start the platform QT_QPA_PLATFORM=" + platform);
    // Qt is half made: leave without running its destructors.
    std::_Exit(1);
}

} // namespace

int ZafAnswer(const char* program, FILE* out, const char* text, int status) {
    std::fputs(text, out);
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        std::fprintf(stderr, "%s: cannot write the answer\n", program);
        return 1;
    }
    return status;
}

int ZafAnswerUsageError(const char* program, const char* what) {
    const std::string text = std::string(program) + ": " + what + "\nTry '" + program +
                             " --help' for more information.\n";
    return ZafAnswer(program, stderr, text.c_str(), 2);
}

int ZafAnswerCommonOption(const char* program, const char* version, const char* usage,
                          const char* arg) {
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
        return ZafAnswer(program, stdout, usage, 0);
    }
    if (std::strcmp(arg, "--version") == 0) {
        const std::string line = std::string(program) + " " + version + "\n";
        return ZafAnswer(program, stdout, line.c_str(), 0);
    }
    return -1;
}

bool ZafDisplayReachable(const char* program) {
    // The platforms Qt is going to try, in the order of QT_QPA_PLATFORM ("wayland;xcb",
    // "xcb:option=value"); by default X, or Wayland in a Wayland session.
    std::vector<std::string> platforms;
    const std::string chosen = Env("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        platforms.push_back("xcb");
        if (!Env("WAYLAND_DISPLAY").empty() || !Env("WAYLAND_SOCKET").empty() ||
            Env("XDG_SESSION_TYPE") == "wayland") {
            platforms.push_back("wayland");
        }
    } else {
        size_t start = 0;
        while (start <= chosen.size()) {
            size_t end = chosen.find(';', start);
            if (end == std::string::npos) {
                end = chosen.size();
            }
            const std::string entry = chosen.substr(start, end - start);
            platforms.push_back(entry.substr(0, entry.find(':')));
            start = end + 1;
        }
    }
    std::string why;
    for (const std::string& platform : platforms) {
        std::string problem;
        if (platform == "xcb") {
            problem = XProblem();
        } else if (platform.rfind("wayland", 0) == 0) {
            problem = WaylandProblem();
        } else {
            // offscreen, minimal, vnc, eglfs, ...: nothing to probe here; Qt says if it fails.
            return true;
        }
        if (problem.empty()) {
            return true;
        }
        if (why.find(problem) == std::string::npos) {
            why += why.empty() ? problem : "; " + problem;
        }
    }
    Complain(program, why);
    return false;
}

ZafStartGuard::ZafStartGuard(const char* argv0) {
    startProgram = argv0 != nullptr && argv0[0] != '\0' ? argv0 : "program";
    const size_t slash = startProgram.rfind('/');
    if (slash != std::string::npos && slash + 1 < startProgram.size()) {
        startProgram.erase(0, slash + 1);
    }
    handlerBeforeStart = qInstallMessageHandler(StartMessage);
}

ZafStartGuard::~ZafStartGuard() {
    qInstallMessageHandler(handlerBeforeStart);
    handlerBeforeStart = nullptr;
    // Qt holds its own connection now (or never needed one).
    probe.Release();
}

int32_t ZafSetDesktopIdentity(const char* desktopId, const char* iconFolder) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId));
    QIcon icon;
    int32_t images = 0;
    // The names are told by their ending, not by a name filter: a filter is a pattern, and its
    // first use brings in the regular-expression engine, half a megabyte resident, for this alone.
    // Each is read as PNG, the built-in reader, without asking every image plugin whether it knows
    // the file better: that would load all of them (a quarter of a megabyte, and time at start-up).
    QDirIterator it(QString::fromUtf8(iconFolder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            continue;
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
            ++images;
        }
    }
    if (images > 0) {
        QGuiApplication::setWindowIcon(icon);
    }
    return images;
}
