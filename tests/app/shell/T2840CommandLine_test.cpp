// The program as a user first meets it: the built executable, run with options and without.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/T2840ShippedResources.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

extern char** environ;

namespace {

struct tagRun {
    bool bExited = false;  // ended by itself, with status
    int iStatus = -1;
    int iSignal = 0;  // or ended by this signal
    std::string sOut;
    std::string sErr;
    long lMsAfterStop = -1;  // from the stop's signal to the end
};

// What a file holds so far, read without moving its position (which a writer may share).
std::string ReadSoFar(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = pread(fd, buffer, sizeof buffer, off_t(text.size()))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

std::string ReadAll(int fd) {
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0) return text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Runs the editor with the arguments and the test's environment without a trace, on the given X
// display (none: without one). With stopAfterMs >= 0 it is sent stopSignal (SIGTERM) after that
// long (a run that ends by itself first is just waited for); with stopWhenTraced, once its trace
// (turned on for that) has said so. A run that doesn't end within 30 s is killed: a hang fails
// the test instead of stalling it. program is the executable to run; resources, when not null, is
// the resources folder the environment names ("" for none).
tagRun RunEditor(const std::vector<std::string>& arguments, int stopAfterMs = -1,
                 const std::string& display = "", const std::string& program = ZQ7_EDITOR_PATH,
                 const char* resources = nullptr, int stopSignal = SIGTERM,
                 const std::string& stopWhenTraced = "") {
    tagRun run;
    const int out = memfd_create("out", 0);
    const int err = memfd_create("err", 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZQ7_TRACE=", 10) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0 &&
            std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0 &&
            (display.empty() || std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0) &&
            (!resources || std::strncmp(*e, "ZQ7_RESOURCES=", 14) != 0))
            env.emplace_back(*e);
    if (resources && *resources) env.push_back(std::string("ZQ7_RESOURCES=").append(resources));
    if (!stopWhenTraced.empty()) env.push_back("ZQ7_TRACE=1");
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
        // Under the leak checker, what the toolkit's libraries keep for the process's life is
        // theirs, as in the smoke tests; the toolkit keeps its settings in memory.
        env.push_back(std::string("LSAN_OPTIONS=suppressions=")
                          .append(ZQ7_SOURCE_DIR
                                  "/tests/smoke/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"));
        env.push_back("GSETTINGS_BACKEND=memory");
    }
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    argv.push_back(path.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        const auto start = std::chrono::steady_clock::now();
        auto stoppedAt = start;
        bool stopped = false;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            const bool due = stopWhenTraced.empty()
                                 ? stopAfterMs >= 0 && elapsed >= std::chrono::milliseconds(stopAfterMs)
                                 : ReadSoFar(err).find(stopWhenTraced) != std::string::npos;
            if (due && !stopped) {
                kill(pid, stopSignal);
                stopped = true;
                stoppedAt = std::chrono::steady_clock::now();
            }
            if (elapsed >= std::chrono::seconds(30)) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (stopped)
            run.lMsAfterStop = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - stoppedAt)
                                        .count());
        run.bExited = WIFEXITED(status);
        run.iStatus = run.bExited ? WEXITSTATUS(status) : -1;
        run.iSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    run.sOut = ReadAll(out);
    run.sErr = ReadAll(err);
    close(out);
    close(err);
    return run;
}

TEST(T2840CommandLine, HelpVersionAndAWrongOptionAnswerAtOnce) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // what the standard output starts with ("" for nothing at all)
        const char* err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: zq7-editor [OPTION]... [FILE]...\n", ""},
        {{"-h"}, 0, "Usage: zq7-editor", ""},
        {{"--version"}, 0, "zq7-editor 1.0.0\n", ""},
        {{"some.q7a", "--version", "--frobnicate"}, 0, "zq7-editor 1.0.0\n", ""},
        {{"--frobnicate"}, 2, "", "zq7-editor: unknown option '--frobnicate'\nUsage: zq7-editor"},
        {{"-x", "--help"}, 2, "", "zq7-editor: unknown option '-x'\nUsage: zq7-editor"},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.front();
        const tagRun run = RunEditor(c.args);
        ASSERT_TRUE(run.bExited) << what << " hung or crashed";
        EXPECT_EQ(run.iStatus, c.status) << what;
        if (*c.out)
            EXPECT_EQ(run.sOut.rfind(c.out, 0), 0u) << what << ": " << run.sOut;
        else
            EXPECT_EQ(run.sOut, "") << what;
        if (*c.err)
            EXPECT_EQ(run.sErr.rfind(c.err, 0), 0u) << what << ": " << run.sErr;
        else
            EXPECT_EQ(run.sErr, "") << what;
    }
    // The usage names every option it answers.
    const std::string usage = RunEditor({"--help"}).sOut;
    for (const char* option : {"-h, --help", "--version", "--"})
        EXPECT_NE(usage.find(option), std::string::npos);
}

// After "--" nothing is an option: the program starts (and is stopped here).
TEST(T2840CommandLine, AfterTheEndOfOptionsEverythingIsAFile) {
    const tagRun run = RunEditor({"--", "--help"}, 1000);
    EXPECT_EQ(run.sOut.find("Usage"), std::string::npos);
}

// The resources folder the build leaves beside the program.
std::string BuiltResources() {
    return (std::filesystem::path(ZQ7_EDITOR_PATH).parent_path() / "resources").string();
}

// A copy of the build's resources as the folder named, made with the folders above it.
void CopyBuiltResources(const std::string& folder) {
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::filesystem::copy(BuiltResources(), folder);
}

// A copy of the program in a tree of its own, laid out as an installation lays it out: the program
// in bin/, and once installed, its resources in share/zq7-editor/resources.
class CInstalledTree {
public:
    explicit CInstalledTree(const CTestTempDir& dir)
        : m_sRoot(dir.PathOf("tree")), m_sProgram(m_sRoot + "/bin/zq7-editor") {
        std::filesystem::create_directories(m_sRoot + "/bin");
        std::filesystem::copy_file(ZQ7_EDITOR_PATH, m_sProgram);
    }
    const std::string& Root() const { return m_sRoot; }
    const std::string& Program() const { return m_sProgram; }
    // The folders the program looks in for its resources, first the build tree's, as it names them.
    std::string ResourceFolders() const {
        return m_sRoot + "/bin/resources, " + m_sRoot + "/share/zq7-editor/resources";
    }
    void InstallResources() const { CopyBuiltResources(m_sRoot + "/share/zq7-editor/resources"); }

private:
    std::string m_sRoot;
    std::string m_sProgram;
};

const std::string kNoDisplay =
    "zq7-editor: no display: the editor needs a graphical display (is DISPLAY set?)\n";

// Without a display the program says so in one line of its own, before anything else starts, and
// ends with an error status.
TEST(T2840CommandLine, WithoutADisplayTheProgramSaysSoAndFails) {
    const tagRun run = RunEditor({}, 10000);
    ASSERT_TRUE(run.bExited) << "signal " << run.iSignal;
    EXPECT_EQ(run.iStatus, 1);
    EXPECT_EQ(run.sErr, kNoDisplay);
    EXPECT_EQ(run.sOut, "");
}

// Without its resources folder the program names the folders it looked in and fails at once: the
// folder the environment names, or else the build tree's beside the executable and the installed
// tree's, found from the executable's own folder wherever the tree lies.
TEST(T2840CommandLine, WithoutItsResourcesTheProgramNamesWhereItLookedAndFails) {
    const CTestTempDir dir("zq7-moved");
    const CInstalledTree tree(dir);
    const std::string noResources =
        "zq7-editor: no resources: the editor's resource folder is not in any of the places looked in: ";

    tagRun run = RunEditor({}, 10000, "", tree.Program(), "");
    ASSERT_TRUE(run.bExited) << "signal " << run.iSignal;
    EXPECT_EQ(run.iStatus, 1);
    EXPECT_EQ(run.sErr, noResources + tree.ResourceFolders() + "\n");
    EXPECT_EQ(run.sOut, "");
    // A folder named in the environment is the only one looked in.
    run = RunEditor({}, 10000, "", tree.Program(), dir.PathOf("elsewhere").c_str());
    EXPECT_EQ(run.iStatus, 1);
    EXPECT_EQ(run.sErr, noResources + dir.PathOf("elsewhere") + "\n");

    // The installed tree's folder is found: the program goes on, to the display it lacks here.
    tree.InstallResources();
    run = RunEditor({}, 10000, "", tree.Program(), "");
    EXPECT_EQ(run.iStatus, 1);
    EXPECT_EQ(run.sErr, kNoDisplay);
}

// Every resource the build ships is listed, and the build's folder holds each one.
TEST(T2840CommandLine, TheShippedResourcesAreAllInTheBuildsFolder) {
    const std::vector<std::string>& shipped = T2840ShippedResources();
    std::vector<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(BuiltResources()))
        if (entry.path().filename() != "README") inFolder.push_back(entry.path().filename().string());
    std::sort(inFolder.begin(), inFolder.end());
    EXPECT_EQ(shipped, inFolder);
    for (const char* name :
         {"main.ui", "Messages.txt", "ZQ7StringResources.txt", "BG_About.png", "TrebuchetMS12P.png"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), name), shipped.end()) << name;
}

// The runs of the program on a display of its own, skipped where no virtual display can be started.
class T2840CommandLineOnADisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_mDisplay.Display().empty()) GTEST_SKIP() << "no Xvfb";
    }
    const std::string& Display() const { return m_mDisplay.Display(); }

    // Starts the program on the display and stops it with SIGTERM, which ends it through its quit
    // once its loop runs; a signal that comes before the handler is installed kills it, and the
    // run is tried again, later.
    tagRun RunUntilQuit() {
        tagRun run;
        for (int delay = 1000; delay <= 16000; delay *= 4) {
            run = RunEditor({}, delay, Display());
            if (run.iSignal != SIGTERM) break;
        }
        return run;
    }

private:
    CVirtualDisplay m_mDisplay;
};

// A broken installation, missing some of its resources (an empty folder, one of another program,
// or files gone), names each file missing in a line of its own and ends with an error status,
// on a display too, before any window is shown.
TEST_F(T2840CommandLineOnADisplay, ABrokenInstallationNamesEachMissingResourceAndShowsNothing) {
    const CTestTempDir dir("zq7-broken");
    const std::string broken = dir.PathOf("broken"), empty = dir.PathOf("empty"), other = dir.PathOf("other");
    CopyBuiltResources(broken);
    for (const char* name :
         {"main.ui", "BG_About.png", "TrebuchetMS12P.png", "Messages.txt", "ZQ7StringResources.txt"})
        std::filesystem::remove(broken + "/" + name);
    // A folder, or a pipe that would hold a reader up, in place of a file is no resource either.
    std::filesystem::create_directory(broken + "/Messages.txt");
    ASSERT_EQ(mkfifo((broken + "/ZQ7StringResources.txt").c_str(), 0644), 0);
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(other + "/photos");
    std::ofstream(other + "/notes.txt") << "not ours";

    auto linesFor = [](const std::string& folder,
                       const std::vector<std::pair<std::string, std::string>>& missing) {
        std::string lines;
        for (const auto& [name, reason] : missing)
            lines += "zq7-editor: missing resource: " + folder + "/" + name + ": " + reason + "\n";
        return lines;
    };
    // A start at 100 % looks at every resource but the zoom steps' pictures.
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& name : T2840ShippedResourcesAt({}))
        all.emplace_back(name, "No such file or directory");
    ASSERT_LT(all.size(), T2840ShippedResources().size());
    struct Case {
        std::string folder;
        std::string err;
    };
    const Case cases[] = {
        {broken, linesFor(broken, {{"BG_About.png", "No such file or directory"},
                                   {"Messages.txt", "not a file"},
                                   {"TrebuchetMS12P.png", "No such file or directory"},
                                   {"ZQ7StringResources.txt", "not a file"},
                                   {"main.ui", "No such file or directory"}})},
        {empty, linesFor(empty, all)},
        {other, linesFor(other, all)},
    };
    for (const Case& c : cases) {
        const tagRun run = RunEditor({}, 20000, Display(), ZQ7_EDITOR_PATH, c.folder.c_str());
        ASSERT_TRUE(run.bExited) << c.folder << ": signal " << run.iSignal;
        EXPECT_EQ(run.iStatus, 1) << c.folder;
        EXPECT_EQ(run.sErr, c.err) << c.folder;
        EXPECT_EQ(run.sOut, "") << c.folder;
    }
}

// Whatever sound hardware the machine has or lacks, what the program prints on starting is its own
// lines (a missing device says so in one), never the sound libraries' probing.
TEST_F(T2840CommandLineOnADisplay, StartingPrintsOnlyTheProgramsOwnLines) {
    const tagRun run = RunUntilQuit();
    ASSERT_TRUE(run.bExited) << "signal " << run.iSignal << "\n" << run.sErr;
    EXPECT_EQ(run.iStatus, 0) << run.sErr;
    std::istringstream lines(run.sErr);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.rfind("zq7-editor: ", 0), 0u) << line;
    }
    // At most one line for each service that is missing: the MIDI sequencer and the sound output.
    EXPECT_LE(count, 2) << run.sErr;
}

// Named a file it can't open (a pipe), the program starts with the alert that says so; a signal to
// quit then closes the alert and ends the program at once, with its usual status: nothing was
// changed that the alert could keep.
TEST_F(T2840CommandLineOnADisplay, ASignalBehindAnAlertWithNothingToSaveEndsTheProgramAtOnce) {
    CTestTempDir dir;
    const std::string fifo = dir.PathOf("x.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const tagRun run = RunEditor({fifo}, -1, Display(), ZQ7_EDITOR_PATH, nullptr, sig, "alert shown:");
        ASSERT_TRUE(run.bExited) << "signal " << sig << " ended it by signal " << run.iSignal << "\n"
                                 << run.sErr;
        EXPECT_EQ(run.iStatus, 0) << sig << "\n" << run.sErr;
        EXPECT_GE(run.lMsAfterStop, 0) << sig << ": the alert was never shown\n" << run.sErr;
        // At once: well within the time a session manager waits before it kills a program.
        EXPECT_LT(run.lMsAfterStop, 5000) << sig;
    }
}

// A settings file made a pipe neither holds the start up nor is written over: the program says
// once that it can't read it, runs, and quits on SIGTERM (which writes the window's position).
TEST_F(T2840CommandLineOnADisplay, ASettingsFileThatIsAPipeIsToldAndLeftAlone) {
    const std::string path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/zq7-editor/preferences.ini";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const tagRun run = RunUntilQuit();
    ASSERT_TRUE(run.bExited) << "signal " << run.iSignal << "\n" << run.sErr;
    EXPECT_EQ(run.iStatus, 0) << run.sErr;
    EXPECT_NE(
        run.sErr.find("zq7-editor: " + path + ": the settings can't be read (it is not a regular file)"),
        std::string::npos)
        << run.sErr;
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
