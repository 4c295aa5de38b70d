#pragma once

#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlStaticText.h"

// The editor's label: a proportional font, centred when the table says so, underlined in white
// under editable values.
class CT2840StaticText : public CEfControlStaticText {
public:
    CT2840StaticText() = default;
    ~CT2840StaticText() override = default;

    // False when the font does not exist.
    bool Create(const tagT2840StaticTextParam* record, int id, int type, tagEfControlInformation* info);
    void Draw(CHfcDrawContext* dc) override;

    bool IsUnderlined() const { return m_bUnderlined; }

private:
    bool m_bUnderlined = false;
};

// A one-pixel white line along the bottom row of rect, from its left to its right column, at the
// given opacity (a disabled control's fades with it).
void T2840DrawUnderline(CHfcDrawContext* dc, const tagHfcRect& rect, float alpha);
