// Pictures of the real program for people: makes a document of a user at work (ScreenshotDocument.h),
// starts the built editor on the display (a virtual one under `make screenshots`) with it, shows
// each page by its tab, then About and Preferences from the menus, and writes a PNG of each window
// into the folder given.
//   zq7-screenshots FOLDER
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ScreenshotDocument.h"
#include "tests/support/TracedProgram.h"
#include "tests/support/XwdImage.h"

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct tagBox {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The shown top-level window whose title holds the text, with its place on the screen.
bool FindWindow(Display* display, const std::string& title, tagBox* box) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name).find(title) != std::string::npos) {
                Window child = 0;
                XTranslateCoordinates(display, children[i], root, 0, 0, &box->x, &box->y, &child);
                box->id = children[i];
                box->width = attributes.width;
                box->height = attributes.height;
                found = true;
            }
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool WaitUntil(const std::function<bool()>& condition, int ms = 30000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

bool Xdo(const std::string& commands) {
    return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str()) == 0;
}

// The window's picture once the screen has stopped changing there (two captures alike, a fifth
// of a second apart), written as a PNG.
bool Picture(Display* display, const std::string& title, const std::string& path) {
    tagBox box;
    if (!WaitUntil([&] { return FindWindow(display, title, &box); })) {
        std::fprintf(stderr, "no window \"%s\"\n", title.c_str());
        return false;
    }
    auto region = [&](XwdImage& image) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x) pixels.push_back(image.Rgb(box.x + x, box.y + y));
        return pixels;
    };
    XwdImage image;
    std::vector<uint32_t> before;
    const bool settled = WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!image.CaptureRoot()) return false;
        std::vector<uint32_t> now = region(image);
        const bool same = now == before;
        before = std::move(now);
        return same;
    });
    if (!settled || !image.SavePng(path, box.x, box.y, box.width, box.height)) {
        std::fprintf(stderr, "no picture of \"%s\"\n", title.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zq7-screenshots FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::remove_all(folder + "/home", ec);
    std::filesystem::create_directories(folder, ec);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 1;
    }
    const std::string document = WriteScreenshotDocument(folder);
    if (document.empty()) return 1;
    CTracedProgram editor(ZQ7_EDITOR_PATH, folder + "/home", {document});
    CTracedProgram::tagContent content;
    if (!editor.WaitFirstFrame("ZQ7+ Editor", &content)) {
        std::fprintf(stderr, "the editor showed no window\n");
        return 1;
    }
    // The document is open once the window's title carries its name.
    const std::string title = std::filesystem::path(document).filename().string() + " - ZQ7+ Editor";
    tagBox main;
    if (!WaitUntil([&] { return FindWindow(display, title, &main); })) {
        std::fprintf(stderr, "the editor did not open %s\n", document.c_str());
        return 1;
    }
    Xdo("windowfocus --sync " + std::to_string(main.id));

    // The pages and the Global page's sub-pages by their tabs, at their middles in the content.
    struct tagPage {
        const char* file;
        int x, y;
    };
    const tagPage pages[] = {{"program-memory.png", 227, 54},
                             {"global-external-controllers.png", 386, 54},
                             {"global-settings.png", 223, 146},
                             {"sample-librarian.png", 68, 54}};
    bool ok = true;
    for (const tagPage& page : pages) {
        Xdo("mousemove --sync " + std::to_string(content.x + page.x) + " " +
            std::to_string(content.y + page.y) + " click 1 mousemove --sync " +
            std::to_string(content.x + 690) + " " + std::to_string(content.y + 520));
        ok = Picture(display, "ZQ7+ Editor", folder + "/" + page.file) && ok;
    }
    // Preferences and About from the menus, by their access keys; a menu slow to open on a busy
    // machine may miss its item's key, so the choice goes again until the window shows.
    auto choose = [&](const char* menu, const char* item, const char* title) {
        tagBox box;
        for (int attempt = 0; attempt < 4 && !FindWindow(display, title, &box); ++attempt) {
            Xdo("windowfocus --sync " + std::to_string(main.id) + " key " + menu + " sleep 1 key " + item);
            WaitUntil([&] { return FindWindow(display, title, &box); }, 5000);
        }
    };
    choose("alt+h", "a", "About");
    ok = Picture(display, "About", folder + "/about.png") && ok;
    choose("alt+e", "e", "Preferences");
    ok = Picture(display, "Preferences", folder + "/preferences.png") && ok;
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
