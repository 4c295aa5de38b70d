// The recovery copies of the real program, on a virtual display of its own, driven by real X input
// (xdotool) and ended as a session may end it: SIGKILL, or SIGTERM, SIGHUP or SIGINT and then
// SIGKILL. The delays are shortened for the run (ZQ7_RECOVERY_DELAY_MS): a copy 400 ms after the
// changes settle, at least every 800 ms while they go on.
//   zq7-recovery-check CASE EDITOR EDITOR_WITH_UNIT
// CASE:
//   kills      after each kind of change (an import, a Clear, a value, a receive on the simulated
//              unit, a name typed), once the copy is written: the copy as it is then, put back
//              after the program ended, is offered at the next start, and Recover then Save As
//              write exactly what a Save As at that moment wrote.
//   random     kills at random moments while changes go on, some while a copy is being written
//              (ZQ7_RECOVERY_KILLS of them, 5 unless set; 50 for the whole table): a copy left is
//              never damaged, the copies kept their schedule, and the copy left holds what the
//              editor had applied when it asked for it, all by the editor's own account of its
//              moments, which a loaded machine stretches but never breaks.
//   signals    SIGTERM, SIGHUP and SIGINT while Preferences is up and while the quit's save
//              question is up, then SIGKILL a second later: the copy holds the change.
//   ends       no copy after a Save, an undo to the state saved, New and Open after their question,
//              Don't Save at the quit; two editors keep two copies, both offered at the next start.
//   in-place   a save in place (a folder the user may not write) killed at random moments, the
//              writes slowed: the document is then wholly the old or the new content. As root.
//   display    the display server killed a second after an import, its copy not due for a minute:
//              the editor ends with status 1 as the toolkit ends it, and the copy it left is what
//              a Save As of the same import writes.
//   full-disk  a small file system as the state folder (mounted, so as root): the copy that can't
//              be written is told once on the standard error and once in an alert, and the work is
//              saved whole elsewhere. Not as root it is skipped (status 77), saying why.
// EDITOR_WITH_UNIT is the editor linked with a simulated unit on a virtual MIDI wire, which the
// receive needs: these machines have no MIDI sequencer.
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840RecoveryCopy.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "app/screens/T2840GlobalLayout.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "framework/core/EfException.h"
#include "platform/core/HfcByteOrder.h"
#include "platform/core/HfcFile.h"
#include "tests/e2e/ProgramDriving.h"
#include "tests/support/TracedProgram.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

constexpr int kTempo = 100;       // bank A's tempo in every document of the check
constexpr int kDelayMs = 400;     // the settling delay of the run
constexpr int kLongestMs = 800;   // and the longest, twice that
constexpr int kSubPageTop = 168;  // the Global page's sub-pages start below its strip
constexpr const char* kTitle = " - ZQ7\\+ Editor$";

int g_iFailures = 0;

void Fail(const std::string& what) {
    std::fprintf(stderr, "recovery check: %s\n", what.c_str());
    ++g_iFailures;
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- the documents ----

// A document of the editor's defaults with bank A a loop at the check's tempo (its field and the
// wheel over it change it by whole numbers); full, B, C and D hold full one-shots too, so that a
// copy of it takes a while to write.
bool WriteDocument(const std::string& path, bool full) {
    CT2840AllData document;
    for (int b = 0; b < (full ? 4 : 1); ++b) {
        CT2840SampleData* bank = document.GetSampleData(b);
        const int frames = full ? CT2840SampleData::kMaxFrames : 24000;
        for (int f = 0; f < frames; ++f) {
            bank->SetAudioData(f, 0, ((f * 37 + b * 1009) % 60000) - 30000);
            bank->SetAudioData(f, 1, 30000 - ((f * 101 + b * 7) % 60000));
        }
        bank->SetSampleType(b == 0 ? 1 : 0);
        bank->SetLoadedSampleFrameLength(frames);
    }
    CT2840SampleData* loop = document.GetSampleData(0);
    loop->SetOriginalTempo(kTempo);
    loop->SetBeat(0);
    return SaveDocument(document, path);
}

// A quarter of a second of 16-bit stereo at 44.1 kHz: the copy converts such a bank as a Save does.
void WriteWave(const std::string& path) {
    ::WriteWave(path, 2, 44100, 11025, [](uint32_t i, int c) {
        return int16_t(c == 0 ? std::lround(12000 * std::sin(i * 0.05))
                              : std::lround(-9000 * std::sin(i * 0.03)));
    });
}

// The document in a file, whole, or null when it does not read as one.
std::unique_ptr<CT2840AllData> Load(const std::string& path) {
    auto document = std::make_unique<CT2840AllData>();
    document->SetLoadProgressShown(false);
    CHfcFile file;
    if (!file.MacOpen(path.c_str(), 1)) return nullptr;
    try {
        if (!document->LoadFromFile(&file)) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return document;
}

int TempoOf(const std::string& path) {
    const std::unique_ptr<CT2840AllData> document = Load(path);
    return document ? int(std::lround(document->GetSampleData(0)->GetOriginalTempo())) : -1;
}

// ---- where the controls are ----

std::string g_sResources;

// A picture's size from its PNG header, a frame of frames stacked ones.
bool FrameSize(const char* name, int frames, int* width, int* height) {
    const Bytes png = ReadBytes(g_sResources + "/" + name + ".png");
    if (png.size() < 24 || frames < 1) return false;
    *width = int(HfcGetBE32(png.data() + 16));
    *height = int(HfcGetBE32(png.data() + 20)) / frames;
    return true;
}

enum class EPlace { kToolBar, kLibrarian, kGlobalStrip, kSettings };

// The point in the middle of a control, in the window's content.
bool ControlAt(const char* name, EPlace place, int* x, int* y) {
    std::vector<tagT2840LaidControl> laid;
    int top = kT2840ToolBarHeight;
    switch (place) {
        case EPlace::kToolBar:
            laid = T2840LayToolBar(FrameSize);
            top = 0;
            break;
        case EPlace::kLibrarian:
            laid = T2840LaySampleLibrarian(FrameSize);
            break;
        case EPlace::kGlobalStrip:
            laid = T2840LayGlobalStrip(FrameSize);
            break;
        case EPlace::kSettings:
            laid = T2840LaySettings(FrameSize);
            top = kSubPageTop;
            break;
    }
    for (const tagT2840LaidControl& control : laid) {
        if (std::strcmp(control.pszName, name) != 0) continue;
        *x = (control.mRect.left + control.mRect.right) / 2;
        *y = top + (control.mRect.top + control.mRect.bottom) / 2;
        return true;
    }
    return false;
}

// ---- a running editor ----

class CEditor {
public:
    CEditor(const std::string& program, const std::string& home, const std::vector<std::string>& arguments,
            int delayMs = kDelayMs, std::vector<std::pair<std::string, std::string>> environment = {})
        : m_cProgram(program, home, arguments, WithDelay(std::move(environment), delayMs)) {}

    CTracedProgram& Program() { return m_cProgram; }
    pid_t Pid() const { return m_cProgram.Pid(); }

    // Its window on the screen, titled as the pattern says.
    bool Shown(const std::string& title) {
        if (!m_cProgram.WaitFirstFrame("ZQ7+ Editor", &m_tContent)) return false;
        return WaitTitle(title);
    }
    bool WaitTitle(const std::string& title, int timeoutMs = 20000) {
        return WaitFor(
            [&] {
                const std::vector<std::string> found = Windows(title + kTitle);
                if (found.size() == 1) m_sMain = found[0];
                return found.size() == 1;
            },
            timeoutMs, 20);
    }
    std::vector<std::string> Windows(const std::string& pattern) const {
        return Xdotool("search --all --onlyvisible --pid " + std::to_string(Pid()) + " --name '" + pattern +
                       "'");
    }
    // The editor's window on the screen besides the main window (a dialog), once there is one.
    std::string Dialog(int timeoutMs = 20000) {
        std::string dialog;
        WaitFor(
            [&] {
                for (const std::string& w : Windows(".*"))
                    if (w != m_sMain) dialog = w;
                return !dialog.empty();
            },
            timeoutMs);
        return dialog;
    }
    bool DialogGone(int timeoutMs = 20000) {
        return WaitFor([&] { return Windows(".*").size() == 1; }, timeoutMs);
    }
    bool WaitLine(const char* text, int timeoutMs = 20000) {
        return m_cProgram.WaitLine(text, nullptr, nullptr, timeoutMs);
    }

    void Keys(const std::string& keys) {
        Xdotool("windowfocus --sync " + m_sMain + " key --delay 40 " + keys);
    }
    void KeysTo(const std::string& window, const std::string& keys) {
        Xdotool("windowfocus --sync " + window + " key --delay 40 " + keys);
    }
    void TypeTo(const std::string& window, const std::string& text) {
        Xdotool("windowfocus --sync " + window + " type --delay 20 '" + text + "'");
    }
    bool Click(const char* name, EPlace place, int button = 1) {
        int x = 0, y = 0;
        if (!ControlAt(name, place, &x, &y)) {
            Fail(std::string("no control ") + name);
            return false;
        }
        // Above any other editor's window at the same place.
        Xdotool("windowraise " + m_sMain + " mousemove " + std::to_string(m_tContent.x + x) + " " +
                std::to_string(m_tContent.y + y) + " click " + std::to_string(button));
        return true;
    }
    // One of the three buttons of an alert, from the left: the other, the cancel, the default.
    void ClickButton(const std::string& dialog, int index) {
        const std::vector<std::string> geometry = Xdotool("getwindowgeometry --shell " + dialog);
        int x = 0, y = 0, width = 0, height = 0;
        for (const std::string& line : geometry) {
            std::sscanf(line.c_str(), "X=%d", &x);
            std::sscanf(line.c_str(), "Y=%d", &y);
            std::sscanf(line.c_str(), "WIDTH=%d", &width);
            std::sscanf(line.c_str(), "HEIGHT=%d", &height);
        }
        Xdotool("mousemove " + std::to_string(x + width * (2 * index + 1) / 6) + " " +
                std::to_string(y + height - 12) + " click 1");
    }
    // A path typed into the chooser of that title: a name for a save, the location for an open.
    bool Choose(const char* title, const std::string& path, bool open) {
        std::string chooser;
        if (!WaitFor(
                [&] {
                    const std::vector<std::string> found = Windows(title);
                    if (!found.empty()) chooser = found[0];
                    return !found.empty();
                },
                20000))
            return false;
        SleepMs(300);
        KeysTo(chooser, open ? "ctrl+l" : "ctrl+a");
        SleepMs(200);
        TypeTo(chooser, path);
        SleepMs(400);
        KeysTo(chooser, "Return");
        return true;
    }
    bool SaveAs(const std::string& path) {
        Keys("ctrl+shift+s");
        return Choose("Save ZQ7\\+ All Data File", path, false) &&
               WaitTitle(fs::path(path).filename().string());
    }
    // The wheel over bank A's tempo: one whole number up, a change.
    void TempoUp() { Click("SampleTempo", EPlace::kLibrarian, 4); }
    void Kill(int signal = SIGKILL) { kill(Pid(), signal); }
    int WaitExit(int timeoutMs = 20000) { return m_cProgram.WaitExit(timeoutMs); }

private:
    static std::vector<std::pair<std::string, std::string>> WithDelay(
        std::vector<std::pair<std::string, std::string>> environment, int delayMs) {
        environment.emplace_back("ZQ7_RECOVERY_DELAY_MS", std::to_string(delayMs));
        return environment;
    }

    CTracedProgram m_cProgram;
    CTracedProgram::tagContent m_tContent;
    std::string m_sMain;
};

// ---- the copies ----

struct tagWorld {
    std::string work, editor, withUnit;
};

std::string FolderOf(const std::string& home) {
    return home + "/state/zq7-editor/recovery";
}

std::map<std::string, Bytes> Snapshot(const std::string& folder) {
    std::map<std::string, Bytes> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
}

std::string CopyIn(const std::map<std::string, Bytes>& files) {
    for (const auto& [name, bytes] : files)
        if (name[0] != '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".q7a") == 0) return name;
    return "";
}

// ---- the cases ----

// After each kind of change, once its copy is written: what the folder holds then is kept; a Save
// As at that moment writes the reference (and, a clean end, removes the copy); the program is
// killed; what the folder held is put back, as a kill before the Save As would have left it; the
// next start offers it, and Recover then Save As write the reference's bytes.
void Kills(const tagWorld& world) {
    const std::string wave = world.work + "/import.wav";
    WriteWave(wave);
    const struct Kind {
        const char* what;
        bool unit;
        std::function<bool(CEditor&)> change;
    } kinds[] = {
        {"an import", false,
         [&](CEditor& e) {
             return e.Click("BtnWaveImport", EPlace::kLibrarian) && e.Choose("Import", wave, true);
         }},
        {"a Clear", false,
         [](CEditor& e) {
             e.Keys("Delete");
             return true;
         }},
        {"a value", false,
         [](CEditor& e) {
             e.TempoUp();
             return true;
         }},
        {"a receive on the simulated unit", true,
         [](CEditor& e) { return e.Click("BtnWaveReceive", EPlace::kLibrarian); }},
        {"a name typed", false,
         [](CEditor& e) {
             if (!e.Click("PageGlobal", EPlace::kToolBar)) return false;
             SleepMs(300);
             if (!e.Click("PageGlblGlobal", EPlace::kGlobalStrip)) return false;
             SleepMs(300);
             if (!e.Click("P.ScrText", EPlace::kSettings)) return false;
             SleepMs(300);
             e.Keys("ctrl+a BackSpace R E C O V E R E D Return");
             return true;
         }},
    };
    for (const Kind& kind : kinds) {
        const std::string home = world.work + "/kills-" + std::to_string(&kind - kinds);
        const std::string base = home + "/base.q7a", before = home + "/before.q7a",
                          after = home + "/after.q7a";
        fs::create_directories(home);
        if (!WriteDocument(base, false)) return Fail("the document could not be written");
        const std::string program = kind.unit ? world.withUnit : world.editor;
        std::map<std::string, Bytes> held;
        {
            CEditor editor(program, home, {base});
            if (!editor.Shown("base\\.q7a")) return Fail(std::string(kind.what) + ": no window");
            SleepMs(500);
            if (!kind.change(editor) || !editor.WaitTitle("base\\.q7a \\*"))
                return Fail(std::string(kind.what) + ": the change was not made");
            if (!editor.WaitLine("recovery copy: written"))
                return Fail(std::string(kind.what) + ": no copy written");
            SleepMs(kLongestMs);  // nothing more to write
            held = Snapshot(FolderOf(home));
            if (CopyIn(held).empty()) return Fail(std::string(kind.what) + ": no copy in the folder");
            if (!editor.SaveAs(before)) return Fail(std::string(kind.what) + ": the Save As did not happen");
            if (!editor.WaitLine("recovery copy: removed") || !Snapshot(FolderOf(home)).empty())
                Fail(std::string(kind.what) + ": a copy left after a Save As");
            editor.Kill();
            editor.WaitExit();
        }
        for (const auto& [name, bytes] : held)
            std::ofstream(FolderOf(home) + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        const Bytes reference = ReadBytes(before);
        if (held[CopyIn(held)] != reference)
            Fail(std::string(kind.what) + ": the copy is not what the Save As wrote");
        CEditor next(program, home, {});
        if (!next.Shown("Untitled")) return Fail(std::string(kind.what) + ": no window at the next start");
        if (!next.WaitLine("alert shown: The editor ended without saving “base.q7a”"))
            return Fail(std::string(kind.what) + ": the copy was not offered");
        next.KeysTo(next.Dialog(), "Return");  // Recover
        if (!next.WaitTitle("base\\.q7a \\*")) return Fail(std::string(kind.what) + ": not recovered");
        if (!next.SaveAs(after))
            return Fail(std::string(kind.what) + ": the recovered Save As did not happen");
        if (ReadBytes(after) != reference)
            Fail(std::string(kind.what) +
                 ": the recovered document's Save As differs from the one before the kill");
        next.Keys("ctrl+q");
        if (next.WaitExit() != 0) Fail(std::string(kind.what) + ": no quit");
        if (!Snapshot(FolderOf(home)).empty()) Fail(std::string(kind.what) + ": a copy left after the quit");
        std::printf("recovery check: %s: recovered as saved\n", kind.what);
    }
}

// What the editor told of its copies' schedule on the monotonic clock: when it applied each
// change, when it asked for each copy, and which of those the writer took, whether each was
// written and whether the last one was still being written at the kill.
struct tagSchedule {
    std::vector<double> changes;
    std::vector<double> asks;
    struct tagWrite {
        double asked = 0;
        bool written = false;
    };
    std::vector<tagWrite> writes;
    bool unfinished = false;
};

tagSchedule ScheduleOf(const std::vector<std::string>& lines) {
    tagSchedule schedule;
    double at = 0;
    const auto scan = [&](const std::string& line, const char* format) {
        const size_t from = line.find(std::string(format).substr(0, std::strlen(format) - 6));
        return from != std::string::npos && std::sscanf(line.c_str() + from, format, &at) == 1;
    };
    for (const std::string& line : lines) {
        if (scan(line, "recovery copy: a change at %lf ms")) {
            schedule.changes.push_back(at);
        } else if (scan(line, "recovery copy: asked for at %lf ms")) {
            schedule.asks.push_back(at);
        } else if (line.find("recovery copy: writing ") != std::string::npos &&
                   scan(line, ", asked at %lf ms")) {
            schedule.writes.push_back({at, false});
            schedule.unfinished = true;
        } else if (line.find("recovery copy: written in ") != std::string::npos && !schedule.writes.empty()) {
            schedule.writes.back().written = true;
            schedule.unfinished = false;
        }
    }
    return schedule;
}

// Whether the copies kept their schedule by the editor's own account, which a slow machine
// stretches but never breaks. A copy falls due when the changes since the last one settle, or
// when the first of them has waited the longest delay. None is asked for before it is due, and
// none later than the editor's own progress allows: the copies are polled beside the input
// events, so a copy that fell due is asked for before the editor applies its third change after a
// poll's period past the due moment. "" when kept, else what broke.
std::string BrokenSchedule(const tagSchedule& schedule, int settleMs, int longestMs, int pollMs) {
    const std::vector<double>& changes = schedule.changes;
    const double kRounding = 2;  // the editor's own clock counts whole milliseconds
    size_t next = 0;             // the first change in no copy asked for yet
    for (size_t a = 0; a <= schedule.asks.size(); ++a) {
        const bool asked = a < schedule.asks.size();
        const double at = asked ? schedule.asks[a] : HUGE_VAL;
        size_t end = next;
        while (end < changes.size() && changes[end] < at) ++end;
        if (end == next) {
            if (asked) return "a copy was asked for with no change since the last";
            break;
        }
        if (asked && at < std::min(changes[end - 1] + settleMs, changes[next] + longestMs) - kRounding)
            return "a copy was asked for before it was due";
        double due = changes[next] + longestMs;
        for (size_t c = next; c < end; ++c)
            if (c + 1 == changes.size() || changes[c + 1] > changes[c] + settleMs) {
                due = std::min(due, changes[c] + settleMs);
                break;
            }
        const long late = std::count_if(changes.begin() + long(next), changes.begin() + long(end),
                                        [&](double change) { return change > due + pollMs + kRounding; });
        if (late >= 3)
            return "a copy due " + std::to_string(int(due - changes[next])) +
                   " ms after its first change was " +
                   (asked ? "asked for " + std::to_string(int(at - due)) + " ms late" : "never asked for") +
                   ", " + std::to_string(late) + " changes applied meanwhile";
        next = end;
    }
    return "";
}

// Kills at random moments while the tempo goes up by the wheel at random intervals; every third
// comes just as a copy's write begins (a document of four full banks takes a while). After each,
// by the editor's own account of its changes and copies: the copies kept their schedule, and the
// copy left reads whole and holds exactly the changes applied when it was asked for (the last one
// written, or the one being written at the kill).
void Random(const tagWorld& world) {
    const char* asked = std::getenv("ZQ7_RECOVERY_KILLS");
    const int kills = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 5;
    const std::string home = world.work + "/random", base = home + "/full.q7a";
    fs::create_directories(home);
    if (!WriteDocument(base, true)) return Fail("the document could not be written");
    std::mt19937 random(36);
    int midWrite = 0, written = 0, worst = 0;
    // The editor's poll of its copies with the check's delays.
    const int pollMs = std::clamp(kDelayMs / 20, 5, 250);
    for (int round = 0; round < kills; ++round) {
        const std::string what = "round " + std::to_string(round);
        fs::remove_all(FolderOf(home));
        CEditor editor(world.editor, home, {base});
        if (!editor.Shown("full\\.q7a")) return Fail("no window");
        SleepMs(300);
        const bool duringWrite = round % 3 == 2;
        const int lastsMs = std::uniform_int_distribution<int>(300, 3000)(random);
        const Clock::time_point start = Clock::now();
        std::thread killer;
        std::atomic<bool> killed{false};
        if (duringWrite) {
            killer = std::thread([&] {
                // The second write, so that a copy was there before it.
                editor.WaitLine("recovery copy: writing", 60000);
                editor.WaitLine("recovery copy: writing", 60000);
                editor.Kill();
                killed = true;
            });
        }
        while (!killed && Clock::now() - start < std::chrono::milliseconds(duringWrite ? 60000 : lastsMs)) {
            editor.TempoUp();
            SleepMs(std::uniform_int_distribution<int>(10, 150)(random));
        }
        if (killer.joinable()) killer.join();
        if (!killed) editor.Kill();
        editor.WaitExit();
        editor.WaitLine("the rest of what it said", 2000);  // read to the end
        midWrite += duringWrite;
        const tagSchedule schedule = ScheduleOf(editor.Program().Seen());
        if (const std::string broken = BrokenSchedule(schedule, kDelayMs, kLongestMs, pollMs);
            !broken.empty())
            Fail(what + ": " + broken);
        const std::map<std::string, Bytes> files = Snapshot(FolderOf(home));
        const std::string copy = CopyIn(files);
        // What the copy may hold: the changes of the last copy written, or of the one being written.
        std::vector<int> expected;
        const auto heldAt = [&](double at) {
            return int(std::count_if(schedule.changes.begin(), schedule.changes.end(),
                                     [at](double change) { return change < at; }));
        };
        for (auto write = schedule.writes.rbegin(); write != schedule.writes.rend(); ++write)
            if (write->written) {
                expected.push_back(heldAt(write->asked));
                break;
            }
        if (schedule.unfinished) expected.push_back(heldAt(schedule.writes.back().asked));
        if (copy.empty()) {
            if (!expected.empty() && !(expected.size() == 1 && schedule.unfinished))
                Fail(what + ": no copy left, though one was written");
        } else {
            const int tempo = TempoOf(FolderOf(home) + "/" + copy);
            if (tempo < 0) {
                Fail(what + ": the copy left does not read whole");
                continue;
            }
            ++written;
            const int held = tempo - kTempo;
            if (std::find(expected.begin(), expected.end(), held) == expected.end())
                Fail(what + ": the copy holds " + std::to_string(held) + " of " +
                     std::to_string(schedule.changes.size()) +
                     " changes, not those applied when it was asked for (" +
                     (expected.empty() ? std::string("none written") : std::to_string(expected[0])) + ")");
            std::vector<CT2840RecoveryCopy::tagLeftCopy> left =
                CT2840RecoveryCopy::FindLeftCopies(FolderOf(home));
            if (left.size() != 1) Fail(what + ": the copy would not be offered");
            // A figure only: how long before the editor's last change the oldest one lost came.
            if (held < int(schedule.changes.size()))
                worst = std::max(worst, int(schedule.changes.back() - schedule.changes[size_t(held)]));
        }
    }
    std::printf(
        "recovery check: %d kills (%d as a write began), %d left a copy; the oldest change lost came %d ms "
        "before the editor's last\n",
        kills, midWrite, written, worst);
}

// SIGTERM, SIGHUP and SIGINT while Preferences is up, and while the quit's save question is up,
// then SIGKILL a second later: the copy holds the change, though its delays (a minute) had not come.
void Signals(const tagWorld& world) {
    const struct Up {
        const char* what;
        std::function<bool(CEditor&)> show;
    } ups[] = {
        {"Preferences",
         [](CEditor& e) {
             e.Keys("alt+e");
             SleepMs(300);
             e.Keys("e");
             return !e.Dialog().empty();
         }},
        {"the quit's question",
         [](CEditor& e) {
             e.Keys("ctrl+q");
             return e.WaitLine("alert shown: Your changes will be lost");
         }},
    };
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    int run = 0;
    for (const Up& up : ups) {
        for (const auto& [signal, name] : signals) {
            const std::string what = std::string(name) + " while " + up.what + " is up";
            const std::string home = world.work + "/signals-" + std::to_string(run++),
                              base = home + "/base.q7a";
            fs::create_directories(home);
            if (!WriteDocument(base, false)) return Fail("the document could not be written");
            CEditor editor(world.editor, home, {base}, 60000);
            if (!editor.Shown("base\\.q7a")) return Fail(what + ": no window");
            SleepMs(300);
            editor.TempoUp();
            if (!editor.WaitTitle("base\\.q7a \\*")) return Fail(what + ": no change");
            if (!up.show(editor)) return Fail(what + ": not shown");
            SleepMs(300);
            editor.Kill(signal);
            if (!editor.WaitLine("recovery copy: written", 5000)) Fail(what + ": no copy written");
            SleepMs(1000);
            editor.Kill();
            editor.WaitExit();
            const std::string copy = CopyIn(Snapshot(FolderOf(home)));
            if (copy.empty() || TempoOf(FolderOf(home) + "/" + copy) != kTempo + 1)
                Fail(what + ": the copy does not hold the change");
            else
                std::printf("recovery check: %s: the copy holds the change\n", what.c_str());
        }
    }
}

// No copy after each clean end; two editors keep two copies, both offered at the next start.
void Ends(const tagWorld& world) {
    const std::string home = world.work + "/ends", song = home + "/song.q7a", other = home + "/other.q7a";
    fs::create_directories(home);
    if (!WriteDocument(song, false) || !WriteDocument(other, false))
        return Fail("the documents could not be written");
    const auto empty = [&] { return Snapshot(FolderOf(home)).empty(); };
    {
        CEditor editor(world.editor, home, {song});
        if (!editor.Shown("song\\.q7a")) return Fail("no window");
        SleepMs(300);
        const struct End {
            const char* what;
            const char* title;  // once done
            std::function<bool(CEditor&)> end;
        } ends[] = {
            {"a Save", "song\\.q7a",
             [](CEditor& e) {
                 e.Keys("ctrl+s");
                 return true;
             }},
            {"an undo to the state saved", "song\\.q7a",
             [](CEditor& e) {
                 e.Keys("ctrl+z");
                 return true;
             }},
            {"New after its question", "Untitled",
             [](CEditor& e) {
                 e.Keys("ctrl+n");
                 if (!e.WaitLine("alert shown: Your changes will be lost")) return false;
                 e.ClickButton(e.Dialog(), 0);  // Don't Save
                 return true;
             }},
            {"Open after its question", "song\\.q7a",
             [&song](CEditor& e) {
                 e.Keys("ctrl+o");
                 if (!e.WaitLine("alert shown: Your changes will be lost")) return false;
                 e.ClickButton(e.Dialog(), 0);
                 return e.Choose("Open ZQ7\\+ All Data File", song, true);
             }},
        };
        for (const End& end : ends) {
            // Apart from the change before, so that no run of the wheel joins them.
            SleepMs(1200);
            editor.TempoUp();
            if (!editor.WaitLine("recovery copy: written")) return Fail(std::string(end.what) + ": no copy");
            if (!end.end(editor) || !editor.WaitTitle(end.title))
                return Fail(std::string(end.what) + ": not done");
            if (!editor.WaitLine("recovery copy: removed") || !empty())
                Fail(std::string(end.what) + ": a copy left");
            else
                std::printf("recovery check: no copy after %s\n", end.what);
        }
        SleepMs(1200);
        editor.TempoUp();
        if (!editor.WaitLine("recovery copy: written")) return Fail("the quit: no copy");
        editor.Keys("ctrl+q");
        if (!editor.WaitLine("alert shown: Your changes will be lost")) return Fail("the quit asked nothing");
        editor.ClickButton(editor.Dialog(), 0);
        if (editor.WaitExit() != 0 || !empty())
            Fail("a copy left after Don't Save at the quit");
        else
            std::printf("recovery check: no copy after Don't Save at the quit\n");
    }

    // Two editors at once keep a copy each; ended, both are offered, the newest first.
    {
        CEditor a(world.editor, home, {song}), b(world.editor, home, {other});
        if (!a.Shown("song\\.q7a") || !b.Shown("other\\.q7a")) return Fail("two editors: no windows");
        SleepMs(300);
        a.TempoUp();
        if (!a.WaitLine("recovery copy: written")) return Fail("two editors: A wrote no copy");
        SleepMs(100);
        b.TempoUp();
        if (!b.WaitLine("recovery copy: written")) return Fail("two editors: B wrote no copy");
        if (Snapshot(FolderOf(home)).size() != 4) Fail("two editors do not keep a copy each");
        a.Kill();
        b.Kill();
        a.WaitExit();
        b.WaitExit();
    }
    CEditor next(world.editor, home, {});
    if (!next.Shown("Untitled")) return Fail("no window at the next start");
    if (!next.WaitLine("alert shown: The editor ended without saving “other.q7a”"))
        return Fail("the newest copy was not offered first");
    next.ClickButton(next.Dialog(), 0);  // Discard
    if (!next.WaitLine("alert shown: The editor ended without saving “song.q7a”"))
        return Fail("the other copy was not offered next");
    next.KeysTo(next.Dialog(), "Escape");  // Later
    if (!next.DialogGone()) return Fail("the offer stayed up");
    next.Keys("ctrl+q");
    if (next.WaitExit() != 0) Fail("no quit");
    const std::vector<CT2840RecoveryCopy::tagLeftCopy> left =
        CT2840RecoveryCopy::FindLeftCopies(FolderOf(home));
    if (left.size() != 1 || left[0].description.title != "song.q7a")
        Fail("Discard and Later did not leave the other copy alone");
    else
        std::printf("recovery check: two editors kept two copies, offered newest first\n");
}

// The display going (a logout) a second after an import, long before the copy is due: the copy
// left is what a Save As of the same import writes. The editor runs on a display of its own, which
// the check ends by killing its server.
void Display(const tagWorld& world) {
    const std::string home = world.work + "/display", base = home + "/base.q7a",
                      reference = home + "/reference.q7a", wave = home + "/import.wav";
    fs::create_directories(home);
    if (!WriteDocument(base, false)) return Fail("the document could not be written");
    WriteWave(wave);
    const auto import = [&](CEditor& editor) {
        if (!editor.Shown("base\\.q7a")) return false;
        SleepMs(500);
        return editor.Click("BtnWaveImport", EPlace::kLibrarian) && editor.Choose("Import", wave, true) &&
               editor.WaitTitle("base\\.q7a \\*");
    };
    {
        CEditor editor(world.editor, home, {base}, 60000);
        if (!import(editor)) return Fail("the display: the reference's import was not made");
        if (!editor.SaveAs(reference)) return Fail("the display: the reference was not saved");
        editor.Kill();
        editor.WaitExit();
    }
    fs::remove_all(FolderOf(home));
    const std::string shared = std::getenv("DISPLAY");
    auto own = std::make_unique<CVirtualDisplay>("1280x1024x24");
    if (own->Display().empty()) return Fail("the display: no display of its own");
    setenv("DISPLAY", own->Display().c_str(), 1);
    CEditor editor(world.editor, home, {base}, 60000);
    const bool imported = import(editor);
    SleepMs(1000);
    own.reset();
    setenv("DISPLAY", shared.c_str(), 1);
    if (!imported) return Fail("the display: the import was not made");
    const int status = editor.WaitExit();
    if (status != 1) Fail("the display: the editor ended with " + std::to_string(status) + ", not 1");
    const std::map<std::string, Bytes> left = Snapshot(FolderOf(home));
    const std::string copy = CopyIn(left);
    if (copy.empty())
        Fail("the display: no copy left");
    else if (left.at(copy) != ReadBytes(reference))
        Fail("the display: the copy is not what a Save As of the import writes");
    else
        std::printf("recovery check: the display's end left the copy a Save As writes\n");
}

// A full disk: the state folder a file system of 1 MB, which a copy of a full bank does not fit.
int FullDisk(const tagWorld& world) {
    if (geteuid() != 0) {
        std::printf(
            "recovery check: skipped: a small file system is mounted as the state folder, which needs "
            "root\n");
        return 77;
    }
    const std::string home = world.work + "/full", base = home + "/full.q7a", saved = home + "/saved.q7a";
    fs::create_directories(home + "/state");
    if (mount("tmpfs", (home + "/state").c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0) {
        Fail(std::string("no file system mounted: ") + std::strerror(errno));
        return 1;
    }
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{home + "/state"};
    if (!WriteDocument(base, true)) {
        Fail("the document could not be written");
        return 1;
    }
    const std::string folder = FolderOf(home);
    {
        CEditor editor(world.editor, home, {base});
        if (!editor.Shown("full\\.q7a")) {
            Fail("no window");
            return 1;
        }
        SleepMs(300);
        editor.TempoUp();
        if (!editor.WaitLine(("alert shown: Recovery copies can't be written in " + folder).c_str()))
            Fail("the full disk was not told in an alert");
        editor.KeysTo(editor.Dialog(), "Return");
        editor.DialogGone();
        for (int i = 0; i < 3; ++i) {
            SleepMs(kLongestMs + 200);
            editor.TempoUp();
            editor.WaitLine("recovery copy: not written", 5000);
        }
        SleepMs(kLongestMs);
        if (!editor.SaveAs(saved)) Fail("the Save As did not happen");
        editor.Keys("ctrl+q");
        editor.WaitExit();
        editor.WaitLine("the rest of what it said", 2000);  // read to the end
        int notices = 0, alerts = 0;
        for (const std::string& line : editor.Program().Seen()) {
            notices += line == "zq7-editor: recovery copies can't be written in " + folder +
                                   ": No space left on device";
            alerts += line.find("alert shown: Recovery copies") != std::string::npos;
        }
        if (notices != 1 || alerts != 1)
            Fail("told " + std::to_string(notices) + " times on the standard error and " +
                 std::to_string(alerts) + " in alerts, not once each");
    }
    if (TempoOf(saved) != kTempo + 4)
        Fail("the saved document lacks an edit: tempo " + std::to_string(TempoOf(saved)));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string()[0] == '.')
            Fail("a temporary left on the full disk: " + entry.path().string());
    if (!g_iFailures)
        std::printf("recovery check: the full disk was told once, and every edit saved elsewhere\n");
    return g_iFailures ? 1 : 0;
}

// A save in place by the editor (its user, nobody, may not write the document's folder; the file
// may be written), killed at random moments of it, its writes slowed by the write gate's delay so
// that the kills land inside them: zq7-cli info then finds the document wholly the old or wholly
// the new content, every time, the old one put back where the save had begun to write over it.
int InPlace(const tagWorld& world) {
    const struct passwd* nobody = getpwnam("nobody");
    const char* cli = std::getenv("ZQ7_CLI");
    const char* gate = std::getenv("ZQ7_WRITE_GATE");
    if (geteuid() != 0 || !nobody) {
        std::printf("recovery check: skipped: the editor runs as the user nobody, which needs root\n");
        return 77;
    }
    if (!cli || !gate) {
        Fail("ZQ7_CLI and ZQ7_WRITE_GATE name the command-line program and the write gate");
        return 1;
    }
    const std::string home = world.work + "/in-place", folder = home + "/rod", doc = folder + "/doc.q7a";
    fs::create_directories(folder);
    if (!WriteDocument(doc, true)) {
        Fail("the document could not be written");
        return 1;
    }
    const Bytes old = ReadBytes(doc);
    const std::string uid = std::to_string(nobody->pw_uid), gid = std::to_string(nobody->pw_gid);
    // The user may pass through to the document and keep its own settings and state; the
    // document's folder stays root's, the document writable by all.
    chmod(world.work.c_str(), 0711);
    chmod(doc.c_str(), 0666);
    for (const char* sub : {"/config", "/state"}) fs::create_directories(home + sub);
    if (std::system(("chown -R " + uid + ":" + gid + " '" + home + "' && chown 0:0 '" + folder + "' '" + doc +
                     "' && chmod 0555 '" + folder + "'")
                        .c_str()) != 0) {
        Fail("the folders could not be given to nobody");
        return 1;
    }
    const std::vector<std::string> asNobody = {"--reuid=" + uid, "--regid=" + gid, "--clear-groups"};
    auto editorArguments = [&] {
        std::vector<std::string> arguments = asNobody;
        arguments.push_back(world.editor);
        arguments.push_back(doc);
        return arguments;
    };
    auto putOld = [&] {
        std::ofstream(doc, std::ios::binary | std::ios::in | std::ios::trunc)
            .write(reinterpret_cast<const char*>(old.data()), long(old.size()));
    };
    // A tempo up and a Save, then what the file holds after.
    auto saveOnce = [&](CEditor& editor) {
        if (!editor.Shown("doc\\.q7a")) return false;
        SleepMs(300);
        editor.TempoUp();
        if (!editor.WaitTitle("doc\\.q7a \\*")) return false;
        editor.Keys("ctrl+s");
        return true;
    };
    Bytes saved;
    {
        CEditor editor("/usr/bin/setpriv", home, editorArguments());
        if (!saveOnce(editor) || !editor.WaitTitle("doc\\.q7a")) {
            Fail("the save in place did not happen");
            return 1;
        }
        editor.Keys("ctrl+q");
        editor.WaitExit();
        saved = ReadBytes(doc);
    }
    if (saved == old || saved.size() >= old.size()) Fail("the save wrote nothing new, or no shorter file");
    std::mt19937 random(11);
    int putBack = 0;
    for (int kill = 0; kill < 20 && !g_iFailures; ++kill) {
        putOld();
        {
            CEditor editor("/usr/bin/setpriv", home, editorArguments(), kDelayMs,
                           {{"LD_PRELOAD", gate}, {"ZQ7_TEST_WRITE_DELAY_MS", "40"}});
            if (!saveOnce(editor)) {
                Fail("kill " + std::to_string(kill) + ": no save began");
                break;
            }
            SleepMs(int(random() % 1400));
            editor.Kill();
            editor.WaitExit();
        }
        const std::string info = home + "/info.txt";
        const std::string command = "XDG_STATE_HOME='" + home + "/state' setpriv --reuid=" + uid +
                                    " --regid=" + gid + " --clear-groups '" + cli + "' info '" + doc +
                                    "' >/dev/null 2>'" + info + "'";
        if (std::system(command.c_str()) != 0) Fail("kill " + std::to_string(kill) + ": info failed");
        const Bytes left = ReadBytes(doc);
        if (left != old && left != saved)
            Fail("kill " + std::to_string(kill) + ": the document is neither the old nor the new content");
        std::ifstream said(info);
        const std::string told((std::istreambuf_iterator<char>(said)), {});
        if (told.find("its previous content was put back") != std::string::npos) ++putBack;
    }
    if (!g_iFailures && putBack == 0) Fail("no kill landed inside the writes over the document");
    if (!g_iFailures)
        std::printf(
            "recovery check: 20 kills of a save in place: wholly old or new every time, %d put back\n",
            putBack);
    return g_iFailures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: zq7-recovery-check kills|random|signals|ends|display|full-disk|in-place EDITOR "
                     "EDITOR_WITH_UNIT\n");
        return 2;
    }
    const std::string which = argv[1];
    g_sResources = (fs::path(argv[2]).parent_path() / "resources").string();
    CVirtualDisplay display("1280x1024x24");
    if (display.Display().empty()) {
        std::fprintf(stderr, "recovery check: no virtual display (Xvfb)\n");
        return 1;
    }
    setenv("DISPLAY", display.Display().c_str(), 1);
    char folder[] = "/tmp/zq7-recovery-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{folder};
    const tagWorld world{folder, argv[2], argv[3]};
    if (which == "kills") {
        Kills(world);
    } else if (which == "random") {
        Random(world);
    } else if (which == "signals") {
        Signals(world);
    } else if (which == "ends") {
        Ends(world);
    } else if (which == "display") {
        Display(world);
    } else if (which == "full-disk") {
        return FullDisk(world);
    } else if (which == "in-place") {
        return InPlace(world);
    } else {
        std::fprintf(stderr, "recovery check: no case %s\n", which.c_str());
        return 2;
    }
    return g_iFailures ? 1 : 0;
}
