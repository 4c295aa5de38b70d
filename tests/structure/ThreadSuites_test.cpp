// Every suite of the layers' tests that starts a thread is labelled `threads`, which is how the
// ThreadSanitizer run chooses its tests (tests/CMakeLists.txt, ZQ7_THREAD_SUITES).
//
// A suite starts a thread when its test source creates one (std::thread, std::jthread, std::async,
// GLib's or POSIX threads, a PortAudio stream), or names a part that does: a file of the program or
// of the tests' support that creates one, or names such a part in turn (the virtual MIDI driver
// through its job thread, the simulated unit and the page fixtures through the virtual driver).
// A part is named by its file's name: `CHfcVirtualMidi`, `IHfcVirtualMidi` or the include of
// `HfcVirtualMidi.h`. Every suite of such a test source counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/structure/SourceTree.h"

namespace fs = std::filesystem;

namespace {

// Parts that start a thread which touches nothing of the program's: not counted.
const std::set<std::string> kSharingNothing = {
    "HfcFile",  // closes a replaced file's descriptor on a thread of its own, so that a save never waits
};

// A program's entry (main.cpp) is no part another file can name: its name is only a word.
bool IsProgramEntry(const std::string& name) {
    return name == "main";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool CreatesAThread(const std::string& text) {
    static const std::regex creates(
        R"(std::j?thread\b(?!::)|std::async\b|\bg_thread_(try_|pool_)?new\b|\bpthread_create\b|\bPa_StartStream\b)");
    return std::regex_search(text, creates);
}

bool Names(const std::string& text, const std::string& part) {
    if (text.find(part) == std::string::npos) return false;
    return std::regex_search(text, std::regex("(^|[^A-Za-z0-9_])[CI]?" + part + "\\b")) ||
           text.find("/" + part + ".h\"") != std::string::npos;
}

struct tagThreadSuites {
    std::set<std::string> started;                // suites whose sources start a thread
    std::map<std::string, std::string> sourceOf;  // every suite, with its test source
};

tagThreadSuites FindThreadSuites(const fs::path& root) {
    std::map<std::string, std::string> parts, tests;  // name or path -> text
    for (const char* top : {"platform", "framework", "app", "tests"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            const std::string name = entry.path().stem().string();
            if (name.size() > 5 && name.compare(name.size() - 5, 5, "_test") == 0)
                tests[path] = ReadAll(entry.path());
            else
                parts[path] = ReadAll(entry.path());
        }
    }
    std::set<std::string> starters;
    for (const auto& [path, text] : parts) {
        const std::string name = fs::path(path).stem().string();
        if (!kSharingNothing.count(name) && CreatesAThread(text)) starters.insert(name);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [path, text] : parts) {
            const std::string name = fs::path(path).stem().string();
            if (starters.count(name) || kSharingNothing.count(name) || IsProgramEntry(name)) continue;
            for (const std::string& starter : starters) {
                if (!Names(text, starter)) continue;
                starters.insert(name);
                changed = true;
                break;
            }
        }
    }

    static const std::regex suite(R"((^|\n)[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+))");
    tagThreadSuites found;
    for (const auto& [path, text] : tests) {
        // The smoke and end-to-end tests run the real toolkit and are not run under the sanitizer.
        if (path.rfind("tests/platform/", 0) != 0 && path.rfind("tests/framework/", 0) != 0 &&
            path.rfind("tests/app/", 0) != 0)
            continue;
        bool starts = CreatesAThread(text);
        for (auto it = starters.begin(); !starts && it != starters.end(); ++it) starts = Names(text, *it);
        for (std::sregex_iterator m(text.begin(), text.end(), suite), end; m != end; ++m) {
            found.sourceOf[(*m)[3]] = path;
            if (starts) found.started.insert((*m)[3]);
        }
    }
    return found;
}

// The names of the list in tests/CMakeLists.txt.
std::set<std::string> LabelledSuites(const fs::path& root) {
    const std::string text = ReadAll(root / "tests/CMakeLists.txt");
    const size_t from = text.find("set(ZQ7_THREAD_SUITES");
    if (from == std::string::npos) return {};
    const size_t to = text.find(')', from);
    std::istringstream names(text.substr(from + 21, to - from - 21));
    std::set<std::string> labelled;
    for (std::string name; names >> name;) labelled.insert(name);
    return labelled;
}

std::vector<std::string> LabelFaults(const fs::path& root) {
    const tagThreadSuites found = FindThreadSuites(root);
    const std::set<std::string> labelled = LabelledSuites(root);
    std::vector<std::string> faults;
    for (const std::string& name : found.started)
        if (!labelled.count(name))
            faults.push_back(name + " (" + found.sourceOf.at(name) + ") starts a thread but is not labelled");
    for (const std::string& name : labelled)
        if (!found.sourceOf.count(name)) faults.push_back(name + " is labelled but no suite has that name");
    return faults;
}

TEST(ThreadSuites, EverySuiteThatStartsAThreadIsLabelledAndEveryLabelNamesASuite) {
    const std::vector<std::string> faults = LabelFaults(ZQ7_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << JoinedLines(faults);
    // The message manager's suites, which an earlier pattern missed, are among them.
    EXPECT_TRUE(FindThreadSuites(ZQ7_SOURCE_DIR).started.count("MessageManagerTest"));
}

// The check itself, on a small tree: a thread created in a test, or through a part that creates
// one or holds one that does, is found; a thread's id alone, and a part sharing nothing, are not.
TEST(ThreadSuites, EachWayOfStartingAThreadIsFound) {
    const std::map<std::string, std::string> tree = {
        {"tests/CMakeLists.txt", "set(ZQ7_THREAD_SUITES\n  Listed Gone\n)\n"},
        {"platform/midi/Worker.h", "class CWorker { std::thread m_mThread; };\n"},
        {"platform/midi/Driver.h", "#include \"platform/midi/Worker.h\"\nclass CDriver {};\n"},
        {"platform/core/Owner.h", "std::atomic<std::thread::id> m_mOwner;\n"},
        {"platform/core/HfcFile.cpp", "std::thread([] {}).detach();\n"},
        {"tests/support/Scope.h", "CDriver m_cDriver;\n"},
        {"tests/platform/A_test.cpp", "TEST(Listed, A) {}\nTEST(Own, B) { std::vector<std::thread> t; }\n"},
        {"tests/platform/B_test.cpp", "#include \"tests/support/Scope.h\"\nTEST_F(ThroughScope, C) {}\n"},
        {"tests/framework/C_test.cpp",
         "TEST(Driven, D) { CWorker w; }\nTEST_P(Async, E) { std::async(f); }\n"},
        {"tests/app/D_test.cpp",
         "#include \"platform/core/Owner.h\"\n#include \"platform/core/HfcFile.h\"\n"
         "TEST(IdOnly, F) {}\n"},
        {"tests/smoke/E_test.cpp", "TEST(Smoke, G) { std::thread t; }\n"},
        // A program's main that makes a part with a thread is named by nothing: "main" is a word.
        {"app/main.cpp", "#include \"platform/midi/Driver.h\"\nint main() { CDriver d; }\n"},
        {"tests/app/E_test.cpp", "// Runs on the main thread.\nTEST(OnTheMainThread, H) {}\n"},
    };
    const std::vector<std::string> faults = LabelFaults(CTestSourceTree("zq7-threads", tree).Root());

    const std::set<std::string> expected = {
        "Own (tests/platform/A_test.cpp) starts a thread but is not labelled",
        "ThroughScope (tests/platform/B_test.cpp) starts a thread but is not labelled",
        "Driven (tests/framework/C_test.cpp) starts a thread but is not labelled",
        "Async (tests/framework/C_test.cpp) starts a thread but is not labelled",
        "Gone is labelled but no suite has that name",
    };
    EXPECT_EQ(std::set<std::string>(faults.begin(), faults.end()), expected) << JoinedLines(faults);
}

}  // namespace
