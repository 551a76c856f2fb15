// The program's start-up against bare Qt, each started as a process of its
// own from exec, as a user starts it, over the virtual cameras:
//   program   bin/Tarvo with its skins, fonts and the virtual producer
//   window    startup_bare window: a bare Qt main window shown maximised
//   list      startup_bare list: the same window with a plain tree of the
//             cameras of one bare SDK enumeration
// Each round starts the three in turn (STARTUP_BENCH_STARTS rounds, default
// 5, after one start of each left out to warm the caches) and takes:
//   mapped    exec to the main window mapped (the X server's map event)
//   shown     exec to the window painted and taking input: the answer to the
//             second of two _NET_WM_PING messages sent on the map, which the
//             program's event loop gives one pass after the exposure that
//             paints the window
//   listed    exec to the last GigE or USB camera of the configuration added
//             to the list: the program logs each row it adds ("CameraName:
//             <text> (<serial>)   To   CameraID:<id>"), the bare list prints
//             "listed <serial>"
//   rss       resident memory 3 s after the list is filled (the window shown)
//   libs      shared objects mapped into the process then
// and reports the medians of the rounds and the program's ratios to its
// bare baseline of the same run: shown against the bare window (goal at most
// 2.5), listed against the bare list (goal at most 3), rss against the bare
// window (goal at most 1.6); load1 is the machine's load at the start.
// Needs an X server without a window manager:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-test/bench/startup_bench

#include "TempDataRoot.h"
#include "VirtualProducer.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kOutputDir = TARVO_OUTPUT_DIR;
const std::string kBareProgram = STARTUP_BARE_PROGRAM;
const std::string kSourceDir = TARVO_SOURCE_DIR;
// The GigE and USB cameras of the default configuration: the first pass
// lists them.
const std::set<std::string> kCameras = { "VKGM0001", "VKGC0002", "VKUC0003", "VKTH0005", "VKGJ0006" };
constexpr int kTimeoutMs = 30000;
constexpr int kIdleMs = 3000;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Start {
    double mapped = -1;
    double shown = -1;
    double listed = -1;
    double rssMiB = -1;
    int libs = -1;
    bool ok() const { return mapped >= 0 && shown >= 0; }
};

class XServer {
public:
    XServer()
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        // Qt sends its ping answers to the root window for its structure
        // notifications.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        xcb_flush(m_c);
    }
    ~XServer() { xcb_disconnect(m_c); }

    bool connected() const { return m_root != XCB_NONE; }
    int fd() const { return xcb_get_file_descriptor(m_c); }
    xcb_generic_event_t* next() { return xcb_poll_for_event(m_c); }
    xcb_atom_t protocols() const { return m_protocols; }
    xcb_atom_t ping() const { return m_ping; }

    long pidOf(xcb_window_t w)
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (r && xcb_get_property_value_length(r) >= 4)
            pid = long(*static_cast<uint32_t*>(xcb_get_property_value(r)));
        free(r);
        return pid;
    }

    void sendPing(xcb_window_t w, uint32_t serial)
    {
        xcb_client_message_event_t e {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_protocols;
        e.data.data32[0] = m_ping;
        e.data.data32[1] = serial; // stands for the time stamp, echoed back
        e.data.data32[2] = w;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r
            = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_ping = XCB_NONE;
    xcb_atom_t m_pid = XCB_NONE;
};

double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

int mappedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const size_t so = path.find(".so");
        if (so != std::string::npos && (so + 3 == path.size() || path[so + 3] == '.'))
            objects.insert(path);
    }
    return int(objects.size());
}

// The serial numbers of the cameras the output names as added to the list.
void collectListed(const std::string& output, bool program, std::set<std::string>& listed)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (program) {
            const size_t to = line.find(")   To   CameraID:");
            const size_t name = line.find("CameraName:");
            const size_t open = to == std::string::npos ? to : line.rfind('(', to);
            if (name != std::string::npos && open != std::string::npos && open > name)
                listed.insert(line.substr(open + 1, to - open - 1));
        } else if (line.rfind("listed ", 0) == 0) {
            listed.insert(line.substr(7));
        }
    }
}

Start startOnce(XServer& x, const std::vector<std::string>& command, bool program, bool wantList)
{
    Start s;
    int out[2];
    if (pipe(out) != 0)
        return s;
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return s;
    }

    xcb_window_t window = XCB_NONE;
    bool answered = false;
    std::string output;
    std::set<std::string> listed;
    Clock::time_point idleFrom {};
    bool idling = false;
    while (msSince(t0) < kTimeoutMs) {
        const bool done = s.shown >= 0 && (!wantList || s.listed >= 0);
        if (done && !idling) {
            idling = true;
            idleFrom = Clock::now();
        }
        if (idling && msSince(idleFrom) >= kIdleMs)
            break;
        pollfd fds[2] = { { x.fd(), POLLIN, 0 }, { out[0], POLLIN, 0 } };
        poll(fds, 2, 20);
        if (fds[1].revents & POLLIN) {
            char buffer[65536];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                output.append(buffer, size_t(n));
                if (wantList && s.listed < 0) {
                    // Only whole lines count.
                    collectListed(output.substr(0, output.rfind('\n') + 1), program, listed);
                    if (std::includes(listed.begin(), listed.end(), kCameras.begin(), kCameras.end()))
                        s.listed = msSince(t0);
                }
            }
        }
        while (xcb_generic_event_t* e = x.next()) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect && x.pidOf(m->window) == pid) {
                    s.mapped = msSince(t0);
                    window = m->window;
                    x.sendPing(window, 1);
                }
            } else if (type == XCB_CLIENT_MESSAGE && window != XCB_NONE) {
                const auto* c = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (c->type == x.protocols() && c->data.data32[0] == x.ping()
                    && c->data.data32[2] == window) {
                    // The server may hand one answer over more than once.
                    if (c->data.data32[1] == 1 && !answered) {
                        answered = true;
                        x.sendPing(window, 2);
                    } else if (c->data.data32[1] == 2 && s.shown < 0) {
                        s.shown = msSince(t0);
                    }
                }
            }
            free(e);
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(
                stderr, "%s ended before it was measured:\n%s\n", command[0].c_str(), output.c_str());
            close(out[0]);
            return Start();
        }
    }
    if (idling) {
        s.rssMiB = residentMiB(pid);
        s.libs = mappedLibraries(pid);
    } else {
        std::fprintf(stderr, "%s timed out:\n%s\n", command[0].c_str(), output.c_str());
        s = Start();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double load1()
{
    std::ifstream in("/proc/loadavg");
    double l = -1;
    in >> l;
    return l;
}

void BM_StartUp(benchmark::State& state)
{
    XServer x;
    if (!x.connected()) {
        state.SkipWithError("no X server (run under xvfb-run)");
        return;
    }
    TempDataRoot root;
    placeVirtualProducer(root, QString::fromStdString(kOutputDir + "/vesksim"));
    setenv("VESK_SIM_CONFIG", (kSourceDir + "/platform/camerasdk/devices/default.ini").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The stand-in's ping answers for the virtual cameras and sends nothing.
    setenv("PATH", (kOutputDir + "/vesksim/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "")).c_str(),
        1);
    const std::vector<std::string> programCommand = { kOutputDir + "/Tarvo" };
    const std::vector<std::string> windowCommand = { kBareProgram, "window" };
    const std::vector<std::string> listCommand = { kBareProgram, "list" };
    const int rounds
        = std::max(1, std::atoi(getenv("STARTUP_BENCH_STARTS") ? getenv("STARTUP_BENCH_STARTS") : "5"));

    std::map<std::string, std::vector<double>> f;
    const double load = load1();
    for (auto _ : state) {
        startOnce(x, windowCommand, false, false);
        startOnce(x, listCommand, false, true);
        startOnce(x, programCommand, true, true);
        for (int r = 0; r < rounds; ++r) {
            const Start w = startOnce(x, windowCommand, false, false);
            const Start l = startOnce(x, listCommand, false, true);
            const Start p = startOnce(x, programCommand, true, true);
            if (!w.ok() || !l.ok() || l.listed < 0 || !p.ok() || p.listed < 0) {
                state.SkipWithError("a start was not measured (see the output above)");
                return;
            }
            std::fprintf(stderr,
                "round %d: program mapped %.0f shown %.0f listed %.0f ms, %.0f MiB, %d libs; "
                "window mapped %.0f shown %.0f ms, %.0f MiB, %d libs; list shown %.0f listed %.0f ms, "
                "%.0f MiB, %d libs\n",
                r + 1, p.mapped, p.shown, p.listed, p.rssMiB, p.libs, w.mapped, w.shown, w.rssMiB, w.libs,
                l.shown, l.listed, l.rssMiB, l.libs);
            f["program_mapped"].push_back(p.mapped);
            f["program_shown"].push_back(p.shown);
            f["program_listed"].push_back(p.listed);
            f["program_rss"].push_back(p.rssMiB);
            f["program_libs"].push_back(p.libs);
            f["window_mapped"].push_back(w.mapped);
            f["window_shown"].push_back(w.shown);
            f["window_rss"].push_back(w.rssMiB);
            f["window_libs"].push_back(w.libs);
            f["list_listed"].push_back(l.listed);
            f["list_rss"].push_back(l.rssMiB);
            f["list_libs"].push_back(l.libs);
            f["shown_ratio"].push_back(p.shown / w.shown);
            f["listed_ratio"].push_back(p.listed / l.listed);
            f["rss_ratio"].push_back(p.rssMiB / w.rssMiB);
        }
    }
    for (const auto& [name, values] : f)
        state.counters[name] = median(values);
    state.counters["load1"] = load;
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
