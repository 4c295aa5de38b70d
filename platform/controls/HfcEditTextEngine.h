#pragma once

#include <cstddef>
#include <cstdint>

class CHfcBmp;
class CHfcDrawContext;
class CHfcMouse;
class CHfcEditTextEngine;
struct tagHfcBmpFontInfo;

// What the engine tells its owner (the text box). Every change report is followed by a redraw
// request; Return and Escape are the owner's to interpret.
class CHfcEditTextEngineListener {
public:
    virtual ~CHfcEditTextEngineListener() = default;

    virtual void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) {}
    virtual void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int) {}
    virtual void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int, int) {}
    virtual void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) {}
    virtual void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {}
    virtual void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {}
    // Never sent by the engine; kept for owners that forward keys.
    virtual void OnHfcEditTextEngineKeyDown(CHfcEditTextEngine*, int, int) {}
};

// A single-line text editor without a window: a growable buffer with a caret and a selection, the
// editing keys, mouse placement and drag selection, a caret that blinks with the idle calls, and
// the drawing of all of it in a fixed-pitch glyph strip or a proportional bitmap font. The owner
// passes in keys, characters, mouse points and idle calls, and a context and rectangle to draw in.
//
// The selection is the characters start <= i < end; end - start <= 0 means none. While there is
// no selection its bounds rest at the caret, so a Shift movement always starts from the caret and
// the bounds never point past the text.
class CHfcEditTextEngine {
public:
    static constexpr uint32_t kMinCapacity = 1024;
    static constexpr uint32_t kDefaultSelectionColor = 0xFF3F3F7F;
    static constexpr uint32_t kDefaultCaretColor = 0xFFFFFFFF;
    // The caret phase runs 0 to 499, down by 20 an idle call; it shows from 250 up.
    static constexpr int kBlinkPeriod = 500;
    static constexpr int kBlinkStep = 20;
    static constexpr int kBlinkVisible = 250;

    // A capacity below 1024 becomes 1024. listener may be null.
    CHfcEditTextEngine(CHfcEditTextEngineListener* listener, uint32_t capacity);
    virtual ~CHfcEditTextEngine();
    CHfcEditTextEngine(const CHfcEditTextEngine&) = delete;
    CHfcEditTextEngine& operator=(const CHfcEditTextEngine&) = delete;

    // A strip's cell width below 1 becomes the strip's width, a height below 1 its height / 128.
    void SetDrawParameters(CHfcBmp* strip, uint32_t selectionColor, uint32_t caretColor, int charWidth,
                           int charHeight, int columns);
    void SetProportional(bool proportional, const tagHfcBmpFontInfo* font, uint32_t textColor);

    // Replaces the text (null: empty) and puts caret and selection at its end; when the buffer
    // cannot grow enough nothing changes and the answer is false.
    bool SetText(const char* text);
    const char* GetText() const { return m_pBuffer; }
    int GetLength() const;
    uint32_t GetCapacity() const { return m_uCapacity; }

    // Ignored outside 0 .. length; the selection is left alone.
    void SetCursorPosition(int index);
    int GetCursorPosition() const { return m_iCaret; }
    // Ignored unless 0 <= start < end <= length; an empty selection cannot be set this way.
    void SetSelection(int start, int end);
    int GetSelectionStart() const { return m_iSelStart; }
    int GetSelectionEnd() const { return m_iSelEnd; }
    bool HasSelection() const { return m_iSelEnd > m_iSelStart; }
    void DeleteSelection();

    // A typed character: below 32, above 126, or outside the input filter it is ignored; a
    // selection is replaced by it.
    virtual void Input(int character);
    // The editing keys: back space, delete, Return, Escape, the four arrows, Home and End (Shift
    // extends).
    void KeyDown(int character, int modifiers);

    bool MouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
    bool MouseMove(CHfcMouse* mouse, int x, int y, int modifiers);
    bool MouseLostCapture(CHfcMouse* mouse);
    bool IsDragging() const { return m_iDragAnchor >= 0; }
    // The caret index for a point x pixels right of the text's left edge.
    int MousePositionToCursorPosition(int x) const;

    // One step of the caret's blink, whatever the elapsed time.
    void Idle(int milliseconds);
    bool IsCaretShown() const { return m_iBlinkCounter >= kBlinkVisible; }

    // Selection, characters and caret within (x, y, width, height); nothing without a strip.
    void Draw(CHfcDrawContext* dc, int x, int y, int width, int height);

    // Null or empty: no filter.
    void SetInputFilter(const char* characters);
    bool InputFilter(int character) const;
    bool IsMaxInputCharExceeded() const;
    void OnReturn(int modifiers);
    void OnEsc(int modifiers);

private:
    // Doubles the buffer until it holds needed bytes; false (nothing changed) without memory.
    bool GrowBuffer(size_t needed);
    bool InsertChar(char c);
    // Removes the character at the caret, if there is one.
    void DeleteAtCaret();
    // Puts both selection bounds at the caret, silently: the resting state without a selection.
    void CollapseAtCaret() { m_iSelStart = m_iSelEnd = m_iCaret; }
    void MoveLeft(bool shift);
    void MoveRight(bool shift);
    void MoveHomeEnd(bool end, bool shift);
    // Pixels from the text's left edge to the start of character index.
    int OffsetOf(int index) const;
    int Advance(unsigned char c) const;
    void DrawSelection(CHfcDrawContext* dc, int x, int y, int width);
    void DrawCharacters(CHfcDrawContext* dc, int x, int y, int width);
    void DrawCursor(CHfcDrawContext* dc, int x, int y, int width);

    void NotifyRedraw();
    void NotifyModified();
    void NotifyCursor();
    void NotifySelection();

    CHfcEditTextEngineListener* m_pListener;
    char* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0;
    char* m_pInputFilter = nullptr;
    int32_t m_iCaret = 0;
    int32_t m_iSelStart = 0;
    int32_t m_iSelEnd = 0;
    int32_t m_iColumns = 0;
    int32_t m_iBlinkCounter = 0;
    CHfcBmp* m_pStrip = nullptr;
    int32_t m_iCharWidth = 0;
    int32_t m_iCharHeight = 0;
    uint32_t m_uSelectionColor = kDefaultSelectionColor;
    uint32_t m_uCaretColor = kDefaultCaretColor;
    uint32_t m_uTextColor = 0;
    int32_t m_iDragAnchor = -1;
    bool m_bProportional = false;
    const tagHfcBmpFontInfo* m_pFont = nullptr;
};
