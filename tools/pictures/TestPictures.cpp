// The test pictures: the faders, the knob, the switches, the on/off button, the scroll-bar arrows,
// the list's glyph strips and icon, and the gallery's background, in the interface's style.
#include "tools/pictures/TestPictures.h"

#include <cmath>
#include <cstring>
#include <string>

#include "tools/pictures/Pictures.h"

// Lists the test pictures and draws them: DrawTestPicture compares a row's name with the known
// ones and calls the matching painter. A row's size and frame count are what its painter works
// with, so the order of frames told in the row and the one drawn in the branch must agree. Strips
// made of released and pressed pairs go through PaintFrames; the others move the origin
// themselves, frame by frame. The gallery background reuses the fader and drop-well painters at
// the positions the gallery constants give.
const tagPictureEntry g_amTestPictures[kTestPictureCount] = {
    {"TestFaderThumbH", 15, 24, 1, "Horizontal fader thumb"},
    {"TestFaderTrackH", 160, 28, 1, "Horizontal fader background: the groove of a 160-pixel track"},
    {"TestFaderThumbV", 24, 15, 1, "Vertical fader thumb"},
    {"TestFaderTrackV", 28, 150, 1, "Vertical fader background: the groove of a 150-pixel track"},
    {"TestKnob", 40, 40, 64, "Knob, 64 frames from the minimum to the maximum"},
    {"TestSwitch3", 54, 20, 8, "Three-position switch, released and pressed per position, then disabled"},
    {"TestTextSwitch", 84, 22, 4,
     "Text switch face, off and on, released and pressed; the caption is drawn on it"},
    {"TestOnOff", 34, 18, 2, "On/off button, off and on"},
    {"TestScrollArrowsV", 14, 14, 8,
     "Vertical scroll-bar arrows: up, up pressed, inactive up (twice), then the same for down"},
    {"TestScrollArrowsH", 14, 14, 8, "Horizontal scroll-bar arrows: left, then right, as the vertical ones"},
    {"TestListFont", 7, 12, 128, "List glyph strip, 7 x 12 fixed pitch, light"},
    {"TestListFontSelected", 7, 12, 128, "List glyph strip of selected rows, dark on the accent"},
    {"TestListFontDisabled", 7, 12, 128, "List glyph strip of disabled rows, dim"},
    {"TestListIcon", 10, 10, 1, "List row icon: a small wave"},
    {"TestDropWell", 66, 22, 1, "Drag area well"},
    {"TestGallery", gallery::kWidth, gallery::kHeight, 1, "Gallery window background with its captions"},
};

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Is(const tagPictureEntry& entry, const char* name) {
    return !std::strcmp(entry.pName, name);
}

// A fader's groove along the track with a tick every tenth, centred across it.
void FaderGroove(cairo_t* cr, double w, double h, bool vertical) {
    // One routine serves both directions by naming the sides along and across the track; only the
    // rectangles at the end swap x and y.
    const double along = vertical ? h : w, across = vertical ? w : h;
    // Centres a groove 4 pixels wide: 28 across gives 14 - 2 = 12, so it covers 12 to 15.
    const double c = std::round(across / 2) - 2;
    for (int i = 0; i <= 10; ++i) {
        // The ticks mark where the thumb's middle pixel can stand. The thumb is 15 long, so on a
        // 160 track the ticks run from 7 to 7 + 145 = 152, and the middle one is at 80 after
        // rounding. A thumb of another length needs both numbers changed. The first, middle and
        // last ticks are longer.
        const double p = std::round(7 + (along - 15) * i / 10.0);
        if (vertical)
            cairo_rectangle(cr, 2, p, i % 5 == 0 ? 6 : 4, 1);
        else
            cairo_rectangle(cr, p, 2, 1, i % 5 == 0 ? 6 : 4);
    }
    SetColor(cr, pal::kIdle);
    cairo_fill(cr);
    if (vertical)
        Inset(cr, c, 5, 4, along - 10, 2, pal::kReadout);
    else
        Inset(cr, 5, c, along - 10, 4, 2, pal::kReadout);
}

// A fader cap: a face with an amber line across it.
void FaderThumb(cairo_t* cr, double w, double h, bool vertical) {
    ButtonFace(cr, 0, 0, w, h, false, false, 2.5);
    SetColor(cr, pal::kAccent);
    // The line runs across the direction of travel, so it lies flat on a vertical fader and stands
    // upright on a horizontal one. It marks the point that is read against the ticks.
    if (vertical)
        cairo_rectangle(cr, 3, std::round(h / 2) - 1, w - 6, 2);
    else
        cairo_rectangle(cr, std::round(w / 2) - 1, 3, 2, h - 6);
    cairo_fill(cr);
}

// The knob at a place p (0 to 1) of its arc: the arc from the lower left clockwise over the top
// to the lower right, lit up to p, a round face and a pointer.
void Knob(cairo_t* cr, double w, double h, double p) {
    const double cx = w / 2, cy = h / 2;
    // Cairo's angles run clockwise from 3 o'clock: the arc starts at 114 degrees and sweeps 312.
    const double start = 114 * kPi / 180, sweep = 312 * kPi / 180, end = start + sweep * p;
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy, w / 2 - 2.5, start, start + sweep);
    SetColor(cr, pal::kIdle);
    cairo_stroke(cr);
    // At the minimum there is no lit length, so the idle arc is left alone and no round cap marks
    // its start.
    if (p > 0) {
        cairo_arc(cr, cx, cy, w / 2 - 2.5, start, end);
        SetColor(cr, pal::kAccent);
        cairo_stroke(cr);
    }
    // At 40 pixels the dial's radius is 13, clear of the arc at 17.5. The face drawn over it is
    // one pixel smaller, and the rest stays visible as a dark rim.
    const double r = w / 2 - 7;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColor(cr, pal::kBorder);
    cairo_fill(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.40, 0.43, 0.48);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.18, 0.20, 0.23);
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_width(cr, 2);
    // The pointer uses the same angle as the end of the lit arc, so the two can't disagree. It
    // runs from radius 5 to 11 in a 40-pixel knob and stays inside the face.
    cairo_move_to(cr, cx + std::cos(end) * (r - 8), cy + std::sin(end) * (r - 8));
    cairo_line_to(cr, cx + std::cos(end) * (r - 2), cy + std::sin(end) * (r - 2));
    SetColor(cr, pal::kTitle);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A slide switch of three positions: a slot with three detents and a lever on position.
void SlideSwitch(cairo_t* cr, double w, double h, int position, bool pressed, bool disabled) {
    Inset(cr, 0, 3, w, h - 6, 3, pal::kReadout);
    const double cell = w / 3;
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cell * (i + 0.5), h / 2, 1.5, 0, 2 * kPi);
        // The accent goes to the detent of the current position, and to none while disabled.
        SetColor(cr, i == position && !disabled ? pal::kAccent : pal::kIdle);
        cairo_fill(cr);
    }
    // A disabled switch shows the slot and its dim detents without a lever, so its released and
    // pressed frames look the same.
    if (disabled) return;
    // The lever is drawn over the detents and covers the one it stands on. At 54 wide a position
    // has 18 pixels: position 1 puts the lever at 19 with a width of 16, one pixel free on both
    // sides, and its line at 26.
    ButtonFace(cr, std::round(cell * position) + 1, 1, std::round(cell) - 2, h - 2, pressed, false, 2.5);
    SetColor(cr, pal::kAccent);
    cairo_rectangle(cr, std::round(cell * (position + 0.5)) - 1, 5 + (pressed ? 1 : 0), 2, h - 10);
    cairo_fill(cr);
}

// The text switch's face: a LED at the left, lit when on; the control writes its caption.
void TextSwitchFace(cairo_t* cr, double w, double h, int state, bool pressed) {
    ButtonFace(cr, 0, 0, w, h, pressed);
    // The LED keeps to the left edge and is centred in the height: h 22 puts it at row 8, or 9
    // while pressed.
    Led(cr, 6, std::round(h / 2 - 3) + (pressed ? 1 : 0), 4, 6, state == 1);
}

// A toggle: a rounded track, amber when on, with its knob at the state's end.
void Toggle(cairo_t* cr, double w, double h, bool on) {
    RoundedRect(cr, 0, 0, w, h, h / 2);
    SetColor(cr, on ? Hex(0x5C3A08) : pal::kBorder);
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    SetColor(cr, on ? pal::kAccent : Hex(0x2A2E35));
    cairo_fill(cr);
    // The knob is centred in the rounded end of the track. With 34 x 18 its radius is 6.5 and its
    // centre is at x 9 when off and at 25 when on.
    const double r = h / 2 - 2.5, cx = on ? w - h / 2 : h / 2;
    cairo_arc(cr, cx, h / 2, r, 0, 2 * kPi);
    SetColor(cr, on ? Hex(0xFFF1D6) : Hex(0x8A919C));
    cairo_fill(cr);
}

// A scroll-bar button: pressed darker, inactive with a dim arrow. direction 0 up, 1 down, 2 left,
// 3 right.
void ScrollArrow(cairo_t* cr, double w, double h, int direction, bool pressed, bool inactive) {
    ButtonFace(cr, 0, 0, w, h, pressed, false, 2.0);
    const tagColor ink = inactive ? pal::kIdle : pal::kLabel;
    // a is half the arrow's base and b half its depth, so the arrow is 7 x 4 or, turned sideways,
    // 4 x 7. Pressing moves it down in all four directions, not along the arrow.
    const double dy = pressed ? 1 : 0, cx = w / 2, cy = h / 2 + dy, a = 3.5, b = 2;
    switch (direction) {
        case 0:
            cairo_move_to(cr, cx - a, cy + b);
            cairo_line_to(cr, cx + a, cy + b);
            cairo_line_to(cr, cx, cy - b);
            break;
        case 1:
            cairo_move_to(cr, cx - a, cy - b);
            cairo_line_to(cr, cx + a, cy - b);
            cairo_line_to(cr, cx, cy + b);
            break;
        case 2:
            cairo_move_to(cr, cx + b, cy - a);
            cairo_line_to(cr, cx + b, cy + a);
            cairo_line_to(cr, cx - b, cy);
            break;
        default:
            cairo_move_to(cr, cx - b, cy - a);
            cairo_line_to(cr, cx - b, cy + a);
            cairo_line_to(cr, cx + b, cy);
            break;
    }
    cairo_close_path(cr);
    SetColor(cr, ink);
    cairo_fill(cr);
}

// A fixed-pitch strip of DejaVu Sans Mono in one colour; codes below 32 and 127 stay empty.
void MonoStrip(cairo_t* cr, const tagFonts& fonts, const tagPictureEntry& entry, const tagColor& ink) {
    for (int c = 33; c < 127; ++c) {
        cairo_save(cr);
        // The character code is the cell number, so a glyph is found at code times height: 65
        // starts at row 780. The unused codes keep their empty cells, because leaving them out
        // would shift the rest.
        cairo_translate(cr, 0, double(c) * entry.iFrameHeight);
        cairo_rectangle(cr, 0, 0, entry.iWidth, entry.iFrameHeight);
        // Cells touch one another, so a glyph reaching beyond its own would leave marks in the
        // next one without this clip.
        cairo_clip(cr);
        fonts.mMono.Use(cr, 11.0);
        const char text[2] = {char(c), 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        // The glyph is centred by its advance, not its ink, which keeps the fixed pitch even. An
        // advance of 6.6 in a cell of 7 leaves 0.2 on the left, rounded to 0. The baseline is 9
        // rows down in a cell of 12.
        cairo_move_to(cr, std::round((entry.iWidth - e.x_advance) / 2), 9);
        SetColor(cr, ink);
        cairo_show_text(cr, text);
        // cairo_show_text leaves a current point behind, and cairo_restore doesn't remove it
        // because the path isn't part of the saved state.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

void WaveIcon(cairo_t* cr, double w, double h) {
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int x = 1; x < int(w) - 1; ++x) {
        // A fast sine gives the single peaks and a slow one swells them. In a 10 x 10 icon column
        // 1 reaches 2 pixels from the middle and column 4 reaches 4, which is the limit h / 2 - 1.
        const double a =
            std::round((h / 2 - 1) * std::fabs(std::sin(x * 1.1)) * (0.4 + 0.6 * std::sin(x * 0.35)));
        cairo_move_to(cr, x + 0.5, h / 2 - a);
        cairo_line_to(cr, x + 0.5, h / 2 + a);
    }
    SetColor(cr, pal::kAccent);
    // The loop has gathered the columns into one path, so this single stroke draws the whole wave.
    cairo_stroke(cr);
}

// x is the text's left edge and y its baseline, so callers place a caption by subtracting 8 or 10
// from the top of the control below it.
void Caption(cairo_t* cr, const tagFonts& fonts, const char* text, double x, double y) {
    fonts.mBold.Use(cr, 9.5);
    cairo_move_to(cr, x, y);
    SetColor(cr, pal::kCaption);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
}

// The drag area's well: a dark inset with its hint.
void DropWell(cairo_t* cr, const tagFonts& fonts, double w, double h) {
    Inset(cr, 0, 0, w, h, 4, pal::kInset);
    fonts.mRegular.Use(cr, 10);
    CenteredText(cr, "drop here", w / 2, h / 2, pal::kCaption);
}

void Gallery(cairo_t* cr, const tagFonts& fonts, double w, double h) {
    using namespace gallery;
    FillPanel(cr, 0, 0, w, h, 0, h);
    Caption(cr, fonts, "FADERS", kHorizontalFaderX, kHorizontalFaderY - 8);
    Caption(cr, fonts, "KNOBS", kKnobX, kKnobY - 10);
    Caption(cr, fonts, "SWITCHES", kSwitchX, kSwitchY - 8);
    Caption(cr, fonts, "LIST", kListX, kListY - 8);
    // The faders' grooves lie in the background under their tracks.
    cairo_save(cr);
    // FaderGroove draws from the origin, so the origin is moved to the fader's place and put back
    // afterwards. The same painter then fits both this background and the separate track picture.
    cairo_translate(cr, kHorizontalFaderX, kHorizontalFaderY);
    FaderGroove(cr, kFaderLength, kFaderAcross, false);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, kVerticalFaderX, kVerticalFaderY);
    // For the vertical fader the width is the side across and the height is the length, the
    // reverse of the call above.
    FaderGroove(cr, kFaderAcross, kVerticalFaderLength, true);
    cairo_restore(cr);
    // The list and its bar sit in one well.
    Inset(cr, kListX - 2, kListY - 2, kListW + 4 + 18, kListH + 4, 4, pal::kLane);
    // The well for the knob's value starts 2 pixels left of the knob and above the text, which
    // leaves the written value a margin.
    Inset(cr, kValueKnobX - 2, kValueTextY - 2, 44, 17, 3, pal::kReadout);
    cairo_save(cr);
    cairo_translate(cr, kDragAreaX, kDragAreaY);
    DropWell(cr, fonts, kDragAreaW, kDragAreaH);
    cairo_restore(cr);
}

}  // namespace

// Returns false only when no branch knows the name, and nothing has been painted in that case.
bool DrawTestPicture(const tagPictureEntry& entry, const tagFonts& fonts, CPicture& picture) {
    cairo_t* cr = picture.Cr();
    const double w = entry.iWidth, h = entry.iFrameHeight;
    const auto frames = [&](const FramePainter& paint) { PaintFrames(picture, entry, paint); };
    if (Is(entry, "TestFaderThumbH") || Is(entry, "TestFaderThumbV")) {
        FaderThumb(cr, w, h, Is(entry, "TestFaderThumbV"));
    } else if (Is(entry, "TestFaderTrackH") || Is(entry, "TestFaderTrackV")) {
        FaderGroove(cr, w, h, Is(entry, "TestFaderTrackV"));
    } else if (Is(entry, "TestKnob")) {
        for (int f = 0; f < entry.iFrames; ++f) {
            cairo_save(cr);
            cairo_translate(cr, 0, f * h);
            // The divisor is one less than the frame count, so the strip reaches both ends: of 64
            // frames, 0 gives 0, 21 gives a third and 63 gives exactly 1. The strip needs at least
            // two frames.
            Knob(cr, w, h, double(f) / (entry.iFrames - 1));
            cairo_restore(cr);
        }
    } else if (Is(entry, "TestSwitch3")) {
        // Positions 0 to 2, released and pressed, then the disabled pair.
        frames([](cairo_t* c, double fw, double fh, int state, bool pressed) {
            // PaintFrames turns the eight frames into states 0 to 3. The first three are the
            // lever's positions and the fourth, frames 6 and 7, is the disabled one.
            SlideSwitch(c, fw, fh, state, pressed, state == 3);
        });
    } else if (Is(entry, "TestTextSwitch")) {
        frames(TextSwitchFace);
    } else if (Is(entry, "TestOnOff")) {
        // The two frames are off and on, not released and pressed. PaintFrames would give both of
        // them state 0, hence the separate loop.
        for (int f = 0; f < 2; ++f) {
            cairo_save(cr);
            cairo_translate(cr, 0, f * h);
            Toggle(cr, w, h, f == 1);
            cairo_restore(cr);
        }
    } else if (Is(entry, "TestScrollArrowsV") || Is(entry, "TestScrollArrowsH")) {
        const int first = Is(entry, "TestScrollArrowsV") ? 0 : 2;
        for (int f = 0; f < 8; ++f) {
            cairo_save(cr);
            cairo_translate(cr, 0, f * h);
            // The direction changes after four frames, the pressed face alternates, and the last
            // two of a group are inactive. In the vertical strip frame 1 is up pressed, frame 2 up
            // inactive and frame 5 down pressed. The horizontal strip adds 2 to the direction,
            // which makes it left and right.
            ScrollArrow(cr, w, h, first + f / 4, f % 2 == 1, (f % 4) >= 2);
            cairo_restore(cr);
        }
    } else if (Is(entry, "TestListFont")) {
        // The three list strips have the same shapes in the same cells and differ in colour alone,
        // so a row's text stays in place when it is selected or disabled.
        MonoStrip(cr, fonts, entry, pal::kTitle);
    } else if (Is(entry, "TestListFontSelected")) {
        MonoStrip(cr, fonts, entry, pal::kDarkLabel);
    } else if (Is(entry, "TestListFontDisabled")) {
        MonoStrip(cr, fonts, entry, Hex(0x6A707A));
    } else if (Is(entry, "TestListIcon")) {
        WaveIcon(cr, w, h);
    } else if (Is(entry, "TestDropWell")) {
        DropWell(cr, fonts, w, h);
    } else if (Is(entry, "TestGallery")) {
        Gallery(cr, fonts, w, h);
    } else {
        return false;
    }
    return true;
}
