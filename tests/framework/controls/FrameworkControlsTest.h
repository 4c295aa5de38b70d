#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "framework/controls/EfControl.h"
#include "framework/controls/EfControlParams.h"
#include "framework/core/EfStringTableSingleton.h"
#include "framework/ui/EfWindow.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/ui/HfcMouse.h"
#include "tests/platform/controls/ControlTestSupport.h"
#include "tests/support/HeadlessFrameworkWindows.h"

// A layer that writes down what its controls propose ("<id> <value>") and the buttons pressed,
// and, when told, sets each proposal back as the pages do. Beside each proposal, the press that
// held the mouse as it came (0 for none).
class ProposalLayer : public CEfWindowLayer {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
        m_aLog.push_back(std::to_string(control->GetId()) + " " + std::to_string(value));
        const CHfcMouse* mouse = CHfcMouse::GetInstance();
        m_aPresses.push_back(mouse && mouse->GetCapture() ? mouse->GetCaptureCount() : 0);
        if (m_bSetBack)
            if (CEfControl* c = EfGetControl(control->GetId())) c->SetValue(value, true);
        CEfWindowLayer::OnHfcCtrlIntValueChanged(control, value);
    }
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override {
        m_aLog.push_back(std::to_string(control->GetId()) + " text " + static_cast<const char*>(text));
    }
    void OnButtonPressed(CEfControl* control) override {
        m_aLog.push_back(std::string("pressed ") + control->GetControlName());
    }
    template <class TControl, class TParam>
    TControl* Make(const TParam& record, int type, const char* name = "c") {
        tagEfControlInformation info = CEfControl::sm_mInitInformation;
        std::strncpy(info.m_szName, name, sizeof info.m_szName - 1);
        const int before = EfGetControlCount();
        if (!CreateControls<TControl>(&record, &info, 1, m_iNextId, nullptr, type)) return nullptr;
        return EfGetControlCount() > before ? dynamic_cast<TControl*>(EfGetControl(before)) : nullptr;
    }

    std::vector<std::string> m_aLog;
    std::vector<uint64_t> m_aPresses;
    bool m_bSetBack = false;
    int m_iNextId = 0;
};

// The string table of the tests, filled by each test.
class CTestStringTable : public CEfStringTable {};
using TestStrings = CEfStringTableSingleton<CTestStringTable>;

// A 200 x 100 framework window whose one layer shows a background of distinct pixels, with the
// pictures the controls need drawn here: a button strip of 13 x 14 (frames 0xFF100000 + i), a check
// box strip of 13 x 13 with four frames, and glyphs of 4 x 6.
class FrameworkControlsTest : public HeadlessFrameworkWindowsTest {
protected:
    static uint32_t Back(int x, int y) { return 0xFF000000u | uint32_t(x << 8 | y); }
    static uint32_t Frame(int i) { return 0xFF100000u + uint32_t(i); }

    void SetUp() override {
        HeadlessFrameworkWindowsTest::SetUp();
        std::vector<uint32_t> back;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) back.push_back(Back(x, y));
        MakeTestBmp(m_mBackground, 200, 100, back);
        MakeFrames(m_mButtonStrip, 13, 14, 2);
        MakeFrames(m_mCheckStrip, 13, 13, 4);
        m_pWindow = new CEfWindow;
        ASSERT_TRUE(m_pWindow->Create("Controls", 0, 0, 200, 100, 1, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mLayer.CEfWindowLayer::Create(0, 0, 200, 100, m_pWindow));
        m_mLayer.SetBackground(&m_mBackground);
        ASSERT_TRUE(m_pWindow->EfAddLayer(&m_mLayer, false));
        m_mLayer.Show(false);
        m_mLayer.Refresh(true);
        ASSERT_NE(TestStrings::CreateInstance(), nullptr);
    }
    void TearDown() override {
        m_pWindow->PreDestroy();
        m_mLayer.Destroy();
        m_pWindow->Destroy();
        TestStrings::DestroyInstance();
        HeadlessFrameworkWindowsTest::TearDown();
    }
    static void MakeFrames(CHfcBmp& bmp, int w, int h, int frames) {
        std::vector<uint32_t> pixels;
        for (int f = 0; f < frames; ++f)
            for (int i = 0; i < w * h; ++i) pixels.push_back(Frame(f));
        MakeTestBmp(bmp, w, h * frames, pixels);
    }

    // A value parameter at (x, y) over 0 to 127, drawn from the background under it: the field of
    // 4 characters (17 x 6) at offset 0, the decrement button at (20, 0), the increment button at
    // (33, 0), 46 x 14 in all.
    tagEfControlValueParameterParam ValueParameterRecord(int x, int y) {
        tagEfControlValueParameterParam p{};
        p.iX = p.iBackX = x;
        p.iY = p.iBackY = y;
        p.iWidth = 46;
        p.iHeight = 14;
        p.pIncrementBitmap = p.pDecrementBitmap = &m_mButtonStrip;
        p.pEditGlyphBitmap = &m_mGlyphs.mStrip;
        p.iEditMaxChars = 4;
        p.iMaxValue = 127;
        p.iDecrementOffsetX = 20;
        p.iIncrementOffsetX = 33;
        return p;
    }
    // A level meter at (x, y) showing -48 to 0 dB from the check box strip, falling 75 dB a second,
    // its peak held for 500 ms.
    tagEfControlHorizontalVuMeterParam MeterRecord(int x, int y) {
        tagEfControlHorizontalVuMeterParam meter{};
        meter.iX = meter.iBackX = x;
        meter.iY = meter.iBackY = y;
        meter.pBarBitmap = &m_mCheckStrip;
        meter.fMinimum = -48.0f;
        meter.fMaximum = 0.0f;
        meter.iInputIsDb = 1;
        meter.fFallRate = 75.0f;
        meter.iPeakHoldMs = 500;
        return meter;
    }

    CHfcHeadlessWindow* Win() { return Screen(m_pWindow); }
    void Click(int x, int y, int modifiers = 0) { m_pScreen->Click(Win(), x, y, 1, modifiers); }
    void Press(int x, int y) {
        m_pScreen->MoveInWindow(Win(), x, y);
        m_pScreen->PressButton(1);
    }
    void Release() { m_pScreen->ReleaseButton(1); }
    void Wheel(int x, int y, int delta, int modifiers = 0) {
        m_pScreen->MoveInWindow(Win(), x, y);
        m_pScreen->Wheel(1, delta, modifiers);
    }
    uint32_t Pixel(int x, int y) { return m_mLayer.GetOffscreen()->GetBitmap()->GetPixel(x, y); }
    std::vector<std::string>& Proposals() { return m_mLayer.m_aLog; }

    CHfcBmp m_mBackground, m_mButtonStrip, m_mCheckStrip;
    TestGlyphs m_mGlyphs{4, 6};
    CEfWindow* m_pWindow = nullptr;
    ProposalLayer m_mLayer;
};
