// What the whole program costs, beside the toolkit's own floor: the editor (zq7-editor) and a
// minimal GTK 3 program that maps one window (zq7-minimal-window) are started in turn on one
// virtual display. The floor is started as the editor is: the same environment, the toolkit's
// settings made in the process before the display is opened (no OpenGL), a configuration folder of
// its own, the trace on, and each start only once the screen is quiet (the display server has done
// with the program before, whose tear-down would otherwise slow the next one's opening of the
// display by tens of milliseconds). Measured, each against the floor measured in the same run:
// start to first frame presented (the editor sets up MIDI before its window shows, its sound output
// after; both trace the end of their first frame, ZQ7_TRACE=1), and start to the settled frame, the
// last change on the screen before 500 ms without any, as the display's damage reports show it to
// an outside observer; resident memory and resident anonymous memory when idle with the empty
// document (pages never touched, like the document's empty banks, are in neither); processor time
// over 10 s of idle; and a click on a page tab until the new page is on the screen (the minimal
// program repaints itself in another colour on a click). Goals: first frame at most 1.2 x the
// floor's; resident memory at most 10 MB above the floor's, anonymous memory at most 5 MB above it;
// idle processor time under 0.5 % of one core; a page switch under 16 ms. And a click from the
// click to the last pixel it changes on the screen, as the damage reports show it: on a bank button
// of the Sample Librarian with the empty document and with four full banks (the click copies the
// bank for the preview), and on a page tab, each against the floor's click (its window repaints
// itself on a press) in the same rounds; goals: the median at most 1.3 x the floor's, and a bank
// click's 95th percentile under 16 ms; and, under the same goals, the bank click with four full
// banks while a recovery copy of them is being written; and the bank and tab clicks on a page zoomed
// to 150 %, against a floor's window of the zoomed page's size. And the first visit of the Program Memory
// and of the Global page, from the click on its tab to the last pixel it changes, against a later
// visit of the same page from the same page in the same run (that floor); the editor makes the
// pages it does not show after its first frame, so the first visit should find its page made and
// its pictures decoded as well; goal: at most 1.5 x the later visit. Without a display the
// benchmark runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "bench/BenchTiming.h"
#include "bench/FullBanks.h"
#include "bench/ScreenDamage.h"
#include "platform/core/HfcScale.h"
#include "tests/e2e/ProgramDriving.h"
#include "tests/support/TracedProgram.h"

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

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

// What every benchmark here compares with.
constexpr const char* kFloor = "floor: zq7-minimal-window, one GTK window started as the editor is";
// The screen has settled when nothing has changed on it for this long.
constexpr int kQuietMs = 500;

// One start of a program: the seconds to its first frame, as it traces it, and to its settled
// frame, as the display reports it.
struct tagStart {
    double first = 0, settled = 0;
};

bool StartUntilSettled(const std::string& path, CScreenDamage& damage, tagStart* start) {
    // Whatever the end of the program before redrew is over first.
    damage.WaitQuiet(200, 5000);
    CProgram program(path, FreshHome());
    tagContent content;
    if (!StartToFirstFrame(program, &start->first, &content)) return false;
    CScreenDamage::Clock::time_point last;
    if (!damage.WaitSettled(program.StartTime(), kQuietMs, 20000, &last)) return false;
    start->settled = std::chrono::duration<double>(last - program.StartTime()).count();
    return true;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    CScreenDamage damage;
    if (!damage.IsOpen()) {
        state.SkipWithError("no display with the DAMAGE extension");
        return;
    }
    std::vector<double> editor, minimal, editorSettled, minimalSettled;
    bool warmed = false;
    for (auto _ : state) {
        // Once each unmeasured, so that both find the libraries and files in the page cache.
        for (int pass = warmed ? 1 : 0; pass < 2; ++pass) {
            tagStart e, m;
            if (!StartUntilSettled(MinimalPath(), damage, &m))
                state.SkipWithError("the minimal program did not show or did not settle");
            if (!StartUntilSettled(EditorPath(), damage, &e))
                state.SkipWithError("the editor did not show or did not settle");
            if (pass == 1) {
                editor.push_back(e.first);
                minimal.push_back(m.first);
                editorSettled.push_back(e.settled);
                minimalSettled.push_back(m.settled);
            }
        }
        warmed = true;
    }
    ReportAgainstFloor(state, Median(editor), "minimal", Median(minimal), 1.2);
    const double settled = Median(editorSettled), floorSettled = Median(minimalSettled);
    state.counters["settled_ms"] = settled * 1e3;
    state.counters["minimal_settled_ms"] = floorSettled * 1e3;
    state.counters["settled_ratio_to_minimal"] = floorSettled > 0 ? settled / floorSettled : 0.0;
    state.SetLabel(kFloor);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

// One field of the memory figures, in MB, read from /proc.
double ResidentMb(pid_t pid, const char* file, const char* key) {
    return ProcKb(pid, file, key) / 1024.0;
}

void BM_IdleMemoryAndCpu(benchmark::State& state) {
    std::vector<double> rss, minimalRss, anon, minimalAnon, cpu, minimalCpu;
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
        // Start-up's own work (the first timers, the sound output, the audio thread's first
        // buffers) is over.
        SleepMs(2000);
        // Only pages in memory count: VmRSS, and of them the anonymous ones (smaps_rollup).
        rss.push_back(ResidentMb(editor.Pid(), "status", "VmRSS:"));
        minimalRss.push_back(ResidentMb(minimal.Pid(), "status", "VmRSS:"));
        anon.push_back(ResidentMb(editor.Pid(), "smaps_rollup", "Anonymous:"));
        minimalAnon.push_back(ResidentMb(minimal.Pid(), "smaps_rollup", "Anonymous:"));
        const double cpu0 = CpuNs(editor.Pid()), minimalCpu0 = CpuNs(minimal.Pid());
        const BenchClock::time_point start = BenchClock::now();
        SleepMs(10000);
        const double wall = SecondsSince(start) * 1e9;
        cpu.push_back((CpuNs(editor.Pid()) - cpu0) / wall * 100.0);
        minimalCpu.push_back((CpuNs(minimal.Pid()) - minimalCpu0) / wall * 100.0);
    }
    state.counters["rss_MB"] = Median(rss);
    state.counters["minimal_rss_MB"] = Median(minimalRss);
    state.counters["rss_over_minimal_MB"] = Median(rss) - Median(minimalRss);
    state.counters["goal_rss_over_minimal_MB"] = 10;
    state.counters["anon_MB"] = Median(anon);
    state.counters["minimal_anon_MB"] = Median(minimalAnon);
    state.counters["anon_over_minimal_MB"] = Median(anon) - Median(minimalAnon);
    state.counters["goal_anon_over_minimal_MB"] = 5;
    state.counters["idle_cpu_percent"] = Median(cpu);
    state.counters["minimal_idle_cpu_percent"] = Median(minimalCpu);
    state.counters["goal_idle_cpu_percent"] = 0.5;
    state.SetLabel(kFloor);
}
BENCHMARK(BM_IdleMemoryAndCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

// The tabs of the three pages, in the main window's content.
constexpr int kFirstTabX = 8 + 75, kSecondTabX = 167 + 75, kThirdTabX = 326 + 75, kTabY = 42 + 14;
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
    state.SetLabel(kFloor);
}
BENCHMARK(BM_PageSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Clicks at (x, y) once the screen is still and answers the seconds from the click to the last
// pixel drawn after it (one program is on the screen at a time), as the damage reports show it;
// negative when nothing was drawn or the screen did not go still. The screen goes still a fixed time after a
// program's last drawing, which may keep time with its timer: the click comes a varying while later, so that
// the clicks fall anywhere in the program's period.
double ClickUntilDrawn(CDisplay& display, CScreenDamage& damage, int x, int y) {
    static std::mt19937 phases(24);
    display.MoveTo(x, y);
    // Whatever the pointer's arrival draws is over before the click.
    if (!damage.WaitQuiet(300, 5000)) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(phases() % 40000));
    const BenchClock::time_point start = BenchClock::now();
    display.Click();
    CScreenDamage::Clock::time_point last;
    if (!damage.WaitSettled(start, 300, 3000, &last)) return -1;
    return std::chrono::duration<double>(last - start).count();
}

// The document of four full banks, saved once for every start of the editor that opens it.
class CFullBanksFile {
public:
    CFullBanksFile() : m_sPath(BuildDir() + "/program-cost/full-banks.q7a") {
        std::error_code ec;
        std::filesystem::create_directories(BuildDir() + "/program-cost", ec);
        CT2840AllData document;
        FillFullBanks(document);
        if (!SaveAllDataFile(document, m_sPath)) m_sPath.clear();
    }
    ~CFullBanksFile() {
        if (!m_sPath.empty()) std::remove(m_sPath.c_str());
    }
    CFullBanksFile(const CFullBanksFile&) = delete;
    CFullBanksFile& operator=(const CFullBanksFile&) = delete;
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

// Fourteen seconds of 16-bit stereo at 44.1 kHz, which the editor imports into bank A: every
// recovery copy then converts that bank to 48 kHz on the writer's thread, as a Save would, and so
// takes a while to write.
class CLongWaveFile {
public:
    CLongWaveFile() : m_sPath(BuildDir() + "/program-cost/long-44k.wav") {
        ::WriteWave(m_sPath, 2, 44100, 44100 * 14,
                    [](uint32_t i, int c) { return int16_t(((int(i) * (c ? 37 : 101)) % 60000) - 30000); });
    }
    ~CLongWaveFile() { std::remove(m_sPath.c_str()); }
    CLongWaveFile(const CLongWaveFile&) = delete;
    CLongWaveFile& operator=(const CLongWaveFile&) = delete;
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

// What is clicked: a bank button with the empty document or with four full banks, or a page tab.
// And a bank button with four full banks, bank A's imported at 44.1 kHz, while a recovery copy of
// them is being written (bank A converted on the writer's thread): each click comes once a change
// (the gate of the bank shown) has settled and the copy's write it brings has begun.
enum EClicked { kBankEmpty, kBankFull, kTab, kBankDuringCopy };

constexpr int kClickRounds = 5, kClicksPerRound = 6;

// A point inset well inside a button of the Sample Librarian, in the window's content.
tagContent LibrarianButton(const char* name, int inset) {
    tagContent point;
    for (int i = 0; i < kT2840SampleButtonCount; ++i) {
        if (std::strcmp(g_amSampleButtonInfo[i].m_szName, name) != 0) continue;
        point.x = g_amSampleButtons[i].iX + inset;
        point.y = kT2840ToolBarHeight + g_amSampleButtons[i].iY + inset;
    }
    return point;
}

tagContent BankButton(int bank) {
    static const char* const kBanks[] = {"BtnSampleBankA", "BtnSampleBankB", "BtnSampleBankC",
                                         "BtnSampleBankD"};
    return LibrarianButton(kBanks[bank], 20);
}

// The Sample Librarian's Gate box: each click on it turns the bank's gate on or off, a change
// that draws the box alone.
tagContent GateBox() {
    const tagT2840CheckBoxParam& box = g_amSampleCheckBoxes[1];
    tagContent point;
    point.x = box.iX + 6;
    point.y = kT2840ToolBarHeight + box.iY + 6;
    return point;
}

// A change (a click at (cx, cy)), then, once its recovery copy's write has begun (the editor traces
// it, after the change has settled for the delay the run gives it, by when what the change draws is
// on the screen), the click at (x, y) timed to its last pixel. during tells whether the write was
// still under way when the click came, as the editor's trace of it says (its moments on the
// monotonic clock, which the benchmark's clock is). Negative as ClickUntilDrawn.
double ClickDuringCopy(CDisplay& display, CScreenDamage& damage, CProgram& program, int cx, int cy, int x,
                       int y, bool* during) {
    display.MoveTo(cx, cy);
    if (!damage.WaitQuiet(300, 5000)) return -1;
    const BenchClock::time_point change = BenchClock::now();
    display.Click();
    display.MoveTo(x, y);
    if (!program.WaitLine("recovery copy: writing", nullptr, nullptr, 5000)) return -1;
    const BenchClock::time_point start = BenchClock::now();
    display.Click();
    CScreenDamage::Clock::time_point last;
    if (!damage.WaitSettled(start, 300, 3000, &last)) return -1;
    // The write the change started: the first to begin after it.
    const auto ms = [](BenchClock::time_point t) {
        return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
    };
    double from = 0, to = 0;
    while (from < ms(change)) {
        std::string line;
        if (!program.WaitLine("recovery copy: written in", &line, nullptr, 5000)) return -1;
        double took = 0;
        const size_t at = line.find("written in");
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "written in %lf ms, from %lf to %lf ms", &took, &from, &to) != 3)
            return -1;
    }
    *during = from <= ms(start) && ms(start) <= to;
    return std::chrono::duration<double>(last - start).count();
}

// The settings file of a start at zoom, in the configuration folder of home.
void WriteZoomSetting(const std::string& home, const tagHfcScale& zoom) {
    const std::string folder = home + "/config/zq7-editor";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream(folder + "/preferences.ini")
        << "[" << CT2840PreferencesData::kApplicationId << "]\nZoom=" << zoom.Percent() << "\n";
}

// The clicks of one start of the editor, each timed to its last pixel: the bank buttons in turn
// (each click chooses another bank), or the Sample Librarian's and the Program Memory's tabs in
// turn. Each start makes its first visits first, apart (firsts): of the Program Memory, whose
// making is another figure, and of each bank, which reads the bank's memory for the first time
// (an empty bank's never-touched pages); a start for every few clicks would otherwise weigh them
// far above their share of a working session.
bool EditorClicks(CDisplay& display, CScreenDamage& damage, EClicked clicked, const std::string& document,
                  std::vector<double>* times, std::vector<double>* firsts, int* during = nullptr,
                  const std::string& wave = std::string(), const tagHfcScale& zoom = {}) {
    damage.WaitQuiet(200, 5000);
    // A copy of the document once a change has settled for 80 ms, by when it is on the screen.
    std::vector<std::pair<std::string, std::string>> environment;
    if (clicked == kBankDuringCopy) environment.emplace_back("ZQ7_RECOVERY_DELAY_MS", "80");
    std::vector<std::string> files;
    for (const std::string& file : {document, wave})
        if (!file.empty()) files.push_back(file);
    const std::string home = FreshHome();
    if (!zoom.IsUnit()) WriteZoomSetting(home, zoom);
    CProgram program(EditorPath(), home, files, environment);
    tagContent content;
    double seconds = 0;
    if (!StartToFirstFrame(program, &seconds, &content)) return false;
    SleepMs(1000);
    const int tabY = content.y + zoom.Edge(kTabY);
    // The i-th click: the tabs in turn from the Program Memory's, or the banks in turn from B's.
    auto click = [&](int i) {
        if (clicked == kTab)
            return ClickUntilDrawn(display, damage, content.x + zoom.Edge(i % 2 ? kFirstTabX : kSecondTabX),
                                   tabY);
        tagContent bank = BankButton((i + 1) % 4);
        bank.x = zoom.Edge(bank.x);
        bank.y = zoom.Edge(bank.y);
        if (clicked == kBankDuringCopy && i >= 4) {
            const tagContent gate = GateBox();
            bool written = false;
            const double t = ClickDuringCopy(display, damage, program, content.x + gate.x, content.y + gate.y,
                                             content.x + bank.x, content.y + bank.y, &written);
            if (during && written) ++*during;
            // Only a click that came while a copy was being written counts here.
            return written || t < 0 ? t : -2.0;
        }
        return ClickUntilDrawn(display, damage, content.x + bank.x, content.y + bank.y);
    };
    const int visits = clicked == kTab ? 2 : 4;
    // Clicks that came once the copy's write had ended are made again, a few times at the most.
    int again = 0;
    for (int i = 0; i < visits + kClicksPerRound; ++i) {
        const double t = click(i);
        if (t == -2.0 && again++ < 4 * kClicksPerRound) {
            --i;
            continue;
        }
        if (t < 0) return false;
        (i < visits ? firsts : times)->push_back(t);
    }
    return true;
}

// Whether the display is there with its damage extension; else the benchmark is skipped.
bool ScreenWatched(benchmark::State& state, const CDisplay& display, const CScreenDamage& damage) {
    if (display.IsOpen() && damage.IsOpen()) return true;
    state.SkipWithError("no display, or no damage extension on it");
    return false;
}

// A click on the editor until its last pixel, against the minimal program's click until its
// repaint (the floor), in rounds that start each program afresh in turn, so that floor and figure
// share the load of the moment. Reported: the medians and the ratio, and the 95th percentiles.
void BM_ClickToScreen(benchmark::State& state, EClicked clicked, int zoomPercent = 100) {
    const tagHfcScale zoom{zoomPercent / 25};
    CDisplay display;
    CScreenDamage damage;
    if (!ScreenWatched(state, display, damage)) return;
    std::unique_ptr<CFullBanksFile> full;
    if (clicked == kBankFull || clicked == kBankDuringCopy) full = std::make_unique<CFullBanksFile>();
    std::unique_ptr<CLongWaveFile> wave;
    if (clicked == kBankDuringCopy) wave = std::make_unique<CLongWaveFile>();
    int during = 0;
    if (full && full->Path().empty()) {
        state.SkipWithError("the document of full banks could not be saved");
        return;
    }
    std::vector<double> editor, firsts, minimal;
    for (auto _ : state) {
        for (int round = 0; round < kClickRounds; ++round) {
            {
                // Each program starts on a quiet screen, the one before it gone.
                damage.WaitQuiet(200, 5000);
                // Beside a zoomed page, a window of the zoomed page's size.
                std::vector<std::pair<std::string, std::string>> size;
                if (!zoom.IsUnit())
                    size.emplace_back("ZQ7_MINIMAL_SIZE",
                                      std::to_string(zoom.Edge(700)) + "x" + std::to_string(zoom.Edge(526)));
                CProgram floor(MinimalPath(), FreshHome(), {}, size);
                tagContent plain;
                double seconds = 0;
                if (!StartToFirstFrame(floor, &seconds, &plain)) {
                    state.SkipWithError("no first frame from the minimal program");
                    return;
                }
                SleepMs(1000);
                for (int i = 0; i < kClicksPerRound; ++i) {
                    const double m = ClickUntilDrawn(display, damage, plain.x + plain.width / 2,
                                                     plain.y + plain.height / 2);
                    if (m >= 0) minimal.push_back(m);
                }
            }
            if (!EditorClicks(display, damage, clicked, full ? full->Path() : "", &editor, &firsts, &during,
                              wave ? wave->Path() : "", zoom)) {
                state.SkipWithError("a click on the editor drew nothing");
                return;
            }
        }
    }
    if (clicked == kBankDuringCopy) state.counters["clicks_during_a_copy"] = double(during);
    ReportAgainstFloor(state, Median(editor), "minimal", Median(minimal), 1.3);
    state.counters["p95_ms"] = Percentile(editor, 0.95) * 1e3;
    state.counters["minimal_p95_ms"] = Percentile(minimal, 0.95) * 1e3;
    state.counters["clicks"] = double(editor.size());
    state.counters["minimal_clicks"] = double(minimal.size());
    state.counters["first_visits_ms"] = Median(firsts) * 1e3;
    if (clicked != kTab) state.counters["goal_p95_ms"] = 16;
    state.SetLabel(kFloor);
}
BENCHMARK_CAPTURE(BM_ClickToScreen, BankEmptyDocument, kBankEmpty)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToScreen, BankFourFullBanks, kBankFull)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToScreen, Tab, kTab)->Iterations(1)->Unit(benchmark::kMillisecond);
// The same clicks on a page zoomed to 150 %, beside a window of the zoomed page's size.
BENCHMARK_CAPTURE(BM_ClickToScreen, BankEmptyDocumentAt150, kBankEmpty, 150)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToScreen, TabAt150, kTab, 150)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToScreen, BankFourFullBanksDuringACopy, kBankDuringCopy)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr int kLaterVisits = 5;

// A fresh editor each iteration, which shows the Sample Librarian: the page's tab once (the first
// visit: the page is made and its pictures decoded), then back and forth (the later visits, the
// same click on a page already made).
void BM_FirstVisit(benchmark::State& state, int page) {
    CDisplay display;
    CScreenDamage damage;
    if (!ScreenWatched(state, display, damage)) return;
    const int tabX[] = {kFirstTabX, kSecondTabX, kThirdTabX};
    std::vector<double> first, later;
    for (auto _ : state) {
        damage.WaitQuiet(200, 5000);
        CProgram program(EditorPath(), FreshHome());
        tagContent content;
        double seconds = 0;
        if (!StartToFirstFrame(program, &seconds, &content)) {
            state.SkipWithError("no first frame from the editor");
            break;
        }
        SleepMs(1000);
        auto visit = [&](int tab) {
            return ClickUntilDrawn(display, damage, content.x + tabX[tab], content.y + kTabY);
        };
        // The program's first press of a button loads the pressed cursor, which is no part of the
        // page's first visit: the tab of the page shown takes it, unmeasured.
        visit(0);
        const double once = visit(page);
        bool drawn = once >= 0;
        for (int i = 0; drawn && i < kLaterVisits; ++i) {
            const double back = visit(0), again = visit(page);
            drawn = back >= 0 && again >= 0;
            later.push_back(again);
        }
        if (!drawn) {
            state.SkipWithError("a click on a tab drew nothing");
            break;
        }
        first.push_back(once);
    }
    ReportAgainstFloor(state, Median(first), "later", Median(later), 1.5);
    state.SetLabel("floor: a later visit of the same page in the same run");
}
BENCHMARK_CAPTURE(BM_FirstVisit, ProgramMemory, 1)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstVisit, Global, 2)->Iterations(7)->Unit(benchmark::kMillisecond);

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
