/*
 * Joins a value box and a text editor in one control, with m_bEditing deciding which of them gets
 * the mouse, the keys and the drawing. Idle, drags and arrow keys turn into integer proposals to
 * the listener; editing, input goes to the engine, which calls back for redraws, Return and
 * Escape. Proposals never store anything here: the owner accepts one by setting the value or text
 * itself. The three creation forms share CreateFrom and then set m_bExtended, which picks the
 * extended or the basic mouse handling. An edit is always closed before its text is proposed, so
 * re-entrant calls from the owner find an idle box.
 */
#include "platform/controls/HfcCtrlCharEditText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/controls/HfcControlListener.h"
#include "platform/core/HfcTime.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcKeyTable.h"
#include "platform/ui/HfcMouse.h"

namespace {

constexpr int kShift = 1, kCommand = 2;
constexpr int kCursorArrow = 0, kCursorTextBeam = 4;
constexpr int kCharLeft = 0x1C, kCharRight = 0x1D, kCharUp = 0x1E, kCharDown = 0x1F, kCharDelete = 0x7F;

uint32_t FadeAlpha(uint32_t colour, float alpha) {
    const auto a = uint32_t(float(colour >> 24) * alpha);
    return (std::min(a, 255u) << 24) | (colour & 0xFFFFFFu);
}

}  // namespace

CHfcCtrlCharEditText::CHfcCtrlCharEditText()
    : m_pEngine(new (std::nothrow) CHfcEditTextEngine(this, CHfcEditTextEngine::kMinCapacity)) {}

CHfcCtrlCharEditText::~CHfcCtrlCharEditText() {
    // Destroy comes first because it may still have an edit to end; the engine must outlive that.
    if (m_bCreated) Destroy();
    FreeText();
    delete m_pEngine;
}

void CHfcCtrlCharEditText::FreeText() {
    std::free(m_pText);
    // Null marks the box as having no text: Draw and SetPtrValue test for it, and a second call
    // does no harm.
    m_pText = nullptr;
}

bool CHfcCtrlCharEditText::CreateEx2(const tagHfcCtrlCharEditTextParamEx2* param, int id, int userValue) {
    if (!param || !CreateFrom(*param, id, userValue)) return false;
    // The mode is set only after CreateFrom has succeeded, so a refused record leaves the earlier
    // mode in place. The key step is not touched here; only Create sets it.
    SetFocusMergin(kFocusMargin);
    m_bFocusOnPress = true;
    m_bExtended = true;
    return true;
}

bool CHfcCtrlCharEditText::CreateEx(const tagHfcCtrlCharEditTextParamEx* param, int id, int userValue) {
    if (!param) return false;
    // Zeroed first, so the fields this record lacks read as no proportional font.
    tagHfcCtrlCharEditTextParamEx2 p{};
    static_cast<tagHfcCtrlCharEditTextParamEx&>(p) = *param;
    if (!CreateFrom(p, id, userValue)) return false;
    // This form gives the editor no column count.
    m_pEngine->SetDrawParameters(m_pBmpChar, m_uSelectionColor, m_uCaretColor, m_iCharWidth, m_iCharHeight,
                                 0);
    SetFocusMergin(kFocusMargin);
    m_bFocusOnPress = true;
    m_bExtended = true;
    return true;
}

bool CHfcCtrlCharEditText::Create(const tagHfcCtrlCharEditTextParam* param, int id, int userValue) {
    if (!param) return false;
    tagHfcCtrlCharEditTextParamEx2 p{};
    // Copies just the shared cells. The drag steps stay 0, which does not matter here, as the
    // basic drag uses m_iKeyStep.
    static_cast<tagHfcCtrlCharEditTextCells&>(p) = *param;
    p.uSelectionColor = CHfcEditTextEngine::kDefaultSelectionColor;
    p.uFillColor = param->uFillColor;
    p.uCaretColor = CHfcEditTextEngine::kDefaultCaretColor;
    if (!CreateFrom(p, id, userValue)) return false;
    m_iKeyStep = param->iKeyStep;
    SetFocusMergin(0);
    m_bFocusOnPress = false;
    m_bExtended = false;
    return true;
}

bool CHfcCtrlCharEditText::CreateFrom(const tagHfcCtrlCharEditTextParamEx2& p, int id, int userValue) {
    const tagHfcCtrlCharEditTextParamEx2* param = &p;
    // All checks and the allocation come before the first member is changed, so a failure leaves
    // the text and settings as they were.
    if (!param->pBmpChar || param->iColumns < 1 || param->iLines < 1 || !m_pEngine) return false;
    const bool proportional = param->bProportional && param->pFont;
    int charWidth = param->iCharWidth, charHeight = param->iCharHeight;
    if (charWidth < 1) charWidth = param->pBmpChar->GetWidth();
    // The strip holds 128 glyphs from top to bottom: a height of 2048 gives cells 16 high.
    if (charHeight < 1) charHeight = param->pBmpChar->GetHeight() / 128;
    // A proportional box is measured by its 'W', whatever character width the record gave.
    if (proportional) charWidth = param->pFont->aiAdvance[static_cast<unsigned char>('W')];
    // Zeroed, so the box starts with an empty text. The sums are done in size_t to keep large
    // counts from overflowing an int; 2 lines of 10 columns take 22 bytes.
    char* text = static_cast<char*>(std::calloc(size_t(param->iLines) * (size_t(param->iColumns) + 1), 1));
    if (!text) return false;
    FreeText();
    m_pText = text;

    m_pBmpChar = param->pBmpChar;
    m_pBmpBack = param->pBmpBack;
    m_iBackX = param->iBackX;
    m_iBackY = param->iBackY;
    m_iCharWidth = charWidth;
    m_iCharHeight = charHeight;
    m_iLines = param->iLines;
    m_iColumns = param->iColumns;
    m_uSelectionColor = param->uSelectionColor;
    m_uFillColor = param->uFillColor;
    m_uCaretColor = param->uCaretColor;
    m_fDragStep = param->fDragStep;
    m_fFineDragStep = param->fFineDragStep;
    m_bProportional = proportional;
    m_pFont = proportional ? param->pFont : nullptr;
    m_uTextColor = param->uTextColor;
    // Creating the box again during an edit drops that edit without a proposal.
    m_bEditing = false;

    int width = param->width, height = param->height;
    // 8 fixed columns of 7 make a width of 57; 5 proportional ones with a 'W' of 12 make 59.
    if (width == 0) width = proportional ? charWidth * m_iColumns - 1 : m_iColumns * charWidth + 1;
    if (height == 0) height = m_iLines * charHeight;
    m_mRect = {param->x, param->y, param->x + width, param->y + height};
    ComputeOuterRect();
    m_iId = id;
    m_iUserValue = userValue;
    SetMinIntValue(param->iMinValue, true);
    SetMaxIntValue(param->iMaxValue, true);
    m_pEngine->SetDrawParameters(m_pBmpChar, m_uSelectionColor, m_uCaretColor, charWidth, charHeight,
                                 m_iColumns);
    m_pEngine->SetProportional(proportional, m_pFont, m_uTextColor);
    m_bDirty = true;
    m_bEnabled = true;
    m_bCreated = true;
    return true;
}

bool CHfcCtrlCharEditText::Destroy() {
    // The edit is ended before the focus goes, so OnKeyLostFocus finds nothing to propose while
    // the box is being taken down.
    LeaveEdit();
    ReleaseKeyFocus();
    FreeText();
    return CHfcControl::Destroy();
}

void CHfcCtrlCharEditText::SetPtrValue(void* value, bool redraw) {
    const char* text = static_cast<const char*>(value);
    if (!text || !m_pText) return;
    std::strncpy(m_pText, text, size_t(m_iColumns));
    // strncpy writes no terminator when the text fills all columns, so it is set by hand: with 4
    // columns, "12345" is kept as "1234".
    m_pText[m_iColumns] = 0;
    // The engine gets the text as given, not the copy cut to the columns.
    if (m_bEditing) m_pEngine->SetText(text);
    if (redraw) SetDirty(true);
}

bool CHfcCtrlCharEditText::EnterEdit(const char* text) {
    if (!m_bCreated) return false;
    // Focus index 1 means typing, 0 a box focused by a press, and -1 no focus. It is set ahead of
    // the test below, so a box already in an edit gets its typing focus back even though the call
    // returns false.
    if (m_iFocusIndex != 1) SetFocus(1);
    if (m_bEditing) return false;
    m_bEditing = true;
    m_pEngine->SetText(text ? text : m_pText);
    // Read back from the engine, so RevertEdit restores what the engine took rather than what was
    // passed in. The string is a copy and later typing does not alter it.
    m_sEditStart = m_pEngine->GetText();
    m_pEngine->SetCursorPosition(m_pEngine->GetLength());
    SetDirty(true);
    return true;
}

void CHfcCtrlCharEditText::RevertEdit() {
    if (!m_bEditing) return;
    m_pEngine->SetText(m_sEditStart.c_str());
    // Selected whole, as editing began: what is typed next replaces it.
    m_pEngine->SetSelection(0, m_pEngine->GetLength());
    SetDirty(true);
}

void CHfcCtrlCharEditText::LeaveEdit() {
    if (!m_bEditing) return;
    // Cleared before the focus is given up: if that leads to OnKeyLostFocus, it sees no edit and
    // cannot propose the text a second time.
    m_bEditing = false;
    SetFocus(-1);
    SetDirty(true);
}

void CHfcCtrlCharEditText::SetSelection(int start, int end) {
    if (m_bEditing) m_pEngine->SetSelection(start, end);
}

void CHfcCtrlCharEditText::SetCursorPos(int position) {
    m_pEngine->SetCursorPosition(position);
}

void CHfcCtrlCharEditText::DeleteSelection() {
    m_pEngine->DeleteSelection();
}

void CHfcCtrlCharEditText::SetSelectionAll() {
    if (m_bEditing) m_pEngine->SetSelection(0, m_pEngine->GetLength());
}

void CHfcCtrlCharEditText::OnIdle(int milliseconds) {
    if (m_bEditing) m_pEngine->Idle(milliseconds);
    CHfcControl::OnIdle(milliseconds);
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) {
    SetDirty(true);
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {
    ProposeTypedText();
}

void CHfcCtrlCharEditText::ProposeTypedText() {
    // Out of the edit before the proposal: the owner's answer may set the value, end every edit of
    // the page or reload it, and must find nothing left to commit, or it would be committed twice.
    const std::string typed = m_pEngine->GetText();
    LeaveEdit();
    // The pointer is to a local string and is good only during this call; the listener must copy
    // what it wants to keep. The own text still holds the old value unless the owner sets it.
    if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(typed.c_str()));
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {
    LeaveEdit();
}

bool CHfcCtrlCharEditText::HoldsCapture() const {
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    return mouse && mouse->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

// --- mouse ---

bool CHfcCtrlCharEditText::OnMouseLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The owner is asked first. If it takes the press, no capture is set here and no drag starts.
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    m_uLastDragTime = HfcGetSystemTimeMs();
    if (m_bEditing) {
        m_pEngine->MouseLButtonDown(mouse, x, y, modifiers);
        SetMouseCapture();
        return true;
    }
    // The drag starts from the current value, which also counts as already proposed, so nothing is
    // sent until the whole number changes.
    m_iLastProposed = GetIntValue();
    m_dDragAccumulator = m_iLastProposed;
    m_mLastPoint = {x, y};
    m_bPressed = true;
    SetMouseCapture();
    if (m_bFocusOnPress)
        SetFocus(0);
    else
        ReleaseFocus(nullptr);
    return true;
}

bool CHfcCtrlCharEditText::OnMouseMoveEx(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
    // Moves without the capture are mere hovering and are left to others.
    if (!HoldsCapture()) return false;
    m_bPressed = false;
    if (m_bEditing) {
        m_pEngine->MouseMove(mouse, x, y, modifiers);
    } else if (y != m_mLastPoint.y) {
        const double dy = double(m_mLastPoint.y) - double(y);  // upward is positive
        // With a drag step of 0.5 and a ratio of 1, moving up 3 pixels from 10 gives 11.5, and 11
        // is proposed. The fraction stays in the accumulator, so slow drags still add up.
        m_dDragAccumulator +=
            (modifiers & kShift) ? dy * m_fFineDragStep : dy * m_fDragStep * GetMouseDeltaRatio();
        // The accumulator runs on past the range, so coming back takes the whole way back.
        const double limited = std::clamp(m_dDragAccumulator, double(GetMinIntValue()),
                                          double(std::max(GetMinIntValue(), GetMaxIntValue())));
        const int candidate = int(std::trunc(limited));
        if (m_pListener && candidate != m_iLastProposed)
            m_pListener->OnHfcCtrlIntValueChanged(this, candidate);
        // Remembered even if the owner did not accept it, so the same number is not offered again
        // on every move.
        m_iLastProposed = candidate;
    }
    m_mLastPoint = {x, y};
    return true;
}

bool CHfcCtrlCharEditText::OnMouseLButtonUpEx(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
    m_bPressed = false;
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlCharEditText::OnMouseLButtonDoubleClickEx(CHfcMouse*, int x, int y, int modifiers) {
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
    if (!m_bDoubleClickEdits) return true;
    // If an edit is already running this changes nothing, and the double-click just selects the
    // whole text.
    EnterEdit(m_pText);
    SetSelectionAll();
    return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    return m_bExtended ? OnMouseLButtonDownEx(mouse, x, y, modifiers)
                       : OnMouseLButtonDownBasic(mouse, x, y, modifiers);
}

bool CHfcCtrlCharEditText::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (m_bExtended) return OnMouseMoveEx(mouse, x, y, modifiers);
    if (!HoldsCapture()) return false;
    if (m_bEditing)
        m_pEngine->MouseMove(mouse, x, y, modifiers);
    else
        OnMouseMoveBasic(y, (modifiers & kShift) != 0);
    return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (m_bExtended) return OnMouseLButtonUpEx(mouse, x, y, modifiers);
    // The basic form ignores the listener's answer and always goes on to release the capture.
    if (m_pListener) m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers);
    if (m_bEditing)
        if (CHfcMouse* service = CHfcMouse::GetInstance()) service->SetCursorById(kCursorTextBeam);
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
    if (m_bExtended) return OnMouseLButtonDoubleClickEx(mouse, x, y, modifiers);
    // Opens no editor by itself: the owner is told and may call EnterEdit.
    if (!m_bEditing && m_pListener) m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers);
    return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLostCapture(CHfcMouse* mouse) {
    if (m_bExtended) return OnMouseLostCaptureEx(mouse);
    if (m_pListener) {
        // Closes what OnHfcCtrlBeginEdit opened on the press. It is sent on loss of the capture,
        // so a drag cut short by another control is closed too.
        m_pListener->OnHfcCtrlEndEdit(this);
        m_pListener->OnHfcCtrlMouseLostCapture(this);
    }
    m_pEngine->MouseLostCapture(mouse);
    return true;
}

bool CHfcCtrlCharEditText::OnMouseLButtonDownBasic(CHfcMouse*, int x, int y, int modifiers) {
    // The focus changes before the edit test. Giving it up can end a running edit through
    // OnKeyLostFocus, and the test must see the result.
    if (m_bFocusOnPress)
        SetFocus(0);
    else
        ReleaseFocus(nullptr);
    if (m_bEditing) return true;
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
    int value = 0;
    // A Command-click puts in the owner's default at once. This comes before the drag's start
    // value is read, so a drag that follows begins at the default.
    if ((modifiers & kCommand) && m_pListener && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value))
        SetIntValue(value, true);
    m_mLastPoint = {x, y};
    m_iDragAccumulator = m_iLastProposed = GetIntValue();
    if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
    SetMouseCapture();
    return true;
}

void CHfcCtrlCharEditText::OnMouseMoveBasic(int y, bool shift) {
    if (y == m_mLastPoint.y) return;
    const int64_t dy = int64_t(m_mLastPoint.y) - y;  // upward is positive
    int64_t accumulator = m_iDragAccumulator;
    if (shift) {
        // With Shift, one unit a pixel, whatever the step.
        accumulator += dy;
    } else {
        // Whole steps: first to the step's multiple on the far side of the value in the direction
        // of the move (the one below on the way up, the one above on the way down), then a step a
        // pixel. A value on a multiple stays there, so a drag down goes on down.
        const int64_t step = std::max(m_iKeyStep, 1);
        // Division cuts toward zero, so a negative value lands above itself and is moved down a
        // step: with step 10, -7 gives 0 and then -10.
        int64_t below = accumulator / step * step;
        if (below > accumulator) below -= step;
        const int64_t above = below == accumulator ? below : below + step;
        // With step 10 and a value of 37, 2 pixels up give 30 + 20 = 50, and 2 pixels down give 40
        // - 20 = 20.
        accumulator = (dy > 0 ? below : above) + dy * step;
    }
    // Held to what an int can store, not to the value range, so a drag past the limit has to come
    // all the way back before the proposal moves.
    m_iDragAccumulator = int(std::clamp<int64_t>(accumulator, INT32_MIN, INT32_MAX));
    // The upper bound is never below the lower one, as clamp requires; a reversed range gives its
    // minimum.
    const int candidate =
        int(std::clamp<int64_t>(accumulator, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue())));
    if (candidate != m_iLastProposed && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, candidate);
    m_iLastProposed = candidate;
    m_mLastPoint.y = y;
}

bool CHfcCtrlCharEditText::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
    if (m_bEditing || !m_pListener) return false;
    return m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
}

bool CHfcCtrlCharEditText::OnMouseLostCaptureEx(CHfcMouse* mouse) {
    // The extended press sends no OnHfcCtrlBeginEdit, so no end is reported here either.
    m_pEngine->MouseLostCapture(mouse);
    if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
    return true;
}

// --- keys ---

void CHfcCtrlCharEditText::OnKeyLostFocus() {
    if (m_bEditing) {
        // Both ways leave the edit first; they differ only in whether the owner hears of the text.
        if (m_bAbandonOnFocusLoss) {
            LeaveEdit();
        } else {
            ProposeTypedText();
        }
    }
    if (CHfcMouse* mouse = CHfcMouse::GetInstance()) mouse->SetCursorById(kCursorArrow);
}

bool CHfcCtrlCharEditText::StepByKey(int character) {
    // 64 bits wide, so a step from the largest int does not wrap before the clamp. At 98 with step
    // 5 and a maximum of 100 the proposal is 100; at 100 nothing is sent.
    int64_t proposal;
    switch (character) {
        case kCharRight:
        case kCharUp:
            proposal = int64_t(GetIntValue()) + m_iKeyStep;
            break;
        case kCharLeft:
        case kCharDown:
            proposal = int64_t(GetIntValue()) - m_iKeyStep;
            break;
        default:
            // Other keys are taken as well, without any effect.
            return true;
    }
    proposal = std::clamp<int64_t>(proposal, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
    if (proposal != GetIntValue() && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, int(proposal));
    return true;
}

bool CHfcCtrlCharEditText::OnKeyDown(int character, int, int modifiers) {
    // While the mouse is captured keys are swallowed, so they cannot change the value or text in
    // the middle of a drag.
    if (HoldsCapture()) return true;
    if (m_bEditing) {
        // Command-Z gives back the text the typing began with; the typing goes on.
        if ((modifiers & kHfcChordModifiers) == 2 && (character == 'z' || character == 'Z')) {
            RevertEdit();
            return true;
        }
        // Printable characters come again as characters.
        if (character <= 31 || character == kCharDelete) m_pEngine->KeyDown(character, modifiers);
        return true;
    }
    return StepByKey(character);
}

bool CHfcCtrlCharEditText::OnKeyRepeat(int character, int key, int modifiers) {
    // A held arrow key goes on stepping, each time from the value the owner has set by then.
    return OnKeyDown(character, key, modifiers);
}

bool CHfcCtrlCharEditText::OnKeyChar(int character) {
    // An idle box does not take characters; arrow keys have already been handled in OnKeyDown.
    if (!m_bEditing) return false;
    m_pEngine->Input(character);
    return true;
}

// --- drawing ---

void CHfcCtrlCharEditText::DrawBackground(CHfcDrawContext* dc) {
    const int margin = m_iFocusMargin;
    dc->ClearRect(&m_mOuterRect);
    if (m_pBmpBack) {
        // The outer rectangle starts a margin outside the box, so the source starts as much
        // earlier to keep the picture aligned: offsets 20, 10 with a margin of 3 copy from 17, 7.
        dc->CopyBmp(&m_mOuterRect, m_pBmpBack, m_iBackX - margin, m_iBackY - margin);
    } else if (m_uFillColor != 0) {
        // The context is shared with other drawing, so its brush colour is put back afterwards.
        const uint32_t brush = dc->GetBrushColor();
        dc->SetBrushColor(m_uFillColor);
        dc->FillRect(&m_mOuterRect);
        dc->SetBrushColor(brush);
    }
}

void CHfcCtrlCharEditText::DrawOwnText(CHfcDrawContext* dc) {
    const int left = m_mRect.left, top = m_mRect.top;
    const int width = m_mRect.right - left, height = m_mRect.bottom - top;
    if (m_bProportional) {
        const uint32_t colour = m_bEnabled ? m_uTextColor : FadeAlpha(m_uTextColor, m_fDisabledAlpha);
        // A text 40 wide in a box of 100 starts at 30. One wider than the box starts at 0, so its
        // beginning stays visible, and the width passed on shrinks by x to end at the right edge.
        const int x = m_bCentred ? std::max(0, (width - HfcGetBmpTextWidth(m_pFont, m_pText)) / 2) : 0;
        dc->DrawBmpTextProportional(left + x, top, m_pText, width - x, m_pFont, colour);
        return;
    }
    // A box lower than one character cuts the glyphs at the bottom; the source rows below still
    // use the full character height.
    const int lineHeight = std::min(m_iCharHeight, height);
    const char* p = m_pText;
    bool ended = false;
    for (int line = 0; line < m_iLines; ++line) {
        const int y = top + line * lineHeight;
        if (y >= m_mRect.bottom) break;
        for (int column = 0; column < m_iColumns; ++column) {
            const int x = left + column * m_iCharWidth;
            // Cells are cut to the box: nothing is drawn past it.
            const int w = std::min(m_iCharWidth, m_mRect.right - x);
            if (w <= 0) break;
            // Cells after the end of the text are drawn with glyph 0, so the whole grid is
            // covered. Once ended is set, p is not read again and stays on the terminator.
            int glyph = 0;
            if (!ended) {
                if (*p)
                    glyph = static_cast<unsigned char>(*p++) & 127;
                else
                    ended = true;
            }
            if (m_bEnabled)
                dc->CopyBmp(x, y, w, lineHeight, m_pBmpChar, 0, glyph * m_iCharHeight);
            else
                dc->CopyBmpAlpha(x, y, w, lineHeight, m_pBmpChar, m_fDisabledAlpha, 0, glyph * m_iCharHeight);
        }
    }
}

void CHfcCtrlCharEditText::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible || !m_pText) return;
    DrawBackground(dc);
    if (m_bEditing)
        m_pEngine->Draw(dc, m_mRect.left, m_mRect.top, m_mRect.right - m_mRect.left, m_iCharHeight);
    else
        DrawOwnText(dc);
    // Last, so the focus mark lies over the background and text.
    if (IsFocused()) DrawFocus(dc);
}

void CHfcCtrlCharEditText::Erase(CHfcDrawContext* dc) {
    // Visibility is not tested, so a box that has just been hidden can still be wiped.
    if (dc) DrawBackground(dc);
}
