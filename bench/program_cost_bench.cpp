// What the whole program costs, beside the toolkit's own floor: the editor (zq7-editor) and a
// minimal GTK 3 program that maps one window (zq7-minimal-window) are started in turn on one
// virtual display. Measured: start to first frame presented (the editor sets up MIDI and audio
// before its window shows; both trace the end of their first frame, ZQ7_TRACE=1); resident and
// private (anonymous) memory when idle with the empty document, and the document's own bytes
// apart; processor time over 10 s of idle; and a click on a page tab until the new page is on the
// screen (the minimal program repaints itself in another colour on a click). Goals: first frame at
// most 1.2 x the minimal program's; resident memory beyond the document at most 10 MB above the
// minimal program's; private memory beyond the document under 25 MB; idle processor time under
// 0.5 % of one core; a page switch under 16 ms. Without a display the benchmark runs itself again
// under xvfb-run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchTiming.h"
#include "tests/support/TracedProgram.h"

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

using CProgram = CTracedProgram;
using tagContent = CTracedProgram::tagContent;

std::string BuildDir() {
    return ZQ7_BUILD_DIR;
}
std::string EditorPath() {
    return ZQ7_EDITOR_PATH;
}
std::string MinimalPath() {
    return ZQ7_MINIMAL_WINDOW_PATH;
}

// A configuration folder of its own for each start, so that no stored setting carries over.
std::string FreshHome() {
    static int count = 0;
    const std::string home =
        std::string(BuildDir()).append("/program-cost/home").append(std::to_string(count++));
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return home;
}

// Starts a program and waits for its first frame: the seconds it took and where its content is.
bool StartToFirstFrame(CProgram& program, double* seconds, tagContent* content) {
    return program.WaitFirstFrame("", content, seconds);
}

// One field of a /proc file of key: value lines, in kB.
double ProcKb(pid_t pid, const char* file, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string name;
    double value = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (fields >> name >> value && name == key) return value;
    }
    return -1;
}

// Processor time of every thread of the process so far, in nanoseconds.
double CpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        if (in >> ns) total += ns;
    }
    closedir(dir);
    return total;
}

// The document's own bytes: the four banks' audio of the empty document.
double DocumentBytes() {
    CT2840AllData document;
    double bytes = 0;
    for (int bank = 0; bank < 4; ++bank) {
        CT2840SampleData* sample = document.GetSampleData(bank);
        if (!sample) continue;
        if (sample->GetAudioMemorySize() == 0) sample->Clear();
        bytes += sample->GetAudioMemorySize();
    }
    return bytes;
}

// The virtual display, for reading pixels back and clicking.
class CDisplay {
public:
    CDisplay() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~CDisplay() {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // A few small strips across the area, as one string of pixels.
    std::string Probe(int x, int y, int width, int height) {
        std::string pixels;
        for (int i = 0; i < 5; ++i) {
            const int py = y + height * (2 * i + 1) / 10;
            XImage* image = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), x + width / 8, py,
                                      width * 3 / 4, 2, AllPlanes, ZPixmap);
            if (!image) continue;
            for (int row = 0; row < image->height; ++row)
                for (int col = 0; col < image->width; col += 3) {
                    const unsigned long p = XGetPixel(image, col, row);
                    pixels.append(reinterpret_cast<const char*>(&p), 3);
                }
            XDestroyImage(image);
        }
        return pixels;
    }
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(m_pDisplay, -1, x, y, CurrentTime);
        XFlush(m_pDisplay);
    }
    void Click() {
        XTestFakeButtonEvent(m_pDisplay, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_pDisplay, 1, False, CurrentTime);
        XFlush(m_pDisplay);
    }

private:
    Display* m_pDisplay;
};

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Clicks at (x, y) and answers the seconds until the probed area shows something else; a negative
// answer when nothing changed within two seconds.
double ClickUntilChanged(CDisplay& display, int x, int y, const tagContent& area) {
    display.MoveTo(x, y);
    // Whatever the pointer's arrival redraws is over before the click.
    SleepMs(300);
    const std::string before = display.Probe(area.x, area.y, area.width, area.height);
    const BenchClock::time_point start = BenchClock::now();
    display.Click();
    while (SecondsSince(start) < 2.0) {
        if (display.Probe(area.x, area.y, area.width, area.height) != before) return SecondsSince(start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    std::vector<double> editor, minimal;
    bool warmed = false;
    for (auto _ : state) {
        // Once each unmeasured, so that both find the libraries and files in the page cache.
        for (int pass = warmed ? 1 : 0; pass < 2; ++pass) {
            double e = 0, m = 0;
            tagContent content;
            {
                CProgram program(MinimalPath(), FreshHome());
                if (!StartToFirstFrame(program, &m, &content))
                    state.SkipWithError("no first frame from the minimal program");
            }
            {
                CProgram program(EditorPath(), FreshHome());
                if (!StartToFirstFrame(program, &e, &content))
                    state.SkipWithError("no first frame from the editor");
            }
            if (pass == 1) {
                editor.push_back(e);
                minimal.push_back(m);
            }
        }
        warmed = true;
    }
    ReportAgainstFloor(state, Median(editor), "minimal", Median(minimal), 1.2);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_IdleMemoryAndCpu(benchmark::State& state) {
    const double document = DocumentBytes();
    for (auto _ : state) {
        CProgram editor(EditorPath(), FreshHome());
        CProgram minimal(MinimalPath(), FreshHome());
        double seconds = 0;
        tagContent content;
        if (!StartToFirstFrame(editor, &seconds, &content) ||
            !StartToFirstFrame(minimal, &seconds, &content)) {
            state.SkipWithError("no first frame");
            break;
        }
        // Start-up's own work (the first timers, the audio thread's first buffers) is over.
        SleepMs(2000);
        const double rss = ProcKb(editor.Pid(), "status", "VmRSS:") * 1024.0;
        const double anon = ProcKb(editor.Pid(), "smaps_rollup", "Anonymous:") * 1024.0;
        const double minimalRss = ProcKb(minimal.Pid(), "status", "VmRSS:") * 1024.0;
        const double minimalAnon = ProcKb(minimal.Pid(), "smaps_rollup", "Anonymous:") * 1024.0;
        const double cpu0 = CpuNs(editor.Pid()), minimalCpu0 = CpuNs(minimal.Pid());
        const BenchClock::time_point start = BenchClock::now();
        SleepMs(10000);
        const double wall = SecondsSince(start) * 1e9;
        const double cpu = (CpuNs(editor.Pid()) - cpu0) / wall * 100.0;
        const double minimalCpu = (CpuNs(minimal.Pid()) - minimalCpu0) / wall * 100.0;

        state.counters["document_MB"] = document / kMiB;
        state.counters["rss_MB"] = rss / kMiB;
        state.counters["minimal_rss_MB"] = minimalRss / kMiB;
        state.counters["rss_beyond_document_over_minimal_MB"] = (rss - document - minimalRss) / kMiB;
        state.counters["goal_rss_over_minimal_MB"] = 10;
        state.counters["anon_MB"] = anon / kMiB;
        state.counters["minimal_anon_MB"] = minimalAnon / kMiB;
        state.counters["anon_beyond_document_MB"] = (anon - document) / kMiB;
        state.counters["goal_anon_MB"] = 25;
        state.counters["idle_cpu_percent"] = cpu;
        state.counters["minimal_idle_cpu_percent"] = minimalCpu;
        state.counters["goal_cpu_percent"] = 0.5;
    }
}
BENCHMARK(BM_IdleMemoryAndCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tabs of the first two pages, in the main window's content.
constexpr int kFirstTabX = 8 + 75, kSecondTabX = 167 + 75, kTabY = 42 + 14;
// Below the tool bar, the page.
constexpr int kPageTop = 80;

void BM_PageSwitch(benchmark::State& state) {
    CDisplay display;
    if (!display.IsOpen()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<double> editor, minimal;
    // One program at a time: the windows would overlap on a display without a window manager.
    for (auto _ : state) {
        {
            CProgram program(EditorPath(), FreshHome());
            double seconds = 0;
            tagContent page;
            if (!StartToFirstFrame(program, &seconds, &page)) {
                state.SkipWithError("no first frame from the editor");
                break;
            }
            const int left = page.x, top = page.y;
            page.y += kPageTop;
            page.height -= kPageTop;
            SleepMs(1000);
            for (int i = 0; i < 20; ++i) {
                const double e =
                    ClickUntilChanged(display, left + (i % 2 ? kFirstTabX : kSecondTabX), top + kTabY, page);
                if (e < 0) {
                    state.SkipWithError("the editor's page did not change");
                    break;
                }
                editor.push_back(e);
            }
        }
        CProgram floor(MinimalPath(), FreshHome());
        double seconds = 0;
        tagContent plain;
        if (!StartToFirstFrame(floor, &seconds, &plain)) {
            state.SkipWithError("no first frame from the minimal program");
            break;
        }
        SleepMs(1000);
        for (int i = 0; i < 20; ++i) {
            const double m =
                ClickUntilChanged(display, plain.x + plain.width / 2, plain.y + plain.height / 2, plain);
            // A repaint the probe missed leaves the floor's figure to the clicks that were seen.
            if (m >= 0) minimal.push_back(m);
        }
    }
    ReportAgainstFloor(state, Median(editor), "minimal", Median(minimal));
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_PageSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both programs need a display: without one the benchmark runs itself under a virtual one.
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("ZQ7_BENCH_XVFB")) {
        setenv("ZQ7_BENCH_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        self[n] = '\0';
        args.push_back(self);
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "no display, and xvfb-run could not be started: %s\n", std::strerror(errno));
        return 1;
    }
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
