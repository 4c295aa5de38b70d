/*
 * Edits and draws one line of text held as a null-terminated string; its length is not stored but
 * measured with strlen when needed. Characters arrive through Input and editing keys through
 * KeyDown, and each change is made before the listener hears of it. DeleteSelection leaves the
 * caret at the gap, which lets Input replace a selection by deleting and then inserting. A drag
 * runs from MouseLButtonDown through MouseMove to MouseLostCapture, tied together by
 * m_iDragAnchor.
 */
#include "platform/controls/HfcEditTextEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"

namespace {

constexpr int kShift = 1;

// These codes lie below 32 or at 127, outside the range Input accepts, so an editing key passed
// there as well types nothing.
enum : int {
    kCharHome = 1,
    kCharEnd = 4,
    kCharBackSpace = 8,
    kCharReturn = 13,
    kCharEscape = 27,
    kCharLeft = 0x1C,
    kCharRight = 0x1D,
    kCharUp = 0x1E,
    kCharDown = 0x1F,
    kCharDelete = 0x7F,
};

}  // namespace

CHfcEditTextEngine::CHfcEditTextEngine(CHfcEditTextEngineListener* listener, uint32_t capacity)
    : m_pListener(listener) {
    const uint32_t size = std::max(capacity, kMinCapacity);
    // The zeroed block is already a valid empty text, as its first byte is the terminator.
    m_pBuffer = static_cast<char*>(std::calloc(size, 1));
    // Without the block the engine still holds an empty text: it simply cannot take characters.
    m_uCapacity = m_pBuffer ? size : 0;
}

CHfcEditTextEngine::~CHfcEditTextEngine() {
    // The buffer and the filter come from calloc, realloc and strdup, so they go back through
    // free, which accepts null.
    std::free(m_pBuffer);
    std::free(m_pInputFilter);
}

void CHfcEditTextEngine::SetDrawParameters(CHfcBmp* strip, uint32_t selectionColor, uint32_t caretColor,
                                           int charWidth, int charHeight, int columns) {
    m_pStrip = strip;
    m_uSelectionColor = selectionColor;
    m_uCaretColor = caretColor;
    m_iColumns = columns;
    if (strip) {
        if (charWidth < 1) charWidth = strip->GetWidth();
        // The strip stacks 128 glyphs, one for each code from 0: a strip 1280 high gives cells 10
        // high.
        if (charHeight < 1) charHeight = strip->GetHeight() / 128;
    }
    m_iCharWidth = charWidth;
    m_iCharHeight = charHeight;
}

void CHfcEditTextEngine::SetProportional(bool proportional, const tagHfcBmpFontInfo* font,
                                         uint32_t textColor) {
    m_bProportional = proportional;
    m_pFont = font;
    m_uTextColor = textColor;
}

int CHfcEditTextEngine::GetLength() const {
    return m_pBuffer ? int(std::strlen(m_pBuffer)) : 0;
}

bool CHfcEditTextEngine::GrowBuffer(size_t needed) {
    if (!m_pBuffer) return false;
    size_t capacity = m_uCapacity;
    while (capacity < needed) {
        // Refusing here keeps the doubled value at 0x80000000 or less, which still fits the 32-bit
        // capacity. Otherwise 1024 bytes grow to 4096 when 3000 are needed.
        if (capacity > 0x40000000u) return false;
        capacity *= 2;
    }
    if (capacity == m_uCapacity) return true;
    // The result goes to a separate pointer because a failed realloc leaves the old block valid,
    // and the text must survive.
    char* grown = static_cast<char*>(std::realloc(m_pBuffer, capacity));
    if (!grown) return false;
    std::memset(grown + m_uCapacity, 0, capacity - m_uCapacity);
    m_pBuffer = grown;
    m_uCapacity = uint32_t(capacity);
    return true;
}

bool CHfcEditTextEngine::SetText(const char* text) {
    if (!text) text = "";
    const size_t length = std::strlen(text);
    // Growing comes first, so that a failure leaves text, caret and selection untouched. The new
    // text must lie outside the engine's own buffer, which growing can move.
    if (!GrowBuffer(length + 1)) return false;
    // Read before the bounds collapse below; afterwards there would be no sign that a selection
    // was lost.
    const bool hadSelection = HasSelection();
    std::memcpy(m_pBuffer, text, length + 1);
    m_iCaret = m_iSelStart = m_iSelEnd = int(length);
    NotifyModified();
    if (hadSelection) NotifySelection();
    return true;
}

void CHfcEditTextEngine::SetCursorPosition(int index) {
    if (index < 0 || index > GetLength()) return;
    m_iCaret = index;
    NotifyCursor();
}

void CHfcEditTextEngine::SetSelection(int start, int end) {
    if (start == m_iSelStart && end == m_iSelEnd) return;
    const int length = GetLength();
    // In a text of length 5 the bounds 2 and 5 are accepted, while 5 and 5 are refused.
    if (start < 0 || start >= length || end <= start || end > length) return;
    m_iSelStart = start;
    m_iSelEnd = end;
    NotifySelection();
}

void CHfcEditTextEngine::DeleteSelection() {
    if (!HasSelection()) return;
    const int length = GetLength();
    const int start = std::min(m_iSelStart, length), end = std::min(m_iSelEnd, length);
    // The extra byte carries the terminator along: removing 1 to 3 from "abcdef" moves "def" and
    // its zero to index 1, giving "adef" with the caret at 1.
    std::memmove(m_pBuffer + start, m_pBuffer + end, size_t(length - end) + 1);
    m_iCaret = m_iSelStart = m_iSelEnd = start;
    NotifyRedraw();
    NotifyModified();
    NotifySelection();
}

bool CHfcEditTextEngine::InsertChar(char c) {
    if (!m_pBuffer) return false;
    const int length = GetLength();
    // One more character and its terminator must still leave the length below the capacity.
    if (!GrowBuffer(size_t(length) + 3)) return false;
    // The clamp keeps the gap inside the text. The tail moves up with its terminator, and
    // reporting the change is left to Input.
    const int at = std::clamp(m_iCaret, 0, length);
    std::memmove(m_pBuffer + at + 1, m_pBuffer + at, size_t(length - at) + 1);
    m_pBuffer[at] = c;
    m_iCaret = at + 1;
    return true;
}

void CHfcEditTextEngine::Input(int character) {
    // The glyph strips hold codes 0 to 127 and the keyboard types 32 to 126; nothing else is text.
    if (character < 32 || character > 126) return;
    // Checked before the deletion, so that a refused character does not cost the user the
    // selection.
    if (!InputFilter(character)) return;
    DeleteSelection();
    if (!InsertChar(char(character))) return;
    // InsertChar moves only the caret; the bounds must follow it to keep the resting state.
    CollapseAtCaret();
    NotifyModified();
}

void CHfcEditTextEngine::DeleteAtCaret() {
    const int length = GetLength();
    // At the end of the text there is nothing to remove. Elsewhere the count includes the
    // terminator: with the caret at 1, "abc" moves two bytes and becomes "ac".
    if (m_iCaret >= 0 && m_iCaret < length)
        std::memmove(m_pBuffer + m_iCaret, m_pBuffer + m_iCaret + 1, size_t(length - m_iCaret));
    CollapseAtCaret();
    NotifyModified();
}

void CHfcEditTextEngine::KeyDown(int character, int modifiers) {
    const bool shift = (modifiers & kShift) != 0;
    switch (character) {
        case kCharBackSpace:
            if (HasSelection()) {
                DeleteSelection();
            } else if (m_iCaret > 0) {
                // Stepping back first turns the removal at the caret into removal of the character
                // before it.
                --m_iCaret;
                DeleteAtCaret();
            }
            NotifyRedraw();
            break;
        case kCharDelete:
            if (HasSelection())
                DeleteSelection();
            else
                DeleteAtCaret();
            NotifyRedraw();
            break;
        case kCharReturn:
            OnReturn(modifiers);
            break;
        case kCharEscape:
            OnEsc(modifiers);
            break;
        case kCharLeft:
            MoveLeft(shift);
            NotifyRedraw();
            break;
        case kCharRight:
            MoveRight(shift);
            NotifyRedraw();
            break;
        // Home and End go to the text's ends as up and down do, as on the desktops.
        case kCharHome:
        case kCharUp:
            MoveHomeEnd(false, shift);
            NotifyRedraw();
            break;
        case kCharEnd:
        case kCharDown:
            MoveHomeEnd(true, shift);
            NotifyRedraw();
            break;
        default:
            break;
    }
}

void CHfcEditTextEngine::MoveLeft(bool shift) {
    const int c = m_iCaret;
    if (!shift) {
        if (HasSelection()) {
            // Without Shift a selection only collapses to its left bound; the caret does not go
            // one further.
            m_iCaret = m_iSelEnd = m_iSelStart;
            NotifySelection();
        } else if (c > 0) {
            m_iCaret = m_iSelStart = m_iSelEnd = c - 1;
        }
        return;
    }
    if (HasSelection()) {
        // Shift moves the bound the caret rests on. With 2 to 5 selected, a caret at 2 extends to
        // 1 to 5, and one at 5 shrinks it to 2 to 4. Shrinking to nothing leaves both bounds at
        // the caret, as the resting state demands.
        if (m_iSelStart == c) {
            if (m_iSelStart <= 0) return;
            m_iCaret = --m_iSelStart;
        } else {
            m_iCaret = --m_iSelEnd;
        }
        NotifySelection();
    } else if (c > 0) {
        m_iSelStart = m_iCaret = c - 1;
        m_iSelEnd = c;
        NotifySelection();
    }
}

void CHfcEditTextEngine::MoveRight(bool shift) {
    const int c = m_iCaret, n = GetLength();
    if (!shift) {
        if (HasSelection()) {
            m_iCaret = m_iSelStart = m_iSelEnd;
            NotifySelection();
        } else if (c < n) {
            m_iCaret = m_iSelStart = m_iSelEnd = c + 1;
        }
        return;
    }
    if (HasSelection()) {
        // The mirror of MoveLeft: with 2 to 5 selected, a caret at 5 extends to 6 unless the text
        // ends there, and a caret at 2 shrinks the selection to 3 to 5.
        if (m_iSelEnd == c) {
            if (m_iSelEnd >= n) return;
            m_iCaret = ++m_iSelEnd;
        } else {
            m_iCaret = ++m_iSelStart;
        }
        NotifySelection();
    } else if (c < n) {
        m_iSelStart = c;
        m_iCaret = m_iSelEnd = c + 1;
        NotifySelection();
    }
}

void CHfcEditTextEngine::MoveHomeEnd(bool end, bool shift) {
    const int target = end ? GetLength() : 0;
    if (!shift) {
        const bool hadSelection = HasSelection();
        m_iCaret = m_iSelStart = m_iSelEnd = target;
        if (hadSelection) NotifySelection();
        return;
    }
    // Without a selection the other bound is the caret itself.
    if (!HasSelection()) CollapseAtCaret();
    // Only one bound moves, whichever one the caret was at: 2 to 5 becomes 0 to 5 on Home.
    if (end)
        m_iSelEnd = target;
    else
        m_iSelStart = target;
    m_iCaret = target;
    NotifySelection();
}

bool CHfcEditTextEngine::MouseLButtonDown(CHfcMouse*, int x, int, int) {
    const bool hadSelection = HasSelection();
    SetCursorPosition(MousePositionToCursorPosition(x));
    // The anchor is the drag's fixed end, and being 0 or more it also marks the drag as running.
    m_iDragAnchor = m_iSelStart = m_iSelEnd = m_iCaret;
    if (hadSelection) NotifySelection();
    return true;
}

bool CHfcEditTextEngine::MouseMove(CHfcMouse*, int x, int, int) {
    if (m_iDragAnchor < 0) return false;
    const int p = MousePositionToCursorPosition(x);
    SetCursorPosition(p);
    // The pointer may be on either side of the anchor: anchor 5 and pointer 2 select 2 to 5.
    SetSelection(std::min(p, m_iDragAnchor), std::max(p, m_iDragAnchor));
    return true;
}

bool CHfcEditTextEngine::MouseLostCapture(CHfcMouse*) {
    m_iDragAnchor = -1;
    return true;
}

int CHfcEditTextEngine::Advance(unsigned char c) const {
    // The mask keeps the index within 0 to 127; byte 0xE1 takes the advance of 0x61. Without a
    // font every advance is 0.
    return m_pFont ? m_pFont->aiAdvance[c & 127] : 0;
}

int CHfcEditTextEngine::MousePositionToCursorPosition(int x) const {
    const int length = GetLength();
    if (!m_bProportional) {
        if (m_iCharWidth < 1) return 0;
        // Adding half a cell picks the nearest gap between characters: with cells 8 wide, x = 3
        // gives 0 and x = 4 gives 1.
        return std::clamp((x + m_iCharWidth / 2) / m_iCharWidth, 0, length);
    }
    // The character under x: the first whose right edge lies beyond it; past the text, the end.
    int sum = 0;
    for (int i = 0; i < length; ++i) {
        sum += Advance(static_cast<unsigned char>(m_pBuffer[i]));
        if (x < sum) return i;
    }
    return length;
}

int CHfcEditTextEngine::OffsetOf(int index) const {
    if (!m_bProportional) return m_iCharWidth * index;
    int sum = 0;
    // The sum also stops at the terminator, so an index past the text yields the full text width.
    for (int i = 0; i < index && m_pBuffer[i]; ++i) sum += Advance(static_cast<unsigned char>(m_pBuffer[i]));
    return sum;
}

void CHfcEditTextEngine::Idle(int) {
    const bool wasShown = IsCaretShown();
    // The counter starts at 0, so the first call wraps it to 480 and the caret shows. A cycle
    // takes 25 calls, 12 shown and 13 hidden, and asks for a redraw only at the two changes.
    m_iBlinkCounter -= kBlinkStep;
    while (m_iBlinkCounter < 0) m_iBlinkCounter += kBlinkPeriod;
    if (IsCaretShown() != wasShown) NotifyRedraw();
}

void CHfcEditTextEngine::Draw(CHfcDrawContext* dc, int x, int y, int width, int) {
    if (!dc || !m_pStrip || !m_pBuffer) return;
    // The selection goes first because its filled rectangle would cover the characters. The caret
    // shows only when nothing is selected.
    if (HasSelection()) DrawSelection(dc, x, y, width);
    if (m_pBuffer[0]) DrawCharacters(dc, x, y, width);
    if (!HasSelection() && IsCaretShown()) DrawCursor(dc, x, y, width);
}

void CHfcEditTextEngine::DrawSelection(CHfcDrawContext* dc, int x, int y, int width) {
    const int left = OffsetOf(m_iSelStart);
    const int right = std::min(OffsetOf(m_iSelEnd), width);
    if (right <= left) return;
    // The brush colour belongs to the context, so it is put back for whatever draws next.
    const uint32_t brush = dc->GetBrushColor();
    dc->SetBrushColor(m_uSelectionColor);
    dc->FillRect(x + left, y, right - left, m_iCharHeight);
    dc->SetBrushColor(brush);
}

void CHfcEditTextEngine::DrawCharacters(CHfcDrawContext* dc, int x, int y, int width) {
    const int length = GetLength();
    if (m_bProportional) {
        if (m_pFont)
            dc->DrawBmpTextProportional(x, y, m_pBuffer, std::min(m_iCharWidth * length, width), m_pFont,
                                        m_uTextColor);
        return;
    }
    if (m_iCharWidth < 1) return;
    int remaining = width;
    for (int i = 0; i < length && remaining > 0; ++i) {
        const int cell = std::min(remaining, m_iCharWidth);
        // Bytes 128 to 255 have no glyph in the strip.
        const auto c = static_cast<unsigned char>(m_pBuffer[i]);
        // A cell cut by the right edge is drawn only if at least half of it fits: of 8 pixels, 4
        // are drawn and 3 are skipped. Code 65 in cells 10 high is copied from row 650.
        if (cell * 2 >= m_iCharWidth && c < 128)
            dc->CopyBmp(x, y, cell, m_iCharHeight, m_pStrip, 0, int(c) * m_iCharHeight);
        x += m_iCharWidth;
        remaining -= m_iCharWidth;
    }
}

void CHfcEditTextEngine::DrawCursor(CHfcDrawContext* dc, int x, int y, int width) {
    const int offset = OffsetOf(m_iCaret);
    // The caret takes the column just before its offset: in a width of 100, offset 100 still draws
    // at column 99, while 101 is dropped.
    if (offset - 1 >= width) return;
    // A one-pixel column from the top row of the cell to its bottom row, both included.
    const uint32_t brush = dc->GetBrushColor();
    dc->SetBrushColor(m_uCaretColor);
    dc->FillRect(x + offset - 1, y, 1, m_iCharHeight);
    dc->SetBrushColor(brush);
}

void CHfcEditTextEngine::SetInputFilter(const char* characters) {
    std::free(m_pInputFilter);
    m_pInputFilter = nullptr;
    // The filter is a copy, so the caller's string need not outlive the call.
    if (characters && *characters) m_pInputFilter = strdup(characters);
}

bool CHfcEditTextEngine::InputFilter(int character) const {
    if (!m_pInputFilter) return true;
    // Zero is excluded because strchr would find the terminator, and values from 256 up because
    // strchr narrows to a char, so that 321 would match 'A'.
    return character > 0 && character < 256 && std::strchr(m_pInputFilter, character) != nullptr;
}

bool CHfcEditTextEngine::IsMaxInputCharExceeded() const {
    // True as soon as the text fills the columns, at 10 characters of 10. Input does not ask this,
    // so a limit is the owner's to apply.
    return GetLength() >= m_iColumns;
}

void CHfcEditTextEngine::OnReturn(int) {
    if (m_pListener) m_pListener->OnHfcEditTextEngineReturn(this);
}

void CHfcEditTextEngine::OnEsc(int) {
    if (m_pListener) m_pListener->OnHfcEditTextEngineEsc(this);
}

void CHfcEditTextEngine::NotifyRedraw() {
    if (m_pListener) m_pListener->OnHfcEditTextEngineNeedRedrawn(this);
}

void CHfcEditTextEngine::NotifyModified() {
    if (!m_pListener) return;
    m_pListener->OnHfcEditTextEngineBufferIsModified(this);
    NotifyRedraw();
}

void CHfcEditTextEngine::NotifyCursor() {
    if (!m_pListener) return;
    m_pListener->OnHfcEditTextEngineCursorPositionIsChanged(this, m_iCaret);
    NotifyRedraw();
}

void CHfcEditTextEngine::NotifySelection() {
    if (!m_pListener) return;
    m_pListener->OnHfcEditTextEngineSelectionIsChanged(this, m_iSelStart, m_iSelEnd);
    NotifyRedraw();
}
