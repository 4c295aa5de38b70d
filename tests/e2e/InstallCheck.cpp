// The installed program as a user starts it, from wherever its tree was moved to, on the display (a
// virtual one under xvfb-run): with no folder named in the environment it finds its resources and
// its movie module from its own folder, draws its tool bar, and quits by its menu's shortcut.
//   zq7-install-check EDITOR HOME MODULE
// MODULE is the movie module the program must find, or "-" for a build without one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "tests/support/TracedProgram.h"
#include "tests/support/XwdImage.h"

namespace {

// The tool bar's band at the top of the window's content, with its buttons' captions.
constexpr int kToolBarHeight = 44;

int Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "install check: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    return 1;
}

// Whether the band holds a drawn tool bar: the light pixels of captions and many colours, where a
// window without its pictures is one colour.
bool ToolBarDrawn(const XwdImage& image, const CTracedProgram::tagContent& content, std::string* seen) {
    std::set<uint32_t> colours;
    int light = 0;
    for (int y = content.y; y < content.y + kToolBarHeight; ++y)
        for (int x = content.x; x < content.x + content.width; ++x) {
            const uint32_t rgb = image.Rgb(x, y);
            colours.insert(rgb);
            const int luminance =
                (int((rgb >> 16) & 0xFF) * 3 + int((rgb >> 8) & 0xFF) * 6 + int(rgb & 0xFF)) / 10;
            if (luminance >= 150) ++light;
        }
    *seen = std::to_string(colours.size()) + " colours, " + std::to_string(light) + " light pixels";
    return colours.size() >= 16 && light >= 200;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zq7-install-check EDITOR HOME MODULE\n");
        return 2;
    }
    const std::string module = argv[3];
    // An empty setting is none: the program looks for its resources from its own folder.
    CTracedProgram editor(argv[1], argv[2], {}, {{"ZQ7_RESOURCES", ""}});
    std::string line;
    if (module != "-") {
        if (!editor.WaitLine("movie import module: ", &line))
            return Fail("no trace of the movie import module");
        if (line.substr(line.find("movie import module: ") + 21) != module)
            return Fail("the movie import module is not the installed one", line);
    }
    CTracedProgram::tagContent content;
    if (!editor.WaitFirstFrame("ZQ7+ Editor", &content)) return Fail("the editor showed no window");
    if (content.width != 700 || content.height != 526) return Fail("the window's content is not 700 x 526");

    // The first frame may come before the screen shows it: looked at again for a while.
    XwdImage image;
    std::string seen = "no picture of the screen";
    bool drawn = false;
    for (int attempt = 0; attempt < 50 && !drawn; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        drawn = image.CaptureRoot() && ToolBarDrawn(image, content, &seen);
    }
    if (!drawn) return Fail("the tool bar is not drawn", seen);

    // Ctrl+Q to the focused window; a key that comes before the menu takes it is given again.
    // xdotool's own answer is not asked: the window it sent the key to may be gone before it ends.
    int status = -1;
    for (int attempt = 0; attempt < 4 && status < 0; ++attempt) {
        const int sent = std::system(
            "xdotool search --onlyvisible --name 'ZQ7\\+ Editor$' windowfocus --sync key ctrl+q >/dev/null "
            "2>&1");
        (void)sent;
        status = editor.WaitExit(10000);
    }
    if (status != 0) return Fail("the editor did not quit with status 0", std::to_string(status));
    std::printf("install check: the moved program drew its tool bar (%s) and quit\n", seen.c_str());
    return 0;
}
