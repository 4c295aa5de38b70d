#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/HfcControl.h"
#include "platform/controls/HfcEditTextEngine.h"

struct tagHfcBmpFontInfo;

// The first fourteen words every creation record of the text box shares.
struct tagHfcCtrlCharEditTextCells {
    int32_t x;
    int32_t y;
    int32_t width;      // 0: columns x character width + 1 (proportional: the advance of 'W' x columns - 1)
    int32_t height;     // 0: lines x character height
    CHfcBmp* pBmpChar;  // the glyph strip, required
    CHfcBmp* pBmpBack;  // or null
    int32_t iBackX;
    int32_t iBackY;
    int32_t iCharWidth;   // 0: the strip's width
    int32_t iCharHeight;  // 0: the strip's height / 128
    int32_t iLines;       // above 0
    int32_t iColumns;     // above 0
    int32_t iMinValue;
    int32_t iMaxValue;
};

// The creation record of the basic form.
struct tagHfcCtrlCharEditTextParam : tagHfcCtrlCharEditTextCells {
    int32_t iKeyStep;  // the arrow keys' and the drag's step
    int32_t iReserved15;
    uint32_t uReserved16;
    uint32_t uFillColor;  // behind the text when there is no background; 0: none
};

// The record of the extended form, without a proportional font.
struct tagHfcCtrlCharEditTextParamEx : tagHfcCtrlCharEditTextCells {
    int32_t iReserved14;
    int32_t iReserved15;
    uint32_t uSelectionColor;
    uint32_t uFillColor;  // behind the text when there is no background; 0: none
    uint32_t uCaretColor;
    float fDragStep;      // value per pixel of vertical drag
    float fFineDragStep;  // the same while Shift is held
    int32_t iExtra;       // kept, not read
};

// The creation record the program's fields use: the extended form with a proportional font.
struct tagHfcCtrlCharEditTextParamEx2 : tagHfcCtrlCharEditTextParamEx {
    uint8_t bProportional;
    tagHfcBmpFontInfo* pFont;  // used when proportional
    uint32_t uTextColor;       // of the proportional font
};

// The text box of every editable number and name. Idle it shows its own text and works as a value
// box: a vertical drag or an arrow key proposes integer values. A double-click (or the owner's
// EnterEdit) turns it into a text editor; Return proposes the typed text, Escape abandons it, and
// losing the keyboard focus abandons or proposes it as the owner chose. Its own text is at most
// columns characters, whatever is given.
class CHfcCtrlCharEditText : public CHfcControl, public CHfcEditTextEngineListener {
public:
    static constexpr int kFocusMargin = 3;

    CHfcCtrlCharEditText();
    ~CHfcCtrlCharEditText() override;

    // False, and nothing kept, for a null record or strip, lines or columns below 1, or no memory.
    // Hidden until shown.
    bool CreateEx2(const tagHfcCtrlCharEditTextParamEx2* param, int id, int userValue);
    // The forms the program does not use. The basic one takes no focus on a press unless asked,
    // draws no focus glow, drags and steps by its key step, and asks for a default value on a
    // Command-click; the extended one without a font is CreateEx2's fixed-pitch box.
    bool Create(const tagHfcCtrlCharEditTextParam* param, int id, int userValue);
    bool CreateEx(const tagHfcCtrlCharEditTextParamEx* param, int id, int userValue);
    bool Destroy() override;

    // Keeps at most columns characters; while editing the whole text goes to the editor too.
    void SetPtrValue(void* text, bool redraw) override;
    void* GetPtrValue() override { return m_pText; }
    // Takes the keyboard focus for typing; false when already editing. Null: the own text.
    bool EnterEdit(const char* text);
    // Ends typing without proposing anything; the own text stays.
    void LeaveEdit();
    // While typing: the text goes back to what it was when the typing began, and typing goes on.
    void RevertEdit();
    void SetSelectionAll();
    bool IsEditing() const { return m_bEditing; }
    void SetSelection(int start, int end);
    void SetCursorPos(int position);
    void DeleteSelection();
    const char* GetEditText() const { return m_pEngine ? m_pEngine->GetText() : ""; }
    CHfcEditTextEngine* GetEngine() const { return m_pEngine; }
    // Set (the default): losing the focus while typing abandons the text; clear: proposes it.
    void SetAbandonOnFocusLoss(bool abandon) { m_bAbandonOnFocusLoss = abandon; }
    // The own text of a proportional box centred in it (typing still runs from the left).
    void SetCentred(bool centred) { m_bCentred = centred; }

    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;
    void OnIdle(int milliseconds) override;

    void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine* engine) override;
    void OnHfcEditTextEngineReturn(CHfcEditTextEngine* engine) override;
    void OnHfcEditTextEngineEsc(CHfcEditTextEngine* engine) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    void OnKeyLostFocus() override;
    bool OnKeyDown(int character, int key, int modifiers) override;
    bool OnKeyRepeat(int character, int key, int modifiers) override;
    bool OnKeyChar(int character) override;

    int GetColumns() const { return m_iColumns; }
    int GetCharHeight() const { return m_iCharHeight; }
    bool IsProportional() const { return m_bProportional; }
    const tagHfcBmpFontInfo* GetFont() const { return m_pFont; }
    uint32_t GetTextColor() const { return m_uTextColor; }
    CHfcBmp* GetBackBmp() const { return m_pBmpBack; }

protected:
    // The mouse of the extended form (the program's) and of the basic one.
    virtual bool OnMouseLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool OnMouseLButtonDoubleClickEx(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool OnMouseLButtonUpEx(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool OnMouseMoveEx(CHfcMouse* mouse, int x, int y, int modifiers);
    virtual bool OnMouseLostCaptureEx(CHfcMouse* mouse);
    bool OnMouseLButtonDownBasic(CHfcMouse* mouse, int x, int y, int modifiers);
    void OnMouseMoveBasic(int y, bool shift);
    // The background under the outer rectangle (the focus glow's too).
    void DrawBackground(CHfcDrawContext* dc);
    void DrawOwnText(CHfcDrawContext* dc);
    bool HoldsCapture() const;
    // Ends typing, then proposes what was typed.
    void ProposeTypedText();

private:
    // What every form's creation does; false, and nothing kept, for a record it cannot use.
    bool CreateFrom(const tagHfcCtrlCharEditTextParamEx2& param, int id, int userValue);
    void FreeText();
    bool StepByKey(int character);

    CHfcBmp* m_pBmpChar = nullptr;
    CHfcBmp* m_pBmpBack = nullptr;
    int32_t m_iBackX = 0;
    int32_t m_iBackY = 0;
    int32_t m_iCharWidth = 1;
    int32_t m_iCharHeight = 1;
    int32_t m_iLines = 1;
    int32_t m_iColumns = 1;
    int32_t m_iKeyStep = 1;
    uint32_t m_uSelectionColor = 0x7F007FFF;
    uint32_t m_uFillColor = 0;
    uint32_t m_uCaretColor = 0xFFFFFFFF;
    float m_fDragStep = 0.0f;
    float m_fFineDragStep = 0.0f;
    bool m_bProportional = false;
    tagHfcBmpFontInfo* m_pFont = nullptr;
    uint32_t m_uTextColor = 0;
    char* m_pText = nullptr;
    bool m_bExtended = false;
    bool m_bEditing = false;
    std::string m_sEditStart;  // the text the typing began with
    bool m_bPressed = false;
    bool m_bDoubleClickEdits = true;
    bool m_bAbandonOnFocusLoss = true;
    bool m_bCentred = false;
    tagHfcPoint m_mLastPoint{0, 0};
    int32_t m_iLastProposed = 0;
    int32_t m_iDragAccumulator = 0;
    double m_dDragAccumulator = 0.0;
    CHfcEditTextEngine* m_pEngine;
};
