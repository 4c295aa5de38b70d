#pragma once

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "platform/controls/HfcCtrlCharStaticText.h"

// A text label of a layer, in a fixed-pitch glyph strip or, aligned, in a proportional bitmap
// font. Its text is at most the record's maximum length. Presses and the wheel go to the layer.
class CEfControlStaticText : public CHfcCtrlCharStaticText, public CEfControl {
public:
    static constexpr int kType = 5;
    enum { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
    enum { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };

    CEfControlStaticText() = default;
    ~CEfControlStaticText() override;

    // False when the font (proportional) or the glyph bitmap is missing, or the label has no room.
    bool Create(const tagEfControlStaticTextParam* record, int id, int type, tagEfControlInformation* info);
    bool Destroy() override;
    int GetControlType() override { return kType; }
    // At most size - 1 characters and a terminator; nothing for a size below 1.
    virtual void GetText(char* buffer, int size);
    // At most the maximum length; null changes nothing.
    void SetPtrValue(void* text, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    void Draw(CHfcDrawContext* dc) override;
    void Erase(CHfcDrawContext* dc) override;

    void SetHorizontalAlignment(int alignment, int offset) {
        m_iHorizontalAlign = alignment;
        m_iHorizontalOffset = offset;
    }
    void SetVerticalAlignment(int alignment, int offset) {
        m_iVerticalAlign = alignment;
        m_iVerticalOffset = offset;
    }
    const tagEfControlStaticTextParam& GetRecord() const { return m_mRecord; }
    const char* GetTextPointer() { return static_cast<const char*>(GetPtrValue()); }

protected:
    tagEfControlStaticTextParam m_mRecord{};
    int32_t m_iHorizontalAlign = 0;
    int32_t m_iHorizontalOffset = 0;
    int32_t m_iVerticalAlign = 0;
    int32_t m_iVerticalOffset = 0;
};
