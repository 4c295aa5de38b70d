// Two editors with one file, as two real programs on the display (a virtual one under xvfb-run):
// both open shared.q7a, each imports a sound of its own from its command line; A saves, then B's
// save asks first, No leaving A's file as it is and B's document modified, Yes writing B's over
// it; A, whose file B has now replaced, is asked in turn. The file then deleted, A's save writes it
// anew, asking nothing. Both quit by their menu's shortcut.
//   zq7-two-editors-check EDITOR
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/data/T2840AllData.h"
#include "framework/core/EfException.h"
#include "platform/core/HfcFile.h"
#include "tests/e2e/ProgramDriving.h"
#include "tests/support/TracedProgram.h"

namespace {

constexpr const char* kQuestion =
    "alert shown: The file has been changed by another program since it was opened. Save over it?";

int Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "two editors check: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    return 1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A quarter of a second of 16-bit mono at 48 kHz, a ramp of the seed's own slope.
void WriteWave(const std::string& path, int seed) {
    ::WriteWave(path, 1, 48000, 12000,
                [seed](uint32_t i, int) { return int16_t((int(i) * seed * 7) % 30000); });
}

// A document of the editor's defaults, written as the editor writes it.
bool WriteDocument(const std::string& path) {
    CT2840AllData document;
    return SaveDocument(document, path);
}

// The editor's windows on the screen whose title matches the pattern.
std::vector<std::string> Windows(const CTracedProgram& editor, const std::string& pattern) {
    return Xdotool("search --all --onlyvisible --pid " + std::to_string(editor.Pid()) + " --name '" +
                   pattern + "'");
}

// The titles of the editor's windows on the screen, for a failure's report.
std::string Titles(const CTracedProgram& editor) {
    std::string titles;
    for (const std::string& w : Windows(editor, ".*")) {
        const std::vector<std::string> name = Xdotool("getwindowname " + w);
        titles += (titles.empty() ? "\"" : ", \"") + (name.empty() ? std::string() : name[0]) + "\"";
    }
    return titles.empty() ? "none" : titles;
}

// The main window's title: the document's name, " *" while it is modified.
std::string TitlePattern(bool modified) {
    return modified ? "^shared\\.q7a \\* - ZQ7\\+ Editor$" : "^shared\\.q7a - ZQ7\\+ Editor$";
}

// The keys to the editor's main window, given the keyboard first (there is no window manager).
void Keys(const std::string& window, const std::string& keys) {
    Xdotool("windowfocus --sync " + window + " key " + keys);
}

// The editor's question answered with the key (Escape for No, Return for Yes), once it is up: its
// window is the editor's one besides the main window.
bool Answer(CTracedProgram& editor, const std::string& main, const std::string& key, std::string* why) {
    std::string line;
    if (!editor.WaitLine(kQuestion, &line, nullptr, 20000)) {
        *why = "the question was not asked";
        return false;
    }
    std::string dialog;
    const bool shown = WaitFor(
        [&] {
            for (const std::string& w : Windows(editor, ".*"))
                if (w != main) dialog = w;
            return !dialog.empty();
        },
        10000);
    if (!shown) {
        *why = "the question's window is not on the screen";
        return false;
    }
    Keys(dialog, key);
    if (!WaitFor([&] { return Windows(editor, ".*").size() == 1; }, 10000)) {
        *why = "the question stayed up";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zq7-two-editors-check EDITOR\n");
        return 2;
    }
    char folder[] = "/tmp/zq7-two-editors-XXXXXX";
    if (!mkdtemp(folder)) return Fail("no temporary folder");
    const std::string work = folder, shared = work + "/shared.q7a";
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{work};
    if (!WriteDocument(shared)) return Fail("the shared document could not be written");
    WriteWave(work + "/a.wav", 1);
    WriteWave(work + "/b.wav", 3);

    CTracedProgram a(argv[1], work + "/home-a", {shared, work + "/a.wav"});
    CTracedProgram b(argv[1], work + "/home-b", {shared, work + "/b.wav"});
    CTracedProgram::tagContent content;
    if (!a.WaitFirstFrame("ZQ7+ Editor", &content) || !b.WaitFirstFrame("ZQ7+ Editor", &content))
        return Fail("an editor showed no window");
    // Each has its sound imported into the document it opened: modified.
    std::string mainA, mainB;
    if (!WaitFor(
            [&] {
                const auto wa = Windows(a, TitlePattern(true)), wb = Windows(b, TitlePattern(true));
                if (wa.size() == 1) mainA = wa[0];
                if (wb.size() == 1) mainB = wb[0];
                return !mainA.empty() && !mainB.empty();
            },
            30000))
        return Fail("the editors do not both show shared.q7a modified",
                    "A's windows " + Titles(a) + ", B's " + Titles(b));
    const std::string opened = ReadAll(shared);

    // A saves: a key that comes before the window takes it is given again.
    for (int attempt = 0; attempt < 4 && Windows(a, TitlePattern(false)).empty(); ++attempt) {
        Keys(mainA, "ctrl+s");
        WaitFor([&] { return !Windows(a, TitlePattern(false)).empty(); }, 8000);
    }
    if (Windows(a, TitlePattern(false)).empty()) return Fail("A's save did not happen");
    const std::string savedA = ReadAll(shared);
    if (savedA == opened) return Fail("A's save left the file as it was opened");

    // B's save asks first; No saves nothing and leaves B's document modified.
    std::string why;
    Keys(mainB, "ctrl+s");
    if (!Answer(b, mainB, "Escape", &why)) return Fail("B's first save", why);
    if (ReadAll(shared) != savedA) return Fail("B's save answered No wrote the file");
    if (Windows(b, TitlePattern(true)).empty()) return Fail("B's document is no longer modified after No");

    // Asked again, and Yes writes B's over it.
    Keys(mainB, "ctrl+s");
    if (!Answer(b, mainB, "Return", &why)) return Fail("B's second save", why);
    if (!WaitFor([&] { return !Windows(b, TitlePattern(false)).empty(); }, 10000))
        return Fail("B's save answered Yes did not happen");
    const std::string savedB = ReadAll(shared);
    if (savedB == savedA || savedB == opened) return Fail("B's save answered Yes did not write B's document");

    // A's file is now B's: A's next save is asked about in turn.
    Keys(mainA, "ctrl+s");
    if (!Answer(a, mainA, "Escape", &why)) return Fail("A's save after B's", why);
    if (ReadAll(shared) != savedB) return Fail("A's save answered No wrote the file");

    // The file deleted behind both: nothing there to lose, so A's save writes it anew unasked.
    std::filesystem::remove(shared);
    Keys(mainA, "ctrl+s");
    if (!WaitFor([&] { return ReadAll(shared) == savedA; }, 10000))
        return Fail("A's save of the deleted file did not write it anew");
    for (const std::string& line : a.Seen())
        if (line.find("alert shown") != std::string::npos && line.find(kQuestion) == std::string::npos)
            return Fail("A's save of the deleted file showed", line);
    if (Windows(a, ".*").size() != 1) return Fail("A's save of the deleted file left a window up", Titles(a));

    // Both end by Ctrl+Q, nothing left to save.
    for (CTracedProgram* editor : {&a, &b}) {
        const std::string& main = editor == &a ? mainA : mainB;
        int status = -1;
        for (int attempt = 0; attempt < 4 && status < 0; ++attempt) {
            Keys(main, "ctrl+q");
            status = editor->WaitExit(10000);
        }
        if (status != 0) return Fail("an editor did not quit with status 0", std::to_string(status));
    }
    std::printf(
        "two editors check: B's save over A's asked first, No kept A's file, Yes wrote B's; a deleted "
        "file was written anew\n");
    return 0;
}
