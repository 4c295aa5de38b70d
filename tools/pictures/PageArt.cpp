/*
 * Paints a page's background from its layout table and gives up when a caption would be hidden,
 * cut off or run together with another. FindPageArt matches a picture's name to a page and runs
 * that page's layout function, which takes its frame sizes from the picture table; PaintPageArt
 * then works from the art and the rectangles found. The order is from the bottom up, because later
 * paint covers earlier: sections, dividers, wells under the controls, captions. Positions are in
 * page pixels throughout. Sections, dividers and captions refer to controls by name, so a name
 * without a laid-out control ends the painting with an error.
 */
#include "tools/pictures/PageArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/screens/T2840ExtCtrlParamLayout.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "app/screens/T2840GlobalLayout.h"
#include "app/screens/T2840ProgramMemoryLayout.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "app/screens/T2840SystemLayerLayout.h"

namespace {

// One frame of a picture of the table: its size when the table divides it into that many frames.
bool TableFrameSize(const char* name, int frames, int* width, int* height) {
    const tagPictureEntry* entry = FindPictureEntry(name);
    // A picture cut into another number of frames than the layout asks for counts as missing,
    // since the height handed out is that of a single frame. On false both outputs keep their old
    // values.
    if (!entry || entry->iFrames != frames) return false;
    *width = entry->iWidth;
    *height = entry->iFrameHeight;
    return true;
}

struct tagBox {
    double left, top, right, bottom;
};

bool Overlaps(const tagBox& a, const tagHfcRect& r) {
    // The comparisons are strict, so boxes that merely share an edge do not overlap: at the same
    // height, ink ending at 50 is clear of a control whose left is 50, while ink ending at 50.5 is
    // not.
    return a.left < r.right && r.left < a.right && a.top < r.bottom && r.top < a.bottom;
}

bool Overlaps(const tagBox& a, const tagBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// ---- what lies under the controls ----

void Section(cairo_t* cr, const tagFonts& fonts, const tagHfcRect& r, const char* title, bool flat) {
    const double x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // Three fills, each leaving a sliver of the one before. The shadow sits one pixel low and
    // shows as a line under the section; the highlight covers the full height; the face starts one
    // pixel lower, so a single light row remains along the top.
    RoundedRect(cr, x, y + 1, w, h, 6);
    SetColor(cr, pal::kInsetShadow);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, 6);
    SetColor(cr, pal::kInsetHighlight);
    cairo_fill(cr);
    RoundedRect(cr, x, y + 1, w, h - 1, 6);
    if (flat) {
        SetColor(cr, pal::kInset);
        cairo_fill(cr);
    } else {
        // The gradient spans the section's own height, so tall and short sections start and end in
        // the same two shades.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        const tagColor top = Mix(pal::kInset, Hex(0xFFFFFF), 0.02), bottom = Shade(pal::kInset, 0.9);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (!title) return;
    fonts.mBold.Use(cr, 11);
    cairo_move_to(cr, x + 12, y + 14);
    SetColor(cr, pal::kTitle);
    cairo_show_text(cr, title);
    // Showing text leaves a current point at the end of the string; clearing the path keeps it out
    // of the next shape.
    cairo_new_path(cr);
}

// An etched line: a dark line with a lighter one beside it.
void Etch(cairo_t* cr, double x, double y, double w, double h, bool horizontal) {
    // Both lines pass through PixelRect to stay sharp at any scale. The lighter one lies below a
    // horizontal line or to the right of an upright one, so the pair is two pixels thick.
    PixelRect(cr, x, y, w, h);
    SetColor(cr, Hex(0x1A1D22));
    cairo_fill(cr);
    if (horizontal)
        PixelRect(cr, x, y + 1, w, 1);
    else
        PixelRect(cr, x + 1, y, 1, h);
    SetColor(cr, Hex(0x363B44));
    cairo_fill(cr);
}

// Places the line halfway between two named controls and picks its direction from how they stand
// to each other. The order of the two names does not matter, as the gap is found with min and max.
bool Divider(cairo_t* cr, const tagT2840PageArt& art, const tagT2840Divider& divider,
             const std::vector<tagT2840LaidControl>& laid, std::string* error) {
    const tagT2840LaidControl* a = T2840FindLaid(laid, divider.pszFirst);
    const tagT2840LaidControl* b = T2840FindLaid(laid, divider.pszSecond);
    if (!a || !b) {
        *error = std::string("a divider names a control that is not laid out: ") + divider.pszFirst + ", " +
                 divider.pszSecond;
        return false;
    }
    const tagHfcRect &ra = a->mRect, &rb = b->mRect;
    // Controls that share no row are stacked and get a horizontal line; any shared row makes them
    // neighbours side by side, with an upright one. Touching edges still count as stacked.
    const bool stacked = ra.bottom <= rb.top || rb.bottom <= ra.top;
    if (stacked) {
        tagHfcRect section{};
        // Only a horizontal line needs the section, for its length. The index is checked before it
        // is used on the array.
        if (divider.iSection < 0 || divider.iSection >= art.iSectionCount ||
            !T2840SectionRect(art.pSections[divider.iSection], laid, &section)) {
            *error = "a divider across a section names no section";
            return false;
        }
        // The smaller bottom and the larger top are the two edges of the gap. With a bottom of 40
        // and a top of 50 the middle is 45, and the - 1 puts the dark row at 44 and the light one
        // at 45, even about the middle.
        const double y = std::floor((std::min(ra.bottom, rb.bottom) + std::max(ra.top, rb.top)) / 2.0) - 1;
        Etch(cr, section.left + 10, y, section.right - section.left - 20, 1, true);
    } else {
        const double x = std::floor((std::min(ra.right, rb.right) + std::max(ra.left, rb.left)) / 2.0) - 1;
        // An upright line needs no section: it runs from the higher top to the lower bottom of the
        // two controls, drawn in by two pixels at each end.
        const double top = std::min(ra.top, rb.top) + 2, bottom = std::max(ra.bottom, rb.bottom) - 2;
        Etch(cr, x, top, 1, bottom - top, false);
    }
    return true;
}

void Readout(cairo_t* cr, const tagHfcRect& r) {
    // The well reaches three pixels past the control on every side, so its rim stays visible
    // around whatever the control draws in its own rectangle.
    Inset(cr, r.left - 3, r.top - 3, r.right - r.left + 6, r.bottom - r.top + 6, 3, pal::kReadout);
}

// The unlit segments of the meter's bar: its segments' own colours, dimmed, in a dark well.
void MeterWell(cairo_t* cr, const tagHfcRect& r) {
    const double w = r.right - r.left;
    PixelRect(cr, r.left - 2, r.top - 1, w + 4, r.bottom - r.top + 2);
    SetColor(cr, pal::kReadout);
    cairo_fill(cr);
    // Segments are three pixels wide with a gap of one. The condition drops a last segment that
    // would not fit whole.
    for (int x = 0; x + 3 <= int(w); x += 4) {
        // The segment's middle is mapped linearly onto -48 to 0 dB. For a width of 96, x = 68
        // gives -13.25 and is green, x = 72 gives -11.25 and is amber, and x = 92 gives -1.25 and
        // is red.
        const double db = -48.0 + (x + 1.5) * 48.0 / w;
        const tagColor c = db < -12 ? pal::kMeterGreen : db < -3 ? pal::kAccent : pal::kMeterRed;
        PixelRect(cr, r.left + x, r.top, 3, r.bottom - r.top);
        SetColor(cr, Mix(pal::kReadout, c, 0.17));
        cairo_fill(cr);
    }
}

// Dark lanes with the centre line and the eight slice boundaries of the play range.
void WaveLanes(cairo_t* cr, const tagHfcRect& r) {
    const double x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    Inset(cr, x - 2, y - 2, w + 4, h + 4, 3, pal::kReadout);
    PixelRect(cr, x, y, w, h);
    SetColor(cr, pal::kLane);
    cairo_fill(cr);
    // Seven inner lines make eight equal parts; the outer two boundaries are the edges of the
    // lane. Each position is rounded from the full width, so rounding errors do not add up from
    // line to line.
    for (int i = 1; i < 8; ++i) {
        PixelRect(cr, x + std::round(w * i / 8.0), y, 1, h);
        SetColor(cr, Hex(0x1B1E23));
        cairo_fill(cr);
    }
    // Drawn after the upright lines, so the centre line runs across them unbroken.
    PixelRect(cr, x, y + std::floor(h / 2), w, 1);
    SetColor(cr, Hex(0x22262C));
    cairo_fill(cr);
}

// ---- captions ----

void UseCaptionFont(cairo_t* cr, const tagFonts& fonts, int style) {
    // Has to run before PlaceCaption, which measures with whatever font is current, and the same
    // font must still be set when the text is shown. A style not listed gets the regular face at
    // 11.
    switch (style) {
        case kT2840Small:
            fonts.mBold.Use(cr, 9);
            break;
        case kT2840Scale:
            fonts.mRegular.Use(cr, 9);
            break;
        case kT2840Number:
            fonts.mBold.Use(cr, 10);
            break;
        default:
            fonts.mRegular.Use(cr, 11);
            break;
    }
}

tagColor CaptionColour(int style) {
    return style == kT2840Small || style == kT2840Scale ? Hex(0x9AA3B0) : pal::kCaption;
}

// Where the caption's text goes (its pen position on its baseline) and the box its ink covers.
void PlaceCaption(cairo_t* cr, const tagT2840Caption& caption, const tagHfcRect& r, double* penX,
                  double* baseline, tagBox* ink) {
    // The caption is centred on (cx, cy) by its ink across and by the height of a capital H
    // upwards. Measuring H instead of the text keeps captions with and without descenders on the
    // same baseline.
    cairo_text_extents_t e, cap;
    cairo_text_extents(cr, caption.pszText, &e);
    cairo_text_extents(cr, "H", &cap);
    const double capHeight = -cap.y_bearing;
    // A scale mark's tick stands between the control and its figure.
    const double gap = caption.iGap + (caption.iStyle == kT2840Scale ? 4 : 0);
    double cx = 0, cy = 0;
    switch (caption.iSide) {
        // Beside a control, fAlong runs down its height: 0 is the top, 0.5 the middle, 1 the
        // bottom. Half the ink width is added to the gap because cx is the centre of the text, so
        // the ink itself ends one gap away from the control.
        case kT2840Left:
            cx = r.left - gap - e.width / 2;
            cy = r.top + caption.fAlong * (r.bottom - r.top);
            break;
        case kT2840Right:
            cx = r.right + gap + e.width / 2;
            cy = r.top + caption.fAlong * (r.bottom - r.top);
            break;
        // Above or below, fAlong runs across the width instead. The half capital height cancels
        // out later: above, the baseline lands gap pixels over the control; below, the tops of the
        // capitals start gap pixels under it.
        case kT2840Above:
            cx = r.left + caption.fAlong * (r.right - r.left);
            cy = r.top - gap - capHeight / 2;
            break;
        default:
            cx = r.left + caption.fAlong * (r.right - r.left);
            cy = r.bottom + gap + capHeight / 2;
            break;
    }
    *penX = std::round(cx - e.x_bearing - e.width / 2);
    *baseline = std::round(cy + capHeight / 2);
    *ink = {*penX + e.x_bearing, *baseline + e.y_bearing, *penX + e.x_bearing + e.width,
            *baseline + e.y_bearing + e.height};
}

}  // namespace

// The art handed out points to a global table, so the caller does not free it. Both outputs are
// left alone when no page matches.
bool FindPageArt(const tagPictureEntry& entry, const tagT2840PageArt** art,
                 std::vector<tagT2840LaidControl>* laid) {
    using Lay = std::vector<tagT2840LaidControl> (*)(T2840FrameSize);
    const struct {
        const tagT2840PageArt* art;
        Lay lay;
    } pages[] = {
        {&g_mSampleLibrarianArt, T2840LaySampleLibrarian},
        {&g_mToolBarArt, T2840LayToolBar},
        {&g_mProgramMemoryArt, T2840LayProgramMemory},
        {&g_mSettingsArt, T2840LaySettings},
        {&g_mSelectorArt, T2840LaySelector},
        {&g_mParamArt, T2840LayParamLayers},
        {&g_mGlobalStripArt, T2840LayGlobalStrip},
    };
    // The name must equal a page's background name exactly, and the layout function runs only for
    // the page that matched.
    for (const auto& page : pages) {
        if (std::strcmp(entry.pName, page.art->pszBackground) != 0) continue;
        *art = page.art;
        *laid = page.lay(TableFrameSize);
        return true;
    }
    return false;
}

// Stops at the first error, with everything painted up to then still in the picture, so a picture
// that returned false is not fit to be written.
bool PaintPageArt(const tagT2840PageArt& art, const std::vector<tagT2840LaidControl>& laid,
                  const tagFonts& fonts, CPicture& picture, std::string* error) {
    cairo_t* cr = picture.Cr();
    for (int i = 0; i < art.iSectionCount; ++i) {
        tagHfcRect r{};
        if (!T2840SectionRect(art.pSections[i], laid, &r)) {
            *error = "a section names a control that is not laid out";
            return false;
        }
        Section(cr, fonts, r, art.pSections[i].pszTitle, art.pSections[i].bFlat);
    }
    for (int i = 0; i < art.iDividerCount; ++i)
        if (!Divider(cr, art, art.pDividers[i], laid, error)) return false;
    for (const tagT2840LaidControl& control : laid) {
        // Controls with any other look get nothing drawn beneath them and rest straight on the
        // panel or section.
        switch (control.iLook) {
            case kT2840LookReadout:
                Readout(cr, control.mRect);
                break;
            case kT2840LookMeter:
                MeterWell(cr, control.mRect);
                break;
            case kT2840LookWaveLanes:
                WaveLanes(cr, control.mRect);
                break;
            default:
                break;
        }
    }

    // Captions: each beside its control and clear of every control and of each other.
    std::vector<tagBox> placed;
    for (int i = 0; i < art.iCaptionCount; ++i) {
        const tagT2840Caption& caption = art.pCaptions[i];
        const tagT2840LaidControl* control = T2840FindLaid(laid, caption.pszControl);
        if (!control) {
            *error = std::string("the caption \"") + caption.pszText + "\" names no control";
            return false;
        }
        UseCaptionFont(cr, fonts, caption.iStyle);
        double x = 0, baseline = 0;
        tagBox ink{};
        PlaceCaption(cr, caption, control->mRect, &x, &baseline, &ink);
        const std::string what = std::string("the caption \"") + caption.pszText + "\" ";
        // The test uses the ink rather than the pen position, as a glyph may start left of its pen
        // or hang below its baseline. Ink that just touches the border passes.
        if (ink.left < 0 || ink.top < 0 || ink.right > picture.Width() || ink.bottom > picture.Height()) {
            *error = what + "runs out of the picture";
            return false;
        }
        // The caption's own control is in this list as well, so a gap too small to clear it is
        // also caught.
        for (const tagT2840LaidControl& other : laid)
            if (Overlaps(ink, other.mRect)) {
                *error = what + "lies under " + other.pszName;
                return false;
            }
        // Comparing with the earlier captions is enough: each later one is compared with this one
        // in its turn.
        for (const tagBox& box : placed)
            if (Overlaps(ink, box)) {
                *error = what + "runs into another caption";
                return false;
            }
        placed.push_back(ink);
        if (caption.iStyle == kT2840Scale) {
            // The tick stands at the same fraction of the width as its figure. At fAlong 1 the
            // right edge is already outside the control, so for a control from 100 to 200 the tick
            // moves from 200 to 199, its last column. It is three pixels tall and PlaceCaption
            // adds four to the gap, which leaves one free row above the figure.
            const double tickX = std::round(control->mRect.left +
                                            caption.fAlong * (control->mRect.right - control->mRect.left)) -
                                 (caption.fAlong >= 1.0f ? 1 : 0);
            PixelRect(cr, tickX, control->mRect.bottom + caption.iGap, 1, 3);
            SetColor(cr, Hex(0x5A616C));
            cairo_fill(cr);
        }
        cairo_move_to(cr, x, baseline);
        SetColor(cr, CaptionColour(caption.iStyle));
        cairo_show_text(cr, caption.pszText);
        cairo_new_path(cr);
    }
    return true;
}
