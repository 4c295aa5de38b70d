// The layers hold: platform <- framework <- app, each file including only its own layer and those
// below it (the backends are part of the platform), and the system libraries' headers only in the
// backends. Tests keep to the layer they test; the shared test support counts as the highest
// layer anything of it (header, source, or support it includes) reaches. Inside the app, the rooms
// hold in the same way: the services, then the sound and the data, the MIDI, the screens, and the
// shell with the command line at the top.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/structure/SourceTree.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlatform = 0, kFramework = 1, kApp = 2;
const char* const kLayerNames[] = {"platform", "framework", "app"};

// The rooms of the app layer by their rank from the bottom: a room includes only itself, the rooms
// beside it (of its rank) and those below it. Every folder of the app is one of them.
const std::map<std::string, int>& Rooms() {
    static const std::map<std::string, int> rooms = {{"core", 0},    {"audio", 1}, {"data", 1}, {"midi", 2},
                                                     {"screens", 3}, {"shell", 4}, {"cli", 4}};
    return rooms;
}

// The room of a file of the app ("data" for app/data/X.h); empty for one outside the app's folders
// (app/main.cpp, the other layers).
std::string RoomOf(const std::string& path) {
    if (path.rfind("app/", 0) != 0) return {};
    const size_t end = path.find('/', 4);
    return end == std::string::npos ? std::string() : path.substr(4, end - 4);
}

struct tagInclude {
    int iLine;
    bool bQuoted;  // "..." rather than <...>
    std::string sName;
};

std::vector<tagInclude> IncludesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<tagInclude> found;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include)) found.push_back({n, m[1] == "\"", m[2]});
    }
    return found;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool IsProduct(const std::string& path) {
    return StartsWith(path, "platform/") || StartsWith(path, "framework/") || StartsWith(path, "app/");
}

// The tests, the benchmarks, the fuzz harnesses and the developer tools: never part of the program.
bool IsTestCode(const std::string& path) {
    return StartsWith(path, "tests/") || StartsWith(path, "bench/") || StartsWith(path, "fuzz/") ||
           StartsWith(path, "tools/");
}

bool IsBackend(const std::string& path) {
    static const std::regex backend(
        R"(^platform/.*/(headless|virtual|null|glib|gtk|alsa|portaudio|ffmpeg)/)");
    return std::regex_search(path, backend);
}

// The layer a path belongs to by where it lies; -1 for the shared test support (worked out from
// what it includes).
int LayerOfPlace(const std::string& path) {
    for (int layer : {kPlatform, kFramework, kApp}) {
        const std::string name = kLayerNames[layer];
        if (StartsWith(path, (name + "/").c_str()) || StartsWith(path, ("tests/" + name + "/").c_str()))
            return layer;
    }
    if (StartsWith(path, "tests/support/")) return -1;
    return kApp;  // the smoke tests, the fuzz harnesses, the benchmarks, the replay main
}

std::string Partner(const std::string& path) {
    const fs::path p(path);
    if (p.extension() == ".h") return fs::path(p).replace_extension(".cpp").string();
    if (p.extension() == ".cpp") return fs::path(p).replace_extension(".h").string();
    return {};
}

// Every rule broken in the tree under root, one line each ("file:line: what").
std::vector<std::string> LayerViolations(const fs::path& root) {
    std::map<std::string, std::vector<tagInclude>> files;
    for (const char* top : {"platform", "framework", "app", "tests", "bench", "fuzz"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc"))
                files[fs::relative(entry.path(), root).generic_string()] = IncludesOf(entry.path());
        }
    }

    // The support's layers: what each of its files reaches, with its header or source partner,
    // until nothing changes.
    std::map<std::string, int> support;
    for (const auto& [path, includes] : files)
        if (LayerOfPlace(path) < 0) support[path] = kPlatform;
    auto layerOf = [&](const std::string& path) {
        const int place = LayerOfPlace(path);
        if (place >= 0) return place;
        auto it = support.find(path);
        return it == support.end() ? kPlatform : it->second;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [path, layer] : support) {
            int reached = layer;
            for (const std::string& unit : {path, Partner(path)}) {
                auto it = files.find(unit);
                if (it == files.end()) continue;
                for (const tagInclude& inc : it->second)
                    if (inc.bQuoted) reached = std::max(reached, layerOf(inc.sName));
            }
            if (reached != layer) {
                layer = reached;
                changed = true;
            }
        }
    }

    static const std::regex systemLibrary(
        R"(^(gtk|gdk|alsa|libavformat|libavcodec|libavutil|libswresample)/|^portaudio\.h$)");
    std::vector<std::string> broken;
    for (const auto& [path, includes] : files) {
        const int place = LayerOfPlace(path);
        const std::string room = RoomOf(path);
        const auto rank = Rooms().find(room);
        if (!room.empty() && rank == Rooms().end())
            broken.push_back(path + ": app/" + room + "/ has no place among the rooms");
        for (const tagInclude& inc : includes) {
            const std::string where = path + ":" + std::to_string(inc.iLine) + ": ";
            if (!inc.bQuoted) {
                if (IsProduct(path) && !IsBackend(path) && std::regex_search(inc.sName, systemLibrary))
                    broken.push_back(where + "<" + inc.sName + "> outside the backends");
                continue;
            }
            if (!IsProduct(inc.sName) && !IsTestCode(inc.sName)) {
                broken.push_back(where + "\"" + inc.sName + "\" is not written from the repository's root");
                continue;
            }
            if (IsProduct(path) && IsTestCode(inc.sName)) {
                broken.push_back(where + "the program includes test code \"" + inc.sName + "\"");
                continue;
            }
            if (place < 0) continue;  // the support is as high as it reaches
            const int layer = layerOf(inc.sName);
            if (layer > place)
                broken.push_back(where + "the " + kLayerNames[place] + " layer includes \"" + inc.sName +
                                 "\" of the " + kLayerNames[layer] + " layer");
            const auto included = Rooms().find(RoomOf(inc.sName));
            if (rank != Rooms().end() && included != Rooms().end() && included->second > rank->second)
                broken.push_back(where + "the " + room + " room includes \"" + inc.sName + "\" of the " +
                                 included->first + " room above it");
        }
    }
    return broken;
}

TEST(Layers, TheTreeKeepsToItsLayers) {
    const std::vector<std::string> broken = LayerViolations(ZQ7_SOURCE_DIR);
    EXPECT_TRUE(broken.empty()) << JoinedLines(broken);
}

// The check itself, on a small tree: each kind of break is found, and what is allowed is not.
TEST(Layers, EachKindOfBreakIsFound) {
    const std::map<std::string, std::string> tree = {
        {"platform/core/A.h", "#include \"platform/core/B.h\"\n#include <glib.h>\n"},
        {"platform/core/B.h", "#include \"framework/core/C.h\"\n"},
        {"platform/ui/gtk/W.cpp", "#include <gtk/gtk.h>\n"},
        {"platform/ui/Plain.cpp", "#include <gtk/gtk.h>\n"},
        {"framework/core/C.h", "#include \"platform/core/A.h\"\n#include \"app/shell/D.h\"\n"},
        {"app/shell/D.h", "#include \"framework/core/C.h\"\n#include \"Near.h\"\n"},
        {"app/shell/E.cpp",
         "#include \"tests/support/Unit.h\"\n#include \"bench/Timing.h\"\n#include "
         "\"tools/pictures/Table.h\"\n"},
        {"bench/Timing.h", "#include \"app/shell/D.h\"\n"},
        {"bench/A_bench.cpp", "#include \"bench/Timing.h\"\n"},
        {"tests/support/Unit.h", "#include \"platform/core/A.h\"\n"},
        {"tests/support/Unit.cpp", "#include \"tests/support/Prefs.h\"\n"},
        {"tests/support/Prefs.h", "#include \"app/shell/D.h\"\n"},
        {"tests/support/Low.h", "#include \"platform/core/A.h\"\n"},
        {"tests/platform/core/Unit_test.cpp",
         "#include \"tests/support/Unit.h\"\n#include <alsa/asoundlib.h>\n"},
        {"tests/platform/core/Low_test.cpp", "#include \"tests/support/Low.h\"\n"},
        {"tests/app/shell/Unit_test.cpp",
         "#include \"tests/support/Unit.h\"\n#include \"tools/pictures/Table.h\"\n"},
        // The rooms: down and beside are allowed, up is not.
        {"app/core/S.h", "#include \"framework/core/C.h\"\n#include \"app/data/F.h\"\n"},
        {"app/data/F.h",
         "#include \"app/core/S.h\"\n#include \"app/audio/Y.h\"\n#include \"app/screens/P.h\"\n"},
        {"app/audio/Y.h", "#include \"app/data/F.h\"\n"},
        {"app/midi/M.cpp", "#include \"app/data/F.h\"\n#include \"app/shell/D.h\"\n"},
        {"app/screens/P.h", "#include \"app/midi/M.h\"\n#include \"app/core/S.h\"\n"},
        {"app/cli/C.cpp", "#include \"app/shell/D.h\"\n#include \"app/screens/P.h\"\n"},
        {"app/main.cpp", "#include \"app/shell/D.h\"\n"},
        {"app/extra/N.cpp", "#include \"app/core/S.h\"\n"},
    };
    const std::vector<std::string> broken = LayerViolations(CTestSourceTree("zq7-layers", tree).Root());

    const std::set<std::string> expected = {
        "platform/core/B.h:1: the platform layer includes \"framework/core/C.h\" of the framework layer",
        "platform/ui/Plain.cpp:1: <gtk/gtk.h> outside the backends",
        "framework/core/C.h:2: the framework layer includes \"app/shell/D.h\" of the app layer",
        "app/shell/D.h:2: \"Near.h\" is not written from the repository's root",
        "app/shell/E.cpp:1: the program includes test code \"tests/support/Unit.h\"",
        "app/shell/E.cpp:2: the program includes test code \"bench/Timing.h\"",
        "app/shell/E.cpp:3: the program includes test code \"tools/pictures/Table.h\"",
        // Unit.h itself is low, but its source needs the app through another support file.
        "tests/platform/core/Unit_test.cpp:1: the platform layer includes \"tests/support/Unit.h\" of the "
        "app "
        "layer",
        "app/core/S.h:2: the core room includes \"app/data/F.h\" of the data room above it",
        "app/data/F.h:3: the data room includes \"app/screens/P.h\" of the screens room above it",
        "app/midi/M.cpp:2: the midi room includes \"app/shell/D.h\" of the shell room above it",
        "app/extra/N.cpp: app/extra/ has no place among the rooms",
    };
    EXPECT_EQ(std::set<std::string>(broken.begin(), broken.end()), expected) << JoinedLines(broken);
}

}  // namespace
