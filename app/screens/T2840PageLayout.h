#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/HfcTypes.h"

struct tagEfControlBitmapListParam;
struct tagEfControlButtonParam;
struct tagEfControlHorizontalVuMeterParam;
struct tagEfControlInformation;
struct tagEfControlStaticTextParam;
struct tagEfControlWaveGraphParam;
struct tagT2840CheckBoxParam;
struct tagT2840ControlValueParameterParam;
struct tagT2840EditTextParam;
struct tagT2840OnOffButtonParam;
struct tagT2840PopupParameterParam;
struct tagT2840StaticTextParam;
struct tagT2840TextButtonParam;

// A page's layout in one shape for the page that creates its controls and for the picture
// generator that paints the page's background: the control tables (in each page's own header)
// give every control's place, and the page's art says what the background shows beside them —
// captions next to named controls, inset sections around groups of them, dividers between two of
// them. The art names controls, never coordinates, so a caption can never drift from its control.

// What the background holds under a control.
enum ET2840Look : int32_t {
    kT2840LookPlain = 0,  // the panel (buttons draw their own face)
    kT2840LookReadout,    // a black read-out well around a number field
    kT2840LookMeter,      // the unlit segments of a level meter
    kT2840LookWaveLanes,  // the dark lanes of a wave display
};

// One control as laid out: its name, its rectangle in the page and what lies under it.
struct tagT2840LaidControl {
    const char* pszName;
    int32_t iLook;
    tagHfcRect mRect;
};

// Where a caption stands beside its control.
enum ET2840Side : int32_t { kT2840Left = 0, kT2840Right, kT2840Above, kT2840Below };

// How a caption is drawn.
enum ET2840CaptionStyle : int32_t {
    kT2840Caption = 0,  // the panel's captions
    kT2840Small,        // small captions (meter lanes)
    kT2840Scale,        // scale marks: small figures with a tick towards the control
    kT2840Number,       // numbers under a row of pads
};

// A caption beside a control: at gap pixels from the given side, centred at the fraction along
// of that side (0 its start, 1 its end; 0.5 its middle).
struct tagT2840Caption {
    const char* pszText;
    const char* pszControl;
    int32_t iSide;
    int32_t iGap;
    float fAlong;
    int32_t iStyle;
};

// An inset panel around a group of controls (the union of their rectangles grown by the margins),
// with an optional title inside its top margin.
struct tagT2840Section {
    const char* pszTitle;             // null: none
    const char* const* ppszControls;  // null-terminated
    int32_t iMarginLeft, iMarginTop, iMarginRight, iMarginBottom;
    // One colour all over, not shaded top to bottom: for a section under a control that takes its
    // background from another point of the section, so that what it copies matches what it covers.
    bool bFlat;
};

// A line between two controls of a section: across the section's width when one lies above the
// other, between them at their height when they stand side by side.
struct tagT2840Divider {
    const char* pszFirst;
    const char* pszSecond;
    int32_t iSection;  // index into the page's sections
};

// Everything the generator paints into a page's background.
struct tagT2840PageArt {
    const char* pszBackground;  // the background picture's name
    int32_t iWidth, iHeight;
    int32_t iWindowTop;  // the window row the page starts at (the panel's gradient runs on)
    const tagT2840Caption* pCaptions;
    int32_t iCaptionCount;
    const tagT2840Section* pSections;
    int32_t iSectionCount;
    const tagT2840Divider* pDividers;
    int32_t iDividerCount;
};

// The size of one frame of a picture that holds frames stacked top to bottom: the width and the
// height of a frame, or false when there is no such picture. The program answers from its
// bitmaps, the generator from its picture table.
using T2840FrameSize = bool (*)(const char* bitmapName, int frames, int* width, int* height);

// Appends the laid-out controls of one table (the names come from the parallel information).
// A control whose picture is unknown is left out.
void T2840LayButtons(std::vector<tagT2840LaidControl>& out, const tagEfControlButtonParam* records,
                     const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);
void T2840LayEditTexts(std::vector<tagT2840LaidControl>& out, const tagT2840EditTextParam* records,
                       const tagEfControlInformation* infos, int count);
void T2840LayMeters(std::vector<tagT2840LaidControl>& out, const tagEfControlHorizontalVuMeterParam* records,
                    const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);
void T2840LayWaveGraphs(std::vector<tagT2840LaidControl>& out, const tagEfControlWaveGraphParam* records,
                        const tagEfControlInformation* infos, int count);
void T2840LayCheckBoxes(std::vector<tagT2840LaidControl>& out, const tagT2840CheckBoxParam* records,
                        const tagEfControlInformation* infos, int count);
// Two-state buttons: the on/off buttons and the captioned buttons.
void T2840LayOnOffButtons(std::vector<tagT2840LaidControl>& out, const tagT2840OnOffButtonParam* records,
                          const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);
void T2840LayTextButtons(std::vector<tagT2840LaidControl>& out, const tagT2840TextButtonParam* records,
                         const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);
// Labels, at the size their records give.
void T2840LayStaticTexts(std::vector<tagT2840LaidControl>& out, const tagT2840StaticTextParam* records,
                         const tagEfControlInformation* infos, int count);
void T2840LayPlainTexts(std::vector<tagT2840LaidControl>& out, const tagEfControlStaticTextParam* records,
                        const tagEfControlInformation* infos, int count);
// A number with its two buttons, and a list's value with its button: as wide as their parts with
// the gaps between them, as high as the tallest part or the font's glyph cell. A control whose
// picture or font is unknown is left out.
void T2840LayValueParameters(std::vector<tagT2840LaidControl>& out,
                             const tagT2840ControlValueParameterParam* records,
                             const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);
void T2840LayPopupParameters(std::vector<tagT2840LaidControl>& out,
                             const tagT2840PopupParameterParam* records, const tagEfControlInformation* infos,
                             int count, T2840FrameSize frameSize);
// Pictures of frames (one frame shown).
void T2840LayBitmapLists(std::vector<tagT2840LaidControl>& out, const tagEfControlBitmapListParam* records,
                         const tagEfControlInformation* infos, int count, T2840FrameSize frameSize);

// The number of rows of a table.
template <class T, int N>
constexpr int32_t T2840CountOf(const T (&)[N]) {
    return N;
}

// The laid-out control of a name, or null.
const tagT2840LaidControl* T2840FindLaid(const std::vector<tagT2840LaidControl>& laid, const char* name);
// The rectangle a section covers; false when it names a control that is not laid out.
bool T2840SectionRect(const tagT2840Section& section, const std::vector<tagT2840LaidControl>& laid,
                      tagHfcRect* rect);
