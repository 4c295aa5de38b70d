#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840EditText.h"
#include "app/screens/T2840LayerBase.h"
#include "app/screens/T2840PopupParameter.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfApplication.h"
#include "framework/core/EfResourceManager.h"
#include "framework/ui/EfWindow.h"
#include "tests/support/HeadlessWindows.h"

// A page of the editor for the tests: it writes down what its controls propose ("<id> <value>",
// "<id> text <text>") and the buttons pressed, and hands the rest to the layer base.
class TestPage : public CT2840LayerBase {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
        m_aLog.push_back(std::to_string(control->GetId()) + " " + std::to_string(value));
        if (m_fOnValue) m_fOnValue(control, value);
        CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
    }
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override {
        m_aLog.push_back(std::to_string(control->GetId()) + " text " + static_cast<const char*>(text));
        if (m_fOnText) m_fOnText(control, static_cast<const char*>(text));
    }
    void OnButtonPressed(CEfControl* control) override {
        m_aLog.push_back(std::string("pressed ") + control->GetControlName());
        if (m_fOnButton) m_fOnButton(control);
    }
    template <class T>
    T* Find(const char* name) {
        return dynamic_cast<T*>(EfGetControlByName(name));
    }

    std::vector<std::string> m_aLog;
    std::function<void(CHfcControl*, int)> m_fOnValue;
    std::function<void(CHfcControl*, const char*)> m_fOnText;
    std::function<void(CEfControl*)> m_fOnButton;
};

// The information of a control: its name, and for a bound one its data id and kind.
inline tagEfControlInformation TestInfo(const char* name, int kind = 0, int parameter = -1, int sub = -1,
                                        bool bound = false) {
    tagEfControlInformation info{};
    std::strncpy(info.m_szName, name, sizeof info.m_szName - 1);
    info.m_iParameterNumber = parameter;
    info.m_iSubIndex = sub;
    info.m_iIndex = -1;
    info.m_iKind = kind;
    info.m_abFlags[0] = bound ? 1 : 0;
    return info;
}

// A number field at (x, y), 55 x 14, centred white digits from lo to hi.
inline tagT2840EditTextParam FieldRow(int x, int y, int lo = 20, int hi = 300,
                                      const char* font = "TrebuchetMS12w7") {
    tagT2840EditTextParam p{};
    p.iX = p.iBackX = x;
    p.iY = p.iBackY = y;
    p.iWidth = 55;
    p.iHeight = 14;
    std::strncpy(p.szFontName, font, sizeof p.szFontName - 1);
    p.iMaxChars = 5;
    p.iMinValue = lo;
    p.iMaxValue = hi;
    p.uTextColor = 0xFFFFFFFF;
    p.bCentred = 1;
    return p;
}

// A value with its two step buttons at (x, y): 0 to maximum, shown plus offset in a field of width.
inline tagT2840ControlValueParameterParam ValueRow(int x, int y, int maximum, int offset, int width = 55) {
    tagT2840ControlValueParameterParam p{};
    p.iX = p.iBackX = x;
    p.iY = p.iBackY = y;
    p.iValueWidth = width;
    p.iValueHeight = 15;
    std::strcpy(p.szFontName, "TrebuchetMS12P");
    std::strcpy(p.szIncrementBitmapName, "ButtonUpSmall");
    std::strcpy(p.szDecrementBitmapName, "ButtonDownSmall");
    p.iMaxChars = 15;
    p.iMaxValue = maximum;
    p.aiReserved[0] = 5;
    p.aiReserved[1] = 1;
    p.iDisplayOffset = offset;
    return p;
}

// A pop-up over the string table's list key at (x, y), its text 73 wide.
inline tagT2840PopupParameterParam PopupRow(int x, int y, const char* key) {
    tagT2840PopupParameterParam p{};
    p.iX = p.iBackX = x;
    p.iY = p.iBackY = y;
    p.iTextWidth = 73;
    p.iHeight = 18;
    std::strcpy(p.szFontName, "TrebuchetMS12P");
    std::strcpy(p.szButtonBitmapName, "ButtonDownSmall");
    p.iMaxLength = 15;
    std::strncpy(p.szListKey, key, sizeof p.szListKey - 1);
    return p;
}

// The editor's host (string table, pictures and fonts of the build) and one 700 x 358 window
// whose page shows the Global settings background.
class ScreenControlsTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pApplication = std::make_unique<CEfApplication>();
        RegistApplication(m_pApplication.get());
        m_pHost = std::make_unique<CT2840Host>(false);
        ASSERT_TRUE(m_pHost->Create());
        m_pWindow = new CEfWindow;
        ASSERT_TRUE(m_pWindow->Create("Page", 0, 0, 700, 358, 1, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mPage.CEfWindowLayer::Create(0, 0, 700, 358, m_pWindow));
        m_pBackground = GetBitmap("BG_GlobalEdit");
        ASSERT_NE(m_pBackground, nullptr);
        m_mPage.SetBackground(m_pBackground);
        ASSERT_TRUE(m_pWindow->EfAddLayer(&m_mPage, false));
        m_mPage.Show(false);
        m_mPage.Refresh(true);
    }
    void TearDown() override {
        m_pWindow->PreDestroy();
        m_mPage.Destroy();
        m_pWindow->Destroy();
        m_pHost->Destroy();
        m_pHost.reset();
        RegistApplication(nullptr);
        m_pApplication.reset();
        HeadlessWindowsTest::TearDown();
    }

    CHfcHeadlessWindow* Win() { return Screen(m_pWindow); }
    void Click(int x, int y, int modifiers = 0) { m_pScreen->Click(Win(), x, y, 1, modifiers); }
    void Press(int x, int y) {
        m_pScreen->MoveInWindow(Win(), x, y);
        m_pScreen->PressButton(1);
    }
    void Release() { m_pScreen->ReleaseButton(1); }
    void Wheel(int x, int y, int delta) {
        m_pScreen->MoveInWindow(Win(), x, y);
        m_pScreen->Wheel(1, delta);
    }
    // The point inside a control, a pixel in from its top-left corner.
    void ClickOn(CHfcControl* control) { Click(control->GetRect().left + 1, control->GetRect().top + 1); }
    uint32_t Pixel(int x, int y) { return m_mPage.GetOffscreen()->GetBitmap()->GetPixel(x, y); }
    std::vector<std::string>& Proposals() { return m_mPage.m_aLog; }

    std::unique_ptr<CEfApplication> m_pApplication;
    std::unique_ptr<CT2840Host> m_pHost;
    CEfWindow* m_pWindow = nullptr;
    CHfcBmp* m_pBackground = nullptr;
    TestPage m_mPage;
};
