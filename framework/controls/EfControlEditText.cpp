/*
 * Adapts the platform's character edit field to a framework record and adds wheel stepping and
 * focus marks. Create resolves the font or glyph bitmap before filling the platform's parameters,
 * since the field can't be built without one. Setting a value or bound from the program ends an
 * edit in progress first, while the wheel leaves the value alone and proposes a new one to the
 * listener.
 */
#include "framework/controls/EfControlEditText.h"

#include <algorithm>

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcMouse.h"

namespace {
// The modifier bit that reduces a wheel notch to a single unit.
constexpr int kShift = 1;
// Length in pixels of each focus mark.
constexpr int kMarkLength = 3;
}  // namespace

CEfControlEditText::~CEfControlEditText() {
    if (m_bCreated) Destroy();
}

bool CEfControlEditText::Create(const tagEfControlEditTextParam* record, int id, int type,
                                tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* glyphs = nullptr;
    tagHfcBmpFontInfo* font = nullptr;
    if (!EfResolveTextGlyphs(record->bProportional, record->pFont, record->pGlyphBitmap, record->szFontName,
                             &font, &glyphs))
        return false;
    // Handed over and kept; the field draws no second picture.
    if (!font) m_mRecord.pSecondBitmap = EfResolveBitmap(record->pSecondBitmap, record->szSecondBitmapName);
    // The resolved pointers replace the record's, so GetRecord reports what the field really uses
    // even when the caller gave names.
    m_mRecord.pGlyphBitmap = glyphs;
    m_mRecord.pFont = font;
    tagHfcCtrlCharEditTextParamEx2 p{};
    p.x = record->iX;
    p.y = record->iY;
    p.width = record->iWidth;
    p.height = record->iHeight;
    p.pBmpChar = glyphs;
    p.pBmpBack = record->pBackground;
    p.iBackX = record->iBackX;
    p.iBackY = record->iBackY;
    p.iLines = 1;
    p.iColumns = record->iMaxChars;
    p.iMinValue = record->iMinValue;
    p.iMaxValue = record->iMaxValue;
    p.uSelectionColor = record->uSelectionColor;
    p.uFillColor = record->uFillColor;
    p.uCaretColor = record->uCaretColor;
    p.fDragStep = 1.0f;
    // With the default weight of 10 this is 0.1, a tenth of the normal drag step. An override of
    // GetShiftWeight must not return 0, as it is the divisor.
    p.fFineDragStep = 1.0f / float(GetShiftWeight());
    p.iExtra = record->iExtra;
    p.bProportional = record->bProportional ? 1 : 0;
    p.pFont = font;
    p.uTextColor = record->uTextColor;
    return CreateEx2(&p, id, type);
}

bool CEfControlEditText::Destroy() {
    ResetInformation();
    return CHfcCtrlCharEditText::Destroy();
}

void CEfControlEditText::SetValue(int value, bool redraw) {
    // Ends typing before the number changes, so the old edit can't finish later and overwrite the
    // new value.
    LeaveEdit();
    SetIntValue(value, redraw);
}

void CEfControlEditText::SetMaxValue(int value, bool redraw) {
    LeaveEdit();
    SetMaxIntValue(value, redraw);
}

void CEfControlEditText::SetMinValue(int value, bool redraw) {
    LeaveEdit();
    SetMinIntValue(value, redraw);
}

void CEfControlEditText::GetText(char* buffer, int size) {
    EfCopyText(buffer, static_cast<const char*>(GetPtrValue()), size);
}

bool CEfControlEditText::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The platform's answer is dropped on purpose: the move counts as taken either way.
    CHfcCtrlCharEditText::OnHfcMouseMove(mouse, x, y, modifiers);
    return true;
}

bool CEfControlEditText::OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int modifiers) {
    // During a drag or while typing the wheel is refused, so two inputs don't compete for the
    // value.
    if (HoldsCapture() || IsEditing()) return false;
    // 64-bit, so neither the width of a full int range nor a step near its ends can overflow.
    // Raising hi to at least lo keeps the clamp below valid.
    const int64_t lo = GetMinIntValue(), hi = std::max<int64_t>(lo, GetMaxIntValue());
    // Integer division: a range of 0 to 127 with weight 12 steps by 10, while 0 to 5 gives 0 and
    // is raised to 1 below. A weight under 1 counts as 1.
    int64_t step = (hi - lo) / std::max(GetWheelWeight(), 1);
    if (step == 0 || (modifiers & kShift)) step = 1;
    // At 120 in a range of 0 to 127, a step of 10 upwards gives 130 and is held to 127. A delta of
    // 0 counts as upwards.
    const int64_t proposal =
        std::clamp<int64_t>(int64_t(GetIntValue()) + (delta >= 0 ? step : -step), lo, hi);
    // At the end of the range nothing would change, so the notch is reported as not handled.
    if (proposal == GetIntValue() || !m_pListener) return false;
    m_pListener->OnHfcCtrlIntValueChanged(this, int(proposal));
    return true;
}

void CEfControlEditText::DrawFocus(CHfcDrawContext* dc) {
    // A focus colour of 0 means no marks.
    if (!dc || !m_bCreated || !m_bVisible || m_uFocusColor == 0) return;
    const tagHfcRect& r = m_mOuterRect;
    // The rectangle's right and bottom are exclusive; these are the last pixels inside. With left
    // 10 and right 50, the right-hand marks cover 47 to 49.
    const int right = r.right - 1, bottom = r.bottom - 1;
    const uint32_t brush = dc->GetBrushColor();
    dc->SetBrushColor(m_uFocusColor);
    // At each corner, one mark along each edge, from the corner pixel inwards.
    dc->FillRect(r.left, r.top, kMarkLength, 1);
    dc->FillRect(r.left, r.top, 1, kMarkLength);
    dc->FillRect(right - kMarkLength + 1, r.top, kMarkLength, 1);
    dc->FillRect(right, r.top, 1, kMarkLength);
    dc->FillRect(r.left, bottom, kMarkLength, 1);
    dc->FillRect(r.left, bottom - kMarkLength + 1, 1, kMarkLength);
    dc->FillRect(right - kMarkLength + 1, bottom, kMarkLength, 1);
    dc->FillRect(right, bottom - kMarkLength + 1, 1, kMarkLength);
    // The context is shared with other drawing, so its brush colour is put back.
    dc->SetBrushColor(brush);
}
