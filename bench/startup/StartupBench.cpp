// Start-up time of the installed viewer against a bare Qt window, on a private Xvfb.
//
//   startup_bench --viewer=PATH --bare=PATH [--controls=PATH] [benchmark flags]
//
// A launch is timed from just before the program is spawned to the moment the X server first
// receives pixels for one of its top-level windows. That moment is reported by the X DAMAGE
// extension: the harness watches the root window for new top-level windows, puts a damage monitor
// on each as soon as it is created, and the first DamageNotify on one of them is the first paint.
// Qt creates its windows without a background, so mapping alone draws nothing and does not count;
// the map time is reported beside it. No polling is involved, so the figure carries no sampling
// delay. There is no window manager, as on a bare X server.
//
// Each iteration launches every program once, in an order that turns round, and waits for each to
// exit before the next launch; one untimed round warms the caches first. The counters give the
// medians and the ratio viewer / bare (the median of the rounds' ratios). The optional third
// program shows the viewer's controls in plain Qt, so that ratio_to_controls (viewer / controls)
// separates what the framework adds from what the controls themselves cost.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string gViewer;
std::string gBare;
std::string gControls;
bool gFailed = false;

void Fail(benchmark::State& state, const std::string& why) {
    gFailed = true;
    state.SkipWithError(why.c_str());
}

// The DAMAGE extension's requests, sent through libxcb's generic request call so that the harness
// needs only the core xcb headers.
xcb_extension_t gDamageExt = {"DAMAGE", 0};
constexpr uint8_t kDamageQueryVersion = 0;
constexpr uint8_t kDamageCreate = 1;
constexpr uint8_t kDamageNotify = 0; // event offset from the extension's first event
constexpr uint8_t kReportNonEmpty = 3;

struct DamageQueryVersionReq {
    uint8_t major;
    uint8_t minor;
    uint16_t length;
    uint32_t clientMajor;
    uint32_t clientMinor;
};

struct DamageCreateReq {
    uint8_t major;
    uint8_t minor;
    uint16_t length;
    uint32_t damage;
    uint32_t drawable;
    uint8_t level;
    uint8_t pad[3];
};

struct DamageNotifyEvent {
    uint8_t responseType;
    uint8_t level;
    uint16_t sequence;
    uint32_t drawable;
    uint32_t damage;
    uint32_t timestamp;
    int16_t areaX, areaY;
    uint16_t areaWidth, areaHeight;
    int16_t geometryX, geometryY;
    uint16_t geometryWidth, geometryHeight;
};
static_assert(sizeof(DamageNotifyEvent) == 32);

template <typename Req>
unsigned SendDamageRequest(xcb_connection_t* c, Req& req, uint8_t opcode, bool isVoid) {
    xcb_protocol_request_t proto = {1, &gDamageExt, opcode, isVoid ? uint8_t(1) : uint8_t(0)};
    // libxcb needs two spare entries before the request's own.
    iovec parts[3] = {};
    parts[2].iov_base = &req;
    parts[2].iov_len = sizeof req;
    return xcb_send_request(c, 0, parts + 2, &proto);
}

struct Launch {
    double paintMs = 0;
    double mapMs = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

class XvfbSession {
public:
    ~XvfbSession() {
        if (mConn)
            xcb_disconnect(mConn);
        if (mServer > 0) {
            kill(mServer, SIGTERM);
            waitpid(mServer, nullptr, 0);
        }
    }

    // Starts a server on a display number of its own choosing, so that runs beside other
    // X servers on the machine cannot collide.
    std::string Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return "pipe failed";
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&mServer, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            mServer = -1;
            return "cannot start Xvfb";
        }
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char ch;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.empty())
            return "Xvfb named no display";
        mDisplay = ":" + number;

        mConn = xcb_connect(mDisplay.c_str(), nullptr);
        if (xcb_connection_has_error(mConn))
            return "cannot connect to " + mDisplay;
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConn)).data->root;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(mConn, &gDamageExt);
        if (!ext || !ext->present)
            return "the X server has no DAMAGE extension";
        mDamageEvent = ext->first_event + kDamageNotify;
        DamageQueryVersionReq q = {0, 0, 0, 1, 1};
        unsigned seq = SendDamageRequest(mConn, q, kDamageQueryVersion, false);
        xcb_generic_error_t* err = nullptr;
        void* reply = xcb_wait_for_reply(mConn, seq, &err);
        std::free(reply);
        if (err) {
            std::free(err);
            return "DAMAGE version query failed";
        }
        uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(mConn, mRoot, XCB_CW_EVENT_MASK, &mask);
        Sync();
        return {};
    }

    // Runs `path` until its first paint, then ends it and waits for it to go.
    std::optional<Launch> Run(const std::string& path, std::string& error) {
        std::vector<std::string> env = ChildEnvironment();
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (auto& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

        std::set<uint32_t> windows;
        std::optional<Launch> result;
        Launch launch;
        bool mapped = false;
        pid_t child = -1;
        const Clock::time_point start = Clock::now();
        int rc = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            error = "cannot start " + path + ": " + std::strerror(rc);
            return std::nullopt;
        }
        auto sinceStart = [&] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };

        const int xfd = xcb_get_file_descriptor(mConn);
        while (!result) {
            xcb_generic_event_t* ev = xcb_poll_for_event(mConn);
            if (!ev) {
                if (xcb_connection_has_error(mConn)) {
                    error = "lost the X connection";
                    break;
                }
                if (sinceStart() > 20000) {
                    error = path + " painted no window within 20 s";
                    break;
                }
                if (waitpid(child, nullptr, WNOHANG) == child) {
                    error = path + " exited before it painted a window";
                    child = -1;
                    break;
                }
                pollfd p = {xfd, POLLIN, 0};
                poll(&p, 1, 100);
                continue;
            }
            if (Watch(ev, windows, mapped, launch, sinceStart()))
                result = launch;
            std::free(ev);
        }

        if (child > 0)
            End(child);
        // What the ended program left queued (its windows' destruction) belongs to no later launch.
        Sync();
        while (xcb_generic_event_t* ev = xcb_poll_for_event(mConn))
            std::free(ev);
        return result;
    }

private:
    // The harness's environment, with the display pointed at this server and no start-up token.
    std::vector<std::string> ChildEnvironment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
                s.rfind("DESKTOP_STARTUP_ID=", 0) == 0)
                continue;
            env.push_back(s);
        }
        env.push_back("DISPLAY=" + mDisplay);
        env.push_back("QT_QPA_PLATFORM=xcb");
        return env;
    }

    // One X event of the launch: new top-level windows get a damage monitor, the first map is
    // timed, and true means the first paint of one of them, which ends the launch.
    bool Watch(xcb_generic_event_t* ev, std::set<uint32_t>& windows, bool& mapped, Launch& launch,
               double nowMs) {
        const uint8_t type = ev->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* cn = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (cn->parent == mRoot) {
                windows.insert(cn->window);
                DamageCreateReq req = {0, 0, 0, xcb_generate_id(mConn), cn->window, kReportNonEmpty,
                                       {}};
                SendDamageRequest(mConn, req, kDamageCreate, true);
                xcb_flush(mConn);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* mn = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (!mapped && windows.count(mn->window)) {
                mapped = true;
                launch.mapMs = nowMs;
            }
        } else if (type == mDamageEvent) {
            auto* dn = reinterpret_cast<DamageNotifyEvent*>(ev);
            if (windows.count(dn->drawable)) {
                launch.paintMs = nowMs;
                launch.width = dn->geometryWidth;
                launch.height = dn->geometryHeight;
                return true;
            }
        }
        return false;
    }

    // Asks the program to go, and makes it go when it does not within two seconds.
    static void End(pid_t child) {
        kill(child, SIGTERM);
        for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) != child; ++i)
            usleep(10000);
        if (kill(child, 0) == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // A round trip: every event the server sent before it is then in the queue.
    void Sync() {
        std::free(xcb_get_input_focus_reply(mConn, xcb_get_input_focus(mConn), nullptr));
    }

    pid_t mServer = -1;
    std::string mDisplay;
    xcb_connection_t* mConn = nullptr;
    xcb_window_t mRoot = 0;
    uint8_t mDamageEvent = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Program {
    const char* name; // counter prefix
    std::string path;
    std::vector<double> paint, map;
    Launch last;
};

void BM_StartupToFirstPaint(benchmark::State& state) {
    if (gViewer.empty() || gBare.empty()) {
        Fail(state, "give --viewer=PATH and --bare=PATH");
        return;
    }
    std::vector<Program> programs = {{"viewer", gViewer, {}, {}, {}}, {"bare", gBare, {}, {}, {}}};
    if (!gControls.empty())
        programs.push_back({"controls", gControls, {}, {}, {}});
    XvfbSession x;
    if (std::string err = x.Start(); !err.empty()) {
        Fail(state, err);
        return;
    }
    std::string error;
    // Warm the page cache and the font caches for each before anything is timed.
    for (Program& p : programs) {
        if (!x.Run(p.path, error)) {
            Fail(state, error);
            return;
        }
    }
    // The order turns round from one iteration to the next, so that no program always follows the
    // same one.
    size_t first = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program& p = programs[(first + k) % programs.size()];
            std::optional<Launch> l = x.Run(p.path, error);
            if (!l) {
                Fail(state, error);
                return;
            }
            p.paint.push_back(l->paintMs);
            p.map.push_back(l->mapMs);
            p.last = *l;
        }
        first = (first + 1) % programs.size();
        state.SetIterationTime(programs[0].last.paintMs / 1000.0);
    }
    std::string label;
    for (const Program& p : programs) {
        state.counters[std::string(p.name) + "_ms"] = Median(p.paint);
        state.counters[std::string(p.name) + "_map_ms"] = Median(p.map);
        label += std::string(label.empty() ? "" : ", ") + p.name + " " +
                 std::to_string(p.last.width) + "x" + std::to_string(p.last.height);
    }
    // A ratio is taken within each round, whose launches follow one another closely, so that the
    // load of the machine, which drifts, weighs on both sides alike; its median is reported.
    auto roundRatio = [&](const Program& over) {
        std::vector<double> r;
        for (size_t i = 0; i < over.paint.size(); ++i)
            r.push_back(programs[0].paint[i] / over.paint[i]);
        return Median(r);
    };
    state.counters["ratio"] = roundRatio(programs[1]);
    if (programs.size() > 2)
        state.counters["ratio_to_controls"] = roundRatio(programs[2]);
    state.SetLabel(label);
}
BENCHMARK(BM_StartupToFirstPaint)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--viewer=", 0) == 0)
            gViewer = a.substr(9);
        else if (a.rfind("--bare=", 0) == 0)
            gBare = a.substr(7);
        else if (a.rfind("--controls=", 0) == 0)
            gControls = a.substr(11);
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
