// The interface's pictures, each drawn frame by frame into the size its table row gives.
#include "tools/pictures/Pictures.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/screens/T2840AboutWords.h"
#include "app/screens/T2840ButtonLabels.h"
#include "tools/pictures/PageArt.h"

// Finds a table row's drawing by its name and paints it into the picture through cairo. Button and
// tab strips go through PaintFrames, which enters one cell after another and calls a FramePainter
// with that cell's state and pressed flag; the painter works from its own cell's corner.
// Backgrounds fill the panel first and lay the page's art over it, so that order matters. The
// painters share one cairo context, where a path, font or colour stays until it is used up,
// replaced or restored. Painters that write text hold the fonts by reference, so the fonts must
// outlive them.
void PaintFrames(CPicture& picture, const tagPictureEntry& entry, const FramePainter& paint) {
    cairo_t* cr = picture.Cr();
    for (int f = 0; f < entry.iFrames; ++f) {
        // The cell's origin and clip last until the restore below. Without the pair the next cell
        // would be entered from inside this one and its offset, counted from the picture's top,
        // would add to the old one.
        cairo_save(cr);
        picture.EnterCell(f * entry.iFrameHeight, entry.iWidth, entry.iFrameHeight);
        // Frames come in released and pressed pairs: frame 0 is state 0 released, 1 is state 0
        // pressed, 2 is state 1 released, 3 is state 1 pressed. A strip in any other order can't
        // use this function.
        paint(cr, entry.iWidth, entry.iFrameHeight, f / 2, f % 2 == 1);
        cairo_restore(cr);
    }
}

namespace {

// The window rows a background starts at, so the panel's gradient runs on across the pictures
// that meet in the main window.
constexpr double kToolBarTop = 0, kPageTop = 87, kGlobalBodyTop = 87 + 81;

// ---- icons, 14 x 14 around their centre, stroked in the label colour ----

void IconStroke(cairo_t* cr, const tagColor& c) {
    // Strokes the path the caller has built, and cairo_stroke then clears it, so an icon must be
    // complete before this call. The width, join and cap stay set afterwards.
    SetColor(cr, c);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The outline is 13 wide and 9 high with its raised tab at the upper left; a second subpath draws
// the flap line across it. With cx on a whole pixel the upright sides fall on half pixels, which
// keeps thin lines sharp.
void FolderIcon(cairo_t* cr, double cx, double cy, const tagColor& c) {
    const double x = cx - 6.5, y = cy - 5;
    cairo_move_to(cr, x, y + 1);
    cairo_line_to(cr, x + 4.5, y + 1);
    cairo_line_to(cr, x + 6, y + 2.5);
    cairo_line_to(cr, x + 13, y + 2.5);
    cairo_line_to(cr, x + 13, y + 10);
    cairo_line_to(cr, x, y + 10);
    cairo_close_path(cr);
    cairo_move_to(cr, x, y + 4.5);
    cairo_line_to(cr, x + 13, y + 4.5);
    IconStroke(cr, c);
}

// An 11 x 11 outline with its upper right corner cut off. The shutter at the top and the label at
// the bottom are rectangles added to the same path, so one stroke draws the three parts.
void DiskIcon(cairo_t* cr, double cx, double cy, const tagColor& c) {
    const double x = cx - 5.5, y = cy - 5.5;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 9, y);
    cairo_line_to(cr, x + 11, y + 2);
    cairo_line_to(cr, x + 11, y + 11);
    cairo_line_to(cr, x, y + 11);
    cairo_close_path(cr);
    cairo_rectangle(cr, x + 3, y, 5, 3.5);
    cairo_rectangle(cr, x + 2.5, y + 6.5, 6, 4.5);
    IconStroke(cr, c);
}

// An arrow into (down) or out of (up) a tray.
void TransferIcon(cairo_t* cr, double cx, double cy, bool down, const tagColor& c) {
    // The shaft is the same for both directions; only the end that gets the head changes. The
    // tray's sides start at cy + 2, level with the shaft's lower end, and its floor lies at cy +
    // 5.5.
    const double top = cy - 6, bottom = cy + 2;
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, bottom);
    if (down) {
        cairo_move_to(cr, cx - 3.5, bottom - 3.5);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, cx + 3.5, bottom - 3.5);
    } else {
        cairo_move_to(cr, cx - 3.5, top + 3.5);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + 3.5, top + 3.5);
    }
    cairo_move_to(cr, cx - 6, cy + 2);
    cairo_line_to(cr, cx - 6, cy + 5.5);
    cairo_line_to(cr, cx + 6, cy + 5.5);
    cairo_line_to(cr, cx + 6, cy + 2);
    IconStroke(cr, c);
}

// The body is filled and the sound waves are stroked. The fill clears the body's path, so the
// later stroke touches the arcs alone; without sound the function ends after the body.
void SpeakerIcon(cairo_t* cr, double cx, double cy, bool sounding, const tagColor& c) {
    cairo_move_to(cr, cx - 6, cy - 2.5);
    cairo_line_to(cr, cx - 3.5, cy - 2.5);
    cairo_line_to(cr, cx + 0.5, cy - 6);
    cairo_line_to(cr, cx + 0.5, cy + 6);
    cairo_line_to(cr, cx - 3.5, cy + 2.5);
    cairo_line_to(cr, cx - 6, cy + 2.5);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
    if (!sounding) return;
    for (double r : {4.0, 7.0}) {
        // An arc joins itself to the current point with a straight line. The new subpath prevents
        // that, or a line would run from the end of the first wave to the start of the second.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.5, cy, r, -M_PI / 4, M_PI / 4);
    }
    IconStroke(cr, c);
}

// Up and down swap the rows of tip and base around the same centre. With cy 10 and h 4, up puts
// the tip at 8 and the base at 12, down the other way round.
void Triangle(cairo_t* cr, double cx, double cy, double w, double h, bool up, const tagColor& c) {
    const double tip = up ? cy - h / 2 : cy + h / 2, base = up ? cy + h / 2 : cy - h / 2;
    cairo_move_to(cr, cx - w / 2, base);
    cairo_line_to(cr, cx + w / 2, base);
    cairo_line_to(cr, cx, tip);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

// ---- buttons ----

// The label the program names the picture's button by, in capitals where the look wants them.
std::string LabelOf(const std::string& bitmap, bool upperCase) {
    const char* label = T2840FindButtonLabel(bitmap.c_str());
    // A picture without a label gives an empty text, so its button is still drawn, without words.
    std::string text = label ? label : "";
    // The cast matters because toupper is undefined for negative values, which a plain char may
    // hold for codes above 127.
    if (upperCase)
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Receive and transmit share one drawing that differs in the arrow's direction; kNone also takes
// no room beside the label.
enum class EIcon { kNone, kFolder, kDisk, kReceive, kTransmit };

// A command button: an icon and a label, centred together.
FramePainter CommandButton(const tagFonts& fonts, std::string label, EIcon icon, bool upperCase) {
    // The label is copied into the painter but the fonts are only referred to. The state is left
    // unnamed because these buttons look the same in whatever state they are drawn.
    return [&fonts, label, icon, upperCase](cairo_t* cr, double w, double h, int, bool pressed) {
        ButtonFace(cr, 0, 0, w, h, pressed);
        // A pressed button moves its contents down one pixel while the face stays in its cell. The
        // other button painters use the same shift.
        const double dy = pressed ? 1 : 0;
        if (upperCase)
            fonts.mBold.Use(cr, 10);
        else
            fonts.mRegular.Use(cr, 11);
        // The width is measured in the font that is current, so the font must be chosen before
        // this line.
        const double text = TextInkWidth(cr, label.c_str());
        const double iconWidth = icon == EIcon::kNone ? 0 : 20;
        // Icon and label are centred as one block, the icon taking 14 pixels and a gap of 6. With
        // w 100 and a text of 40 the block starts at 20, the icon's centre is at 27 and the text's
        // at 60. Without an icon the block starts at 30 and the text's centre is at 50. Rounding
        // keeps the icon on whole pixels.
        const double left = std::round((w - text - iconWidth) / 2);
        const tagColor ink = pal::kLabel;
        const double cy = h / 2 + dy;
        switch (icon) {
            case EIcon::kFolder:
                FolderIcon(cr, left + 7, cy, ink);
                break;
            case EIcon::kDisk:
                DiskIcon(cr, left + 7, cy, ink);
                break;
            case EIcon::kReceive:
            case EIcon::kTransmit:
                TransferIcon(cr, left + 7, cy, icon == EIcon::kReceive, ink);
                break;
            case EIcon::kNone:
                break;
        }
        CenteredText(cr, label.c_str(), left + iconWidth + text / 2, cy, ink);
    };
}

// A selector with an LED bar along its left edge and a big label; the selected state lights both.
FramePainter SelectorButton(const tagFonts& fonts, std::string label, double textSize, double ledWidth) {
    return [&fonts, label, textSize, ledWidth](cairo_t* cr, double w, double h, int state, bool pressed) {
        ButtonFace(cr, 0, 0, w, h, pressed);
        const double dy = pressed ? 1 : 0;
        // The bar's place and height follow the button's height, rounded to whole pixels: h 40
        // gives a bar at x 8, 22 high, starting at row 9.
        const double ledX = std::round(h * 0.2), ledH = std::round(h * 0.55);
        Led(cr, ledX, std::round((h - ledH) / 2) + dy, ledWidth, ledH, state == 1);
        fonts.mBold.Use(cr, textSize);
        // The label is centred in the room to the right of the bar, not in the whole button. With
        // the bar at 8, 4 wide, in a button 60 wide, the centre is (8 + 4 + 60) / 2 = 36.
        CenteredText(cr, label.c_str(), (ledX + ledWidth + w) / 2, h / 2 + dy,
                     state == 1 ? pal::kAccent : pal::kLabel);
    };
}

// A two-state button with a small LED bar centred on its top edge.
FramePainter PlayTypeButton(const tagFonts& fonts, std::string label) {
    return [&fonts, label](cairo_t* cr, double w, double h, int state, bool pressed) {
        ButtonFace(cr, 0, 0, w, h, pressed);
        const double dy = pressed ? 1 : 0;
        Led(cr, std::round(w / 2 - 9), 4 + dy, 18, 3, state == 1);
        fonts.mRegular.Use(cr, 11);
        // The label sits 3 pixels below the middle to leave room for the LED, which covers rows 4
        // to 6 when released.
        CenteredText(cr, label.c_str(), w / 2, h / 2 + 3 + dy, state == 1 ? pal::kTitle : pal::kCaption);
    };
}

// A small number button: grey when off, amber when on.
FramePainter BeatButton(const tagFonts& fonts, std::string label) {
    return [&fonts, label](cairo_t* cr, double w, double h, int state, bool pressed) {
        ButtonFace(cr, 0, 0, w, h, pressed, state == 1);
        // Labels of two or more characters take the smaller size so that they fit the narrow
        // button.
        fonts.mBold.Use(cr, label.size() > 1 ? 9.5 : 11);
        CenteredText(cr, label.c_str(), w / 2, h / 2 + (pressed ? 1 : 0),
                     state == 1 ? pal::kDarkLabel : pal::kLabel);
    };
}

// A plain face whose caption the control draws: grey, or amber while selected.
void CaptionFace(cairo_t* cr, double w, double h, int state, bool pressed) {
    // Needs neither fonts nor a label, so DrawPicture hands this function over directly as the
    // painter.
    ButtonFace(cr, 0, 0, w, h, pressed, state == 1);
}

void SliceTrigger(cairo_t* cr, double w, double h, int state, bool pressed) {
    ButtonFace(cr, 0, 0, w, h, pressed);
    const double dy = pressed ? 1 : 0;
    Led(cr, std::round(w / 2 - 7), 4 + dy, 14, 3, state == 1);
    // The pad lies below the LED with 5 pixels free at the sides. In a released cell 50 high it
    // covers rows 10 to 44 and leaves 5 below; pressing moves it down by one without changing its
    // size.
    const double px = 5, py = 10 + dy, pw = w - 10, ph = h - 15;
    if (state == 1) {
        RoundedRect(cr, px, py, pw, ph, 2.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, py, 0, py + ph);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.80, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.60, 0.16);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern while it is the source, so this call
        // only gives up ours. Leaving it out would leak a pattern for each lit frame.
        cairo_pattern_destroy(p);
        // The outline is drawn half a pixel inside the pad, so a line of width 1 covers whole
        // pixels instead of blurring over two.
        RoundedRect(cr, px + 0.5, py + 0.5, pw - 1, ph - 1, 2.5);
        SetColor(cr, Hex(0x6A4408, 0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        Inset(cr, px, py, pw, ph, 2.5, Hex(0x23262C));
    }
}

void PreviewButton(cairo_t* cr, double w, double h, int state, bool pressed) {
    // State 0 is shown while the preview plays, state 1 while it is stopped.
    const bool playing = state == 0;
    ButtonFace(cr, 0, 0, w, h, pressed);
    const double dy = pressed ? 1 : 0;
    Led(cr, 7, std::round(h / 2 - 3) + dy, 6, 6, playing);
    // The speaker has its waves in both states; playing shows in the colour and in the LED.
    SpeakerIcon(cr, 27, h / 2 + dy, true, playing ? pal::kAccent : pal::kLabel);
}

void SmallArrow(cairo_t* cr, double w, double h, bool up, bool pressed) {
    // Both arrow pictures share this drawing. They have no second state, so the lit argument is
    // fixed at false.
    ButtonFace(cr, 0, 0, w, h, pressed, false, 2.0);
    Triangle(cr, w / 2, h / 2 + (pressed ? 1 : 0), 7, 4, up, pal::kLabel);
}

void CheckBox(cairo_t* cr, double w, double h, int state, bool pressed) {
    // Both states draw a full rounded box and a second one a pixel smaller on each side, and what
    // remains of the first is the border. Pressing darkens the amber face of a checked box, but
    // lightens the border of an empty one.
    if (state == 1) {
        RoundedRect(cr, 0, 0, w, h, 2.5);
        SetColor(cr, Hex(0x5C3A08));
        cairo_fill(cr);
        RoundedRect(cr, 1, 1, w - 2, h - 2, 2);
        SetColor(cr, pressed ? Shade(pal::kAccent, 0.85) : pal::kAccent);
        cairo_fill(cr);
        // The tick's points are fixed numbers and don't follow w and h, so a new size in the table
        // row needs them adjusted too.
        cairo_move_to(cr, 3.2, 6.8);
        cairo_line_to(cr, 5.6, 9.2);
        cairo_line_to(cr, 9.9, 3.9);
        SetColor(cr, pal::kDarkLabel);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        return;
    }
    RoundedRect(cr, 0, 0, w, h, 2.5);
    SetColor(cr, pressed ? Hex(0x8A919C) : Hex(0x6A717D));
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, w - 2, h - 2, 2);
    SetColor(cr, pal::kReadout);
    cairo_fill(cr);
}

// A page tab: the active one takes the panel's colour and joins the page below it; the others sit
// one step darker behind a border.
FramePainter Tab(const tagFonts& fonts, std::string label, double windowTop) {
    return [&fonts, label, windowTop](cairo_t* cr, double w, double h, int state, bool pressed) {
        const bool active = state == 1;
        const double top = 3, dy = pressed ? 1 : 0;
        // The tab starts 3 rows below the cell's top, and those rows are left unpainted. The shape
        // is first filled in the border colour, and the face drawn over it leaves one pixel at the
        // sides and the top.
        TopRoundedRect(cr, 0, top, w, h - top, 4);
        SetColor(cr, pal::kBorder);
        cairo_fill(cr);
        cairo_save(cr);
        // The height decides whether a bottom border remains. In a cell 30 high the active face
        // runs from row 4 to 31, past the cell's end, so it opens into the page below. The
        // inactive one ends at 29 and leaves one row of border.
        TopRoundedRect(cr, 1, top + 1, w - 2, h - top - (active ? 0 : 2), 3);
        cairo_clip(cr);
        if (active) {
            // The panel's gradient is placed by the window row the tab starts at, so that the
            // active tab's colour meets the page without a step.
            FillPanel(cr, 0, 0, w, h, windowTop);
            if (pressed) {
                cairo_rectangle(cr, 0, 0, w, h);
                SetColor(cr, Hex(0x000000, 0.15));
                cairo_fill(cr);
            }
            // The accent strip is a plain rectangle; the clip set above rounds its ends to the
            // tab's corners.
            PixelRect(cr, 1, top + 1, w - 2, 2);
            SetColor(cr, pal::kAccent);
            cairo_fill(cr);
        } else {
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, h);
            const tagColor a = Shade(Hex(0x1A1D21), pressed ? 0.85 : 1),
                           b = Shade(Hex(0x131518), pressed ? 0.85 : 1);
            cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            PixelRect(cr, 1, top + 1, w - 2, 1);
            SetColor(cr, Hex(0x2A2E35));
            cairo_fill(cr);
        }
        // Ends the clip to the face before the label is written, so the label is bound by the cell
        // alone.
        cairo_restore(cr);
        fonts.mBold.Use(cr, 10);
        // The centre is taken between the tab's top and the cell's bottom, then lowered by one: h
        // 30 gives 33 / 2 + 1 = 17.5, and one more while pressed.
        CenteredText(cr, label.c_str(), w / 2, (h + top) / 2 + 1 + dy, active ? pal::kTitle : Hex(0x8C95A2));
    };
}

// ---- displays ----

void LevelMeter(cairo_t* cr, double w, double h) {
    // -48 to 0 dB over the width: 8 pixels a dB, a segment of 3 pixels every 4.
    for (int x = 0; x + 3 <= int(w); x += 4) {
        // A segment takes its colour from the level at its middle pixel. At 384 wide, x 284 gives
        // -12.3 dB and stays green, x 288 gives -11.8 and is amber, and x 360 gives -2.8 and is
        // red. A last piece narrower than 3 pixels isn't drawn.
        const double db = -48.0 + (x + 1.5) * 48.0 / w;
        const tagColor c = db < -12 ? pal::kMeterGreen : db < -3 ? pal::kAccent : pal::kMeterRed;
        PixelRect(cr, x, 0, 3, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        const tagColor hi = Mix(c, Hex(0xFFFFFF), 0.35), lo = Shade(c, 0.8);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.45, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void WaveImage(cairo_t* cr, double w, double h) {
    // Two lanes of 63 rows: amber at each lane's centre line, darker towards its peaks.
    const int lane = int(h) / 2, centre = lane / 2;
    for (int y = 0; y < int(h); ++y) {
        // The distance from the lane's centre runs from 0 to 1. With h 126 a lane is 63 rows and
        // its centre 31, so rows 0 and 62 give 1, row 31 gives 0, and row 63 starts the second
        // lane at 1 again. The height must be at least 4, because centre is the divisor.
        const double d = std::min(1.0, std::abs((y % lane) - centre) / double(centre));
        // The power below 1 makes the colour fall off faster near the centre line: half way out,
        // 0.5 becomes about 0.55.
        SetColor(cr, Mix(pal::kAccent, pal::kWaveDim, std::pow(d, 0.85)));
        PixelRect(cr, 0, y, w, 1);
        cairo_fill(cr);
    }
}

// The seven XY-pad patterns on an 8 x 8 grid of LEDs.
const char* const kPadPatterns[7][8] = {
    {"...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##..."},
    {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
    {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"},
    {"########", "#......#", "#.####.#", "#.#..#.#", "#.#..#.#", "#.####.#", "#......#", "########"},
    {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"},
    {"...##...", "..####..", ".######.", "########", "...##...", "...##...", "...##...", "...##..."},
    {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."},
};

// The frame number picks the pattern directly, so the table row may not have more than the seven
// frames listed above.
void PadPattern(cairo_t* cr, double w, double h, int frame) {
    Inset(cr, 0, 0, w, h, 6, pal::kReadout);
    // A margin of 7 remains on both sides. With w 94 the pitch is 10 and the dots' centres run
    // from 12 to 82. The rows use the same pitch, so the cell is expected to be square.
    const double pitch = (w - 14) / 8;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const double cx = 7 + pitch * (col + 0.5), cy = 7 + pitch * (row + 0.5);
            const bool lit = kPadPatterns[frame][row][col] == '#';
            // The glow goes down before its dot, which is painted over it. Its radius of 0.48
            // pitch keeps neighbouring glows apart: at pitch 10 they are 9.6 across.
            if (lit) {
                cairo_arc(cr, cx, cy, pitch * 0.48, 0, 2 * M_PI);
                SetColor(cr, Hex(0xFFB547, 0.18));
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, pitch * 0.28, 0, 2 * M_PI);
            SetColor(cr, lit ? pal::kAccent : Hex(0x2A2E35));
            cairo_fill(cr);
        }
}

// ---- backgrounds ----

// The line under a row of tabs: where no tab stands, the tabs' bottom border runs on.
void TabBaseLine(cairo_t* cr, double w, double y) {
    // Must follow the panel fill, which would cover it. Callers pass h - 1, the picture's last
    // row, where the next picture begins.
    PixelRect(cr, 0, y, w, 1);
    SetColor(cr, pal::kBorder);
    cairo_fill(cr);
}

void ToolBar(cairo_t* cr, const tagFonts& fonts, double w, double h) {
    FillPanel(cr, 0, 0, w, h, kToolBarTop);
    TabBaseLine(cr, w, h - 1);
    // The program's mark at the right of the button row.
    fonts.mBold.Use(cr, 19);
    // Both words are measured in the font they are later drawn with, which is why the fonts are
    // set twice. The start must be known before the first word is written.
    const double mark = TextInkWidth(cr, "ZQ7+");
    fonts.mRegular.Use(cr, 13);
    // Works back from a right margin of 16: with w 900 and words 45 and 38 wide, 900 - 16 - 45 - 7
    // - 38 puts the start at 794. The underline then spans the 90 pixels up to 884.
    const double left = std::round(w - 16 - mark - 7 - TextInkWidth(cr, "Editor"));
    fonts.mBold.Use(cr, 19);
    cairo_move_to(cr, left, 26);
    SetColor(cr, pal::kTitle);
    cairo_show_text(cr, "ZQ7+");
    fonts.mRegular.Use(cr, 13);
    cairo_move_to(cr, left + mark + 7, 26);
    SetColor(cr, pal::kCaption);
    cairo_show_text(cr, "Editor");
    PixelRect(cr, left, 31, w - 16 - left, 2);
    SetColor(cr, pal::kAccent);
    cairo_fill(cr);
}

void About(cairo_t* cr, const tagFonts& fonts, double w, double h) {
    FillPanel(cr, 0, 0, w, h, 0, h);
    // A touch pad with a stroke across it, lit where the finger rests.
    const double px = 80, py = 34, ps = 140;
    Inset(cr, px, py, ps, ps, 10, pal::kReadout);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 8; ++i) {
        // Seven lines each way divide the pad into eight. They are rounded and moved half a pixel
        // to stay sharp: i 1 gives 97.5, then 98.5. The loop only gathers them, and a single
        // stroke after it draws them together.
        const double t = px + ps * i / 8.0;
        cairo_move_to(cr, std::round(t) + 0.5, py + 6);
        cairo_line_to(cr, std::round(t) + 0.5, py + ps - 6);
        cairo_move_to(cr, px + 6, std::round(py + ps * i / 8.0) + 0.5);
        cairo_line_to(cr, px + ps - 6, std::round(py + ps * i / 8.0) + 0.5);
    }
    SetColor(cr, Hex(0x1E2228));
    cairo_stroke(cr);
    cairo_move_to(cr, px + 24, py + ps - 30);
    // The curve ends at px + 104, py + 46, which is also the centre of the glow and the dot below;
    // moving one means moving the others.
    cairo_curve_to(cr, px + 50, py + 40, px + 90, py + 120, px + 104, py + 46);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0xFFB547, 0.35));
    cairo_stroke(cr);
    // Discs from large and faint to small and strong: radius 15 at 0.07, 12 at 0.14, 9 at 0.21 and
    // 6 at 0.28. They lie over one another, so the light grows towards the middle.
    for (int i = 4; i >= 1; --i) {
        cairo_arc(cr, px + 104, py + 46, 3.0 + i * 3.0, 0, 2 * M_PI);
        SetColor(cr, Hex(0xFFB547, 0.07 * (5 - i)));
        cairo_fill(cr);
    }
    cairo_arc(cr, px + 104, py + 46, 4.5, 0, 2 * M_PI);
    SetColor(cr, pal::kAccent);
    cairo_fill(cr);

    fonts.mBold.Use(cr, 30);
    CenteredText(cr, kT2840AboutHeading, w / 2, 204, pal::kTitle);
    PixelRect(cr, w / 2 - 60, 224, 120, 2);
    SetColor(cr, pal::kAccent);
    cairo_fill(cr);
    fonts.mRegular.Use(cr, 11);
    CenteredText(cr, kT2840AboutSubheading, w / 2, 239, pal::kCaption);
}

// The page's own art over its panel; a fault of the art (a caption under a control) is told and
// fails the picture.
bool PaintArtOf(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture) {
    const tagT2840PageArt* art = nullptr;
    std::vector<tagT2840LaidControl> laid;
    std::string error;
    // A row without page art counts as success. The art pointer is used only after this call has
    // returned true.
    if (!FindPageArt(entry, &art, &laid)) return true;
    if (PaintPageArt(*art, laid, fonts, picture, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", entry.pName, error.c_str());
    return false;
}

bool IsName(const tagPictureEntry& entry, const char* name) {
    return !std::strcmp(entry.pName, name);
}

bool StartsWith(const tagPictureEntry& entry, const char* prefix) {
    return !std::strncmp(entry.pName, prefix, std::strlen(prefix));
}

}  // namespace

// A false result means either that no branch knows the name or that the page's art failed. In the
// second case the panel has already been painted, so the picture isn't left as it was.
bool DrawPicture(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture) {
    cairo_t* cr = picture.Cr();
    const double w = entry.iWidth, h = entry.iFrameHeight;
    const std::string name = entry.pName;
    struct Command {
        const char* name;
        EIcon icon;
        bool upper;
    };
    // The name serves twice, to match the row and to look up the label. The last value decides
    // both the capitals and the font, so it goes to LabelOf and to CommandButton alike.
    static const Command kCommands[] = {
        {"ButtonAllOpen", EIcon::kFolder, true},          {"ButtonAllSave", EIcon::kDisk, true},
        {"ButtonAllReceive", EIcon::kReceive, true},      {"ButtonAllTransmit", EIcon::kTransmit, true},
        {"ButtonProgramLoad", EIcon::kFolder, false},     {"ButtonProgramSave", EIcon::kDisk, false},
        {"ButtonProgramReceive", EIcon::kReceive, false}, {"ButtonProgramTransmit", EIcon::kTransmit, false},
        {"ButtonGlobalLoad", EIcon::kFolder, false},      {"ButtonGlobalSave", EIcon::kDisk, false},
        {"ButtonGlobalReceive", EIcon::kReceive, false},  {"ButtonGlobalTransmit", EIcon::kTransmit, false},
        {"ButtonSampleImport", EIcon::kNone, false},      {"ButtonSampleExport", EIcon::kNone, false},
        {"ButtonSampleReceive", EIcon::kNone, false},     {"ButtonSampleWrite", EIcon::kNone, false},
        {"ButtonSampleTap", EIcon::kNone, false},
    };
    for (const Command& c : kCommands)
        if (name == c.name) {
            PaintFrames(picture, entry, CommandButton(fonts, LabelOf(name, c.upper), c.icon, c.upper));
            return true;
        }
    struct Tabbed {
        const char* name;
        double windowTop;
    };
    // The number is the window row the tab's cell starts at, such as 87 + 37 = 124 for the two
    // tabs of the global page. It must follow the tabs if they move, or the active one no longer
    // blends in.
    static const Tabbed kTabs[] = {
        {"ButtonTabModeSampleLibrarian", kToolBarTop + 42}, {"ButtonTabModeProgramMemory", kToolBarTop + 42},
        {"ButtonTabModeGlobal", kToolBarTop + 42},          {"ButtonTabGlobalExtCtrl", kPageTop + 37},
        {"ButtonTabGlobalGlobal", kPageTop + 37},
    };
    for (const Tabbed& t : kTabs)
        if (name == t.name) {
            PaintFrames(picture, entry, Tab(fonts, LabelOf(name, true), t.windowTop));
            return true;
        }

    // The prefix tests take in whole families of names. A new picture whose name begins with one
    // of these prefixes ends up here, even if an exact test for it is added further down.
    if (StartsWith(entry, "ButtonBankSelect")) {
        PaintFrames(picture, entry, SelectorButton(fonts, LabelOf(name, false), 20, 4));
    } else if (StartsWith(entry, "ButtonMemory")) {
        PaintFrames(picture, entry, SelectorButton(fonts, LabelOf(name, false), 14, 3));
    } else if (StartsWith(entry, "ButtonSampleBeat")) {
        PaintFrames(picture, entry, BeatButton(fonts, LabelOf(name, false)));
    } else if (IsName(entry, "ButtonSampleLoop") || IsName(entry, "ButtonSampleOneShot")) {
        PaintFrames(picture, entry, PlayTypeButton(fonts, LabelOf(name, false)));
    } else if (IsName(entry, "ButtonSamplePreview")) {
        PaintFrames(picture, entry, PreviewButton);
    } else if (IsName(entry, "ButtonSliceTrigger")) {
        PaintFrames(picture, entry, SliceTrigger);
    } else if (IsName(entry, "ButtonCheckBox")) {
        PaintFrames(picture, entry, CheckBox);
    } else if (IsName(entry, "ButtonCcNumber") || IsName(entry, "ButtonCcNumberPad")) {
        PaintFrames(picture, entry, CaptionFace);
    } else if (IsName(entry, "ButtonUpSmall") || IsName(entry, "ButtonDownSmall")) {
        const bool up = IsName(entry, "ButtonUpSmall");
        // Adapts SmallArrow to the painter's form: the direction is bound and the state dropped.
        PaintFrames(picture, entry, [up](cairo_t* c, double fw, double fh, int, bool pressed) {
            SmallArrow(c, fw, fh, up, pressed);
        });
    } else if (IsName(entry, "VuMeterHorizontal")) {
        // Drawn without entering a cell, at the picture's own origin, so this branch fills the
        // first frame only.
        LevelMeter(cr, w, h);
    } else if (IsName(entry, "WaveGraphImage")) {
        WaveImage(cr, w, h);
    } else if (IsName(entry, "BitmapListPadPattern")) {
        // Needs its own loop because here a frame number is a pattern. PaintFrames would turn
        // frame 5 into state 2 pressed and lose the number.
        for (int f = 0; f < entry.iFrames; ++f) {
            cairo_save(cr);
            picture.EnterCell(f * entry.iFrameHeight, entry.iWidth, entry.iFrameHeight, false);
            PadPattern(cr, w, h, f);
            cairo_restore(cr);
        }
    } else if (IsName(entry, "BG_MainToolBar")) {
        ToolBar(cr, fonts, w, h);
        return PaintArtOf(entry, fonts, picture);
    } else if (IsName(entry, "BG_About")) {
        About(cr, fonts, w, h);
    } else if (IsName(entry, "BG_GlobalEditCommon")) {
        FillPanel(cr, 0, 0, w, h, kPageTop);
        TabBaseLine(cr, w, h - 1);
        // The art comes last so that its captions and frames lie on top of the panel and the line.
        return PaintArtOf(entry, fonts, picture);
    } else if (IsName(entry, "BG_SampleLibrarian") || IsName(entry, "BG_ProgramMemoryEdit")) {
        FillPanel(cr, 0, 0, w, h, kPageTop);
        return PaintArtOf(entry, fonts, picture);
    } else if (IsName(entry, "BG_GlobalEdit") || IsName(entry, "BG_ExtCtrlEdit") ||
               IsName(entry, "BG_ExtCtrlParamEdit")) {
        // These backgrounds start at window row 87 + 81 = 168, below the strip shared by the
        // global pages, and continue its gradient from there.
        FillPanel(cr, 0, 0, w, h, kGlobalBodyTop);
        return PaintArtOf(entry, fonts, picture);
    } else {
        return false;
    }
    return true;
}
