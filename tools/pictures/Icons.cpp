// The program's icon and its files' icons. Each is drawn on a grid of 128 units scaled to the size
// asked for: the application's a panel tile with a waveform in an inset lane over the four bank
// LEDs, bank A lit; a file's a sheet of the panel with its corner turned, an amber mark of what it
// holds and, where there is room, its extension.
#include "tools/pictures/Icons.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr double kGrid = 128;
// The sizes of the hicolor theme's folders the desktop looks in; the window's own set is smaller.
constexpr int kDesktopSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// One unit on the grid, at least one pixel of the size drawn: the thin lines stay visible.
double Hairline(double size, double units) {
    return std::max(units, kGrid / size);
}

// A loop's waveform between x0 and x1 about the centre line cy, at most half tall: amber at the
// line, the dim amber at its peaks. The same curve every time.
void Waveform(cairo_t* cr, double x0, double x1, double cy, double half, int beats) {
    const int steps = 96;
    auto level = [&](int i) {
        const double t = double(i) / steps;
        const double beat = std::fmod(t * beats, 1.0);
        const double envelope = 0.25 + 0.75 * std::exp(-4.0 * beat);
        return half * envelope * (0.55 + 0.45 * std::fabs(std::sin(t * 37.0)));
    };
    cairo_move_to(cr, x0, cy);
    for (int i = 0; i <= steps; ++i) cairo_line_to(cr, x0 + (x1 - x0) * i / steps, cy - level(i));
    for (int i = steps; i >= 0; --i) cairo_line_to(cr, x0 + (x1 - x0) * i / steps, cy + level(i));
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - half, 0, cy + half);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::kWaveDim.r, pal::kWaveDim.g, pal::kWaveDim.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, pal::kAccent.r, pal::kAccent.g, pal::kAccent.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kWaveDim.r, pal::kWaveDim.g, pal::kWaveDim.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A round LED of the panel: lit amber with its glow, or the idle grey.
void RoundLed(cairo_t* cr, double cx, double cy, double r, bool lit) {
    if (lit) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r * 2.2);
        cairo_pattern_add_color_stop_rgba(glow, 0, pal::kAccent.r, pal::kAccent.g, pal::kAccent.b, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, pal::kAccent.r, pal::kAccent.g, pal::kAccent.b, 0);
        cairo_arc(cr, cx, cy, r * 2.2, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, lit ? pal::kAccent : pal::kIdle);
    cairo_fill(cr);
    if (lit) {
        cairo_arc(cr, cx - r * 0.25, cy - r * 0.25, r * 0.45, 0, 2 * M_PI);
        SetColor(cr, Hex(0xFFE7B8, 0.8));
        cairo_fill(cr);
    }
}

// A well sunk into the panel: its shadow at the top, its highlight below.
void Well(cairo_t* cr, double x, double y, double w, double h, double r, double size) {
    const double line = Hairline(size, 1.5);
    RoundedRect(cr, x, y, w, h, r);
    SetColor(cr, pal::kInsetShadow);
    cairo_fill(cr);
    RoundedRect(cr, x, y + line, w, h - line, r);
    SetColor(cr, pal::kInsetHighlight);
    cairo_fill(cr);
    RoundedRect(cr, x, y + line, w, h - 2 * line, r);
    SetColor(cr, pal::kLane);
    cairo_fill(cr);
}

void DrawApplication(cairo_t* cr, double size) {
    const bool small = size <= 24;
    const double m = small ? 4 : 8, r = small ? 18 : 22;
    // The tile: its dark border, the panel's gradient, the highlight along its top.
    RoundedRect(cr, m, m, kGrid - 2 * m, kGrid - 2 * m, r);
    SetColor(cr, pal::kInsetShadow);
    cairo_fill(cr);
    const double line = Hairline(size, 2);
    RoundedRect(cr, m + line, m + line, kGrid - 2 * (m + line), kGrid - 2 * (m + line), r - line);
    VerticalGradient(cr, m, kGrid - m, Shade(pal::kPanelTop, 1.25), pal::kPanelBottom);
    cairo_fill(cr);
    cairo_save(cr);
    RoundedRect(cr, m + line, m + line, kGrid - 2 * (m + line), kGrid - 2 * (m + line), r - line);
    cairo_clip(cr);
    cairo_rectangle(cr, m, m + line, kGrid - 2 * m, line);
    SetColor(cr, pal::kInsetHighlight);
    cairo_fill(cr);
    cairo_restore(cr);
    if (small) {
        // Only the lane and its wave: four LEDs would be a pixel each.
        Well(cr, 16, 26, 96, 76, 10, size);
        Waveform(cr, 22, 106, 64, 34, 2);
        return;
    }
    Well(cr, 20, 24, 88, 60, 8, size);
    Waveform(cr, 26, 102, 54, 24, 4);
    // The bank LEDs, A lit.
    for (int bank = 0; bank < 4; ++bank) RoundLed(cr, 34 + bank * 20, 101, 5.5, bank == 0);
}

// The sheet of a file: the panel's gradient, its border, its top right corner turned down.
void Sheet(cairo_t* cr, double size) {
    const double x0 = 22, y0 = 8, x1 = 106, y1 = 120, fold = 26;
    auto outline = [&](double inset) {
        cairo_move_to(cr, x0 + inset, y0 + inset);
        cairo_line_to(cr, x1 - fold, y0 + inset);
        cairo_line_to(cr, x1 - inset, y0 + fold);
        cairo_line_to(cr, x1 - inset, y1 - inset);
        cairo_line_to(cr, x0 + inset, y1 - inset);
        cairo_close_path(cr);
    };
    outline(0);
    SetColor(cr, pal::kInsetShadow);
    cairo_fill(cr);
    const double line = Hairline(size, 2);
    outline(line);
    VerticalGradient(cr, y0, y1, Shade(pal::kPanelTop, 1.3), pal::kPanelBottom);
    cairo_fill(cr);
    // The corner turned down, lit from above.
    cairo_move_to(cr, x1 - fold, y0 + line);
    cairo_line_to(cr, x1 - fold, y0 + fold);
    cairo_line_to(cr, x1 - line, y0 + fold);
    cairo_close_path(cr);
    SetColor(cr, pal::kIdle);
    cairo_fill(cr);
}

void DrawDocument(cairo_t* cr, EIcon icon, double size, const tagFonts& fonts) {
    Sheet(cr, size);
    const bool labelled = size >= 48;
    const double cy = labelled ? 60 : 70;
    switch (icon) {
        case EIcon::kAllData:
            // A bank's wave over the four bank LEDs: the whole unit.
            Well(cr, 32, cy - 24, 62, 34, 6, size);
            Waveform(cr, 36, 90, cy - 7, 12, 3);
            for (int bank = 0; bank < 4; ++bank) RoundLed(cr, 40 + bank * 15, cy + 22, 4.5, bank == 0);
            break;
        case EIcon::kSample:
            Well(cr, 32, cy - 26, 62, 52, 6, size);
            Waveform(cr, 36, 90, cy, 20, 2);
            break;
        case EIcon::kMemories:
            // The eight memories, the first chosen.
            for (int i = 0; i < 8; ++i) {
                const double x = 34 + (i % 4) * 15, y = cy - 22 + (i / 4) * 24;
                RoundedRect(cr, x, y, 12, 18, 3);
                SetColor(cr, i == 0 ? pal::kAccent : pal::kIdle);
                cairo_fill(cr);
            }
            break;
        case EIcon::kGlobal:
            // Three sliders of the settings, their knobs amber.
            for (int i = 0; i < 3; ++i) {
                const double x = 44 + i * 19, knob = cy - 16 + i * 14 - (i == 2 ? 22 : 0);
                RoundedRect(cr, x - 2.5, cy - 26, 5, 52, 2.5);
                SetColor(cr, pal::kInsetShadow);
                cairo_fill(cr);
                RoundedRect(cr, x - 7, knob - 4, 14, 8, 3);
                SetColor(cr, pal::kAccent);
                cairo_fill(cr);
            }
            break;
        case EIcon::kApplication:
            break;
    }
    if (!labelled) return;
    static const char* const kExtensions[] = {"", "Q7A", "Q7S", "Q7P", "Q7G"};
    fonts.mBold.Use(cr, 17, false);
    CenteredText(cr, kExtensions[int(icon)], 63, 102, pal::kCaption);
}

struct tagIconFile {
    EIcon icon;
    const char* name;  // the desktop's name of it; null for the application's own id
};

const tagIconFile kIconFiles[] = {
    {EIcon::kApplication, nullptr},
    {EIcon::kAllData, "application-x-zq7-all-data"},
    {EIcon::kSample, "application-x-zq7-sample"},
    {EIcon::kMemories, "application-x-zq7-program-memories"},
    {EIcon::kGlobal, "application-x-zq7-global-data"},
};

// The window's icons: the sizes the window system picks from for a title bar, a task bar and a
// window switcher, up to the largest the toolkit hands on to an X window.
const tagPictureEntry kWindowIcons[] = {
    {"AppIcon16", 16, 16, 1, "The window's icon, 16 x 16"},
    {"AppIcon24", 24, 24, 1, "The window's icon, 24 x 24"},
    {"AppIcon32", 32, 32, 1, "The window's icon, 32 x 32"},
    {"AppIcon48", 48, 48, 1, "The window's icon, 48 x 48"},
    {"AppIcon64", 64, 64, 1, "The window's icon, 64 x 64"},
    {"AppIcon128", 128, 128, 1, "The window's icon, 128 x 128"},
};

std::vector<uint32_t> IconPixels(EIcon icon, int size, const tagFonts& fonts) {
    CPicture picture(size, size);
    cairo_scale(picture.Cr(), size / kGrid, size / kGrid);
    DrawIcon(picture.Cr(), icon, size, fonts);
    return picture.Pixels();
}

bool MakeFolder(const char* program, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) return true;
    std::fprintf(stderr, "%s: cannot make %s\n", program, folder.c_str());
    return false;
}

}  // namespace

void DrawIcon(cairo_t* cr, EIcon icon, double size, const tagFonts& fonts) {
    cairo_save(cr);
    if (icon == EIcon::kApplication)
        DrawApplication(cr, size);
    else
        DrawDocument(cr, icon, size, fonts);
    cairo_restore(cr);
}

bool WriteWindowIcons(const char* program, const std::string& resources, const tagFonts& fonts,
                      std::vector<tagDrawnPicture>* drawn) {
    for (const tagPictureEntry& entry : kWindowIcons) {
        drawn->push_back({&entry, IconPixels(EIcon::kApplication, entry.iWidth, fonts)});
        const std::string path = resources + "/" + entry.pName + ".png";
        if (!WritePng(path, entry.iWidth, entry.iWidth, drawn->back().aPixels)) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
            return false;
        }
    }
    return true;
}

bool WriteDesktopIcons(const char* program, const std::string& folder, const std::string& applicationId,
                       const tagFonts& fonts) {
    for (const tagIconFile& file : kIconFiles) {
        const std::string kind = file.name ? "mimetypes" : "apps";
        const std::string name = file.name ? file.name : applicationId;
        for (int size : kDesktopSizes) {
            const std::string dir =
                folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/" + kind;
            if (!MakeFolder(program, dir)) return false;
            if (!WritePng(dir + "/" + name + ".png", size, size, IconPixels(file.icon, size, fonts))) {
                std::fprintf(stderr, "%s: cannot write %s/%s.png\n", program, dir.c_str(), name.c_str());
                return false;
            }
        }
        // The scalable one, drawn as at the largest size.
        const std::string dir = folder + "/hicolor/scalable/" + kind;
        if (!MakeFolder(program, dir)) return false;
        const std::string path = dir + "/" + name + ".svg";
        cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), kGrid, kGrid);
        cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_1);
        cairo_t* cr = cairo_create(svg);
        DrawIcon(cr, file.icon, kDesktopSizes[std::size(kDesktopSizes) - 1], fonts);
        cairo_destroy(cr);
        cairo_surface_finish(svg);
        const bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(svg);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
            return false;
        }
    }
    return true;
}
