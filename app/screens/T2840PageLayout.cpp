/*
 * Works out where each control of a page lies, without creating any control. The Lay functions
 * turn one record table each into named rectangles appended to a shared list, taking sizes from
 * the records, from picture frames through the caller's frameSize, or from both plus a font.
 * T2840SectionRect then looks names up in that list and joins their rectangles, so the tables of a
 * section's controls must be laid before it is called.
 */
#include "app/screens/T2840PageLayout.h"

#include <algorithm>
#include <cstring>

#include "app/core/T2840FontRecords.h"
#include "app/screens/T2840ControlParams.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840PopupParameter.h"
#include "framework/controls/EfControlInformation.h"
#include "framework/controls/EfControlParams.h"

namespace {

// The rectangle holds edges, not a size: x 10 and width 30 give left 10 and right 40. The name is
// kept as a pointer, so its text must outlive the list.
void Append(std::vector<tagT2840LaidControl>& out, const tagEfControlInformation* infos, int i, int32_t look,
            int x, int y, int width, int height) {
    // Without an information table the name is empty rather than null, which keeps the strcmp in
    // T2840FindLaid valid.
    out.push_back({infos ? infos[i].m_szName : "", look, {x, y, x + width, y + height}});
}

// Records that give their own size.
template <class TRecord>
void LaySized(std::vector<tagT2840LaidControl>& out, const TRecord* records,
              const tagEfControlInformation* infos, int count, int32_t look) {
    for (int i = 0; i < count; ++i)
        Append(out, infos, i, look, records[i].iX, records[i].iY, records[i].iWidth, records[i].iHeight);
}

// Records sized by one frame of their picture.
template <class TRecord>
void LayFramed(std::vector<tagT2840LaidControl>& out, const TRecord* records,
               const tagEfControlInformation* infos, int count, T2840FrameSize frameSize, int frames) {
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        // A skipped record leaves no gap in the list, so a control's position there can differ
        // from its row in the table; look it up by name instead.
        if (!frameSize(records[i].szBitmapName, frames, &width, &height)) continue;
        Append(out, infos, i, kT2840LookPlain, records[i].iX, records[i].iY, width, height);
    }
}

}  // namespace

void T2840LayButtons(std::vector<tagT2840LaidControl>& out, const tagEfControlButtonParam* records,
                     const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    for (int i = 0; i < count; ++i) {
        const tagEfControlButtonParam& r = records[i];
        // Two frames per state: released and pressed.
        int width = 0, height = 0;
        // A state count of 0 or less is taken as one, so at least two frames are asked for. A
        // button of three states asks for 6, and a strip 120 pixels high then gives a height of
        // 20.
        if (!frameSize(r.szBitmapName, 2 * std::max(1, int(r.iStates)), &width, &height)) continue;
        Append(out, infos, i, kT2840LookPlain, r.iX, r.iY, width, height);
    }
}

void T2840LayEditTexts(std::vector<tagT2840LaidControl>& out, const tagT2840EditTextParam* records,
                       const tagEfControlInformation* infos, int count) {
    LaySized(out, records, infos, count, kT2840LookReadout);
}

void T2840LayMeters(std::vector<tagT2840LaidControl>& out, const tagEfControlHorizontalVuMeterParam* records,
                    const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        // The bar's picture counts as a single frame, so the meter takes its full size.
        if (!frameSize(records[i].szBarBitmapName, 1, &width, &height)) continue;
        Append(out, infos, i, kT2840LookMeter, records[i].iX, records[i].iY, width, height);
    }
}

void T2840LayWaveGraphs(std::vector<tagT2840LaidControl>& out, const tagEfControlWaveGraphParam* records,
                        const tagEfControlInformation* infos, int count) {
    LaySized(out, records, infos, count, kT2840LookWaveLanes);
}

void T2840LayCheckBoxes(std::vector<tagT2840LaidControl>& out, const tagT2840CheckBoxParam* records,
                        const tagEfControlInformation* infos, int count) {
    LaySized(out, records, infos, count, kT2840LookPlain);
}

void T2840LayOnOffButtons(std::vector<tagT2840LaidControl>& out, const tagT2840OnOffButtonParam* records,
                          const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    // Four frames are two states, each released and pressed, which agrees with the state count of
    // 2 in T2840TwoStateButtonRecord.
    LayFramed(out, records, infos, count, frameSize, 4);
}

void T2840LayTextButtons(std::vector<tagT2840LaidControl>& out, const tagT2840TextButtonParam* records,
                         const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    LayFramed(out, records, infos, count, frameSize, 4);
}

void T2840LayStaticTexts(std::vector<tagT2840LaidControl>& out, const tagT2840StaticTextParam* records,
                         const tagEfControlInformation* infos, int count) {
    LaySized(out, records, infos, count, kT2840LookPlain);
}

void T2840LayPlainTexts(std::vector<tagT2840LaidControl>& out, const tagEfControlStaticTextParam* records,
                        const tagEfControlInformation* infos, int count) {
    LaySized(out, records, infos, count, kT2840LookPlain);
}

void T2840LayValueParameters(std::vector<tagT2840LaidControl>& out,
                             const tagT2840ControlValueParameterParam* records,
                             const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    // Lays the number and its two buttons as one rectangle, since they form one named control.
    for (int i = 0; i < count; ++i) {
        const tagT2840ControlValueParameterParam& r = records[i];
        const tagT2840FontRecord* font = T2840FindFontRecord(r.szFontName);
        int incW = 0, incH = 0, decW = 0, decH = 0;
        // The font is tested first, so the pictures are not asked for without one. Each button has
        // two frames, and a single unknown picture drops the whole control.
        if (!font || !frameSize(r.szIncrementBitmapName, 2, &incW, &incH) ||
            !frameSize(r.szDecrementBitmapName, 2, &decW, &decH))
            continue;
        // The widths add up while the heights compete: a value 40 wide with two buttons of 12
        // gives 64 plus the gap, and a cell of 14 beside buttons of 16 and 10 gives a height of
        // 16.
        Append(out, infos, i, kT2840LookPlain, r.iX, r.iY,
               r.iValueWidth + CT2840ControlValueParameter::kGap + decW + incW,
               std::max({font->iCellHeight, incH, decH}));
    }
}

void T2840LayPopupParameters(std::vector<tagT2840LaidControl>& out,
                             const tagT2840PopupParameterParam* records, const tagEfControlInformation* infos,
                             int count, T2840FrameSize frameSize) {
    for (int i = 0; i < count; ++i) {
        const tagT2840PopupParameterParam& r = records[i];
        const tagT2840FontRecord* font = T2840FindFontRecord(r.szFontName);
        int width = 0, height = 0;
        if (!font || !frameSize(r.szButtonBitmapName, 2, &width, &height)) continue;
        // Must stay in step with the size CT2840PopupParameter::Create computes, or the painted
        // background would no longer fit the control: text, gap and button side by side, as high
        // as the taller of glyph cell and button frame.
        Append(out, infos, i, kT2840LookPlain, r.iX, r.iY, r.iTextWidth + CT2840PopupParameter::kGap + width,
               std::max(font->iCellHeight, height));
    }
}

void T2840LayBitmapLists(std::vector<tagT2840LaidControl>& out, const tagEfControlBitmapListParam* records,
                         const tagEfControlInformation* infos, int count, T2840FrameSize frameSize) {
    // The frame count differs from record to record, so each goes to LayFramed as a table of one.
    // The information pointer moves along with it, because LayFramed reads row 0, and a null one
    // stays null.
    for (int i = 0; i < count; ++i)
        LayFramed(out, records + i, infos ? infos + i : nullptr, 1, frameSize, records[i].iFrames);
}

// The first match wins if a name occurs twice. The result points into the vector, so laying more
// controls afterwards can leave it dangling.
const tagT2840LaidControl* T2840FindLaid(const std::vector<tagT2840LaidControl>& laid, const char* name) {
    if (!name) return nullptr;
    for (const tagT2840LaidControl& control : laid)
        if (!std::strcmp(control.pszName, name)) return &control;
    return nullptr;
}

bool T2840SectionRect(const tagT2840Section& section, const std::vector<tagT2840LaidControl>& laid,
                      tagHfcRect* rect) {
    // An empty group has no rectangle to grow, so it fails like an unknown name does. On each
    // failure the caller's rect is left untouched.
    if (!section.ppszControls || !section.ppszControls[0]) return false;
    tagHfcRect box{0, 0, 0, 0};
    for (int i = 0; section.ppszControls[i]; ++i) {
        const tagT2840LaidControl* control = T2840FindLaid(laid, section.ppszControls[i]);
        if (!control) return false;
        const tagHfcRect& r = control->mRect;
        // The first control sets the box outright; joining it to the zero rectangle would stretch
        // every section to the page's corner.
        if (i == 0) {
            box = r;
        } else {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
    }
    *rect = {box.left - section.iMarginLeft, box.top - section.iMarginTop, box.right + section.iMarginRight,
             box.bottom + section.iMarginBottom};
    // For example, controls at {10, 20, 50, 40} and {60, 15, 90, 45} join to {10, 15, 90, 45};
    // margins of 4, with 12 at the top, grow that to {6, 3, 94, 49}. The result is not clipped to
    // the page.
    return true;
}
