#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcDrawContext.h"
#include "tests/support/BmpTestUtil.h"
#include "tests/support/HeadlessWindows.h"

// Writes down the reports a control makes, and answers the input reports as told.
class RecordingControlListener : public CHfcControlListener {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl*, int value) override {
        m_aLog.push_back("int " + std::to_string(value));
    }
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void* text) override {
        m_aLog.push_back(std::string("text ") + static_cast<const char*>(text));
        if (m_fOnText) m_fOnText();
    }
    void OnHfcCtrlBeginEdit(CHfcControl*) override { m_aLog.push_back("begin"); }
    void OnHfcCtrlEndEdit(CHfcControl*) override { m_aLog.push_back("end"); }
    bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int x, int y, int) override { return Note("down", x, y); }
    bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int) override { return Note("up", x, y); }
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int) override {
        return Note("double", x, y);
    }

    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const std::string& s : m_aLog)
            if (s.rfind("int ", 0) == 0 || s.rfind("text ", 0) == 0) values.push_back(s);
        return values;
    }

    std::vector<std::string> m_aLog;
    bool m_bTakeInput = false;  // answer the mouse reports with true
    std::function<void()> m_fOnText;

private:
    bool Note(const char* what, int x, int y) {
        m_aLog.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return m_bTakeInput;
    }
};

// A glyph strip of 128 cells of w x h whose glyph c is filled with the colour 0xFF000000 + c, and
// a proportional font over it whose characters each advance w.
struct TestGlyphs {
    TestGlyphs(int w, int h) : iWidth(w), iHeight(h) {
        std::vector<uint32_t> pixels;
        for (int c = 0; c < 128; ++c)
            for (int row = 0; row < h; ++row)
                for (int x = 0; x < w; ++x) pixels.push_back(Colour(c));
        MakeTestBmp(mStrip, w, 128 * h, pixels);
        mFont.pBmp = &mStrip;
        for (int c = 0; c < 128; ++c) mFont.aiWidth[c] = mFont.aiAdvance[c] = w;
        mFont.iCellHeight = mFont.iTextHeight = h;
    }
    static uint32_t Colour(int c) { return 0xFF000000u + uint32_t(c); }

    int iWidth, iHeight;
    CHfcBmp mStrip;
    tagHfcBmpFontInfo mFont{};
};

// One active 200 x 100 window with a black layer over all of it, for controls to live in.
class ControlWindowTest : public HeadlessWindowsTest {
protected:
    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(m_pWindow->Create("Controls", 0, 0, 200, 100, 1, nullptr, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        ASSERT_TRUE(m_mLayer.Make(m_pWindow, 0, 0, 200, 100, 0xFF000000));
        m_mLayer.Show(false);
        m_mLayer.m_bHandles = false;
    }
    void TearDown() override {
        m_mLayer.Destroy();
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    CHfcHeadlessWindow* Win() { return Screen(m_pWindow); }
    void Click(int x, int y, int modifiers = 0) { m_pScreen->Click(Win(), x, y, 1, modifiers); }
    // Down at (x, y), then moves through the points, then up at the last one.
    void Press(int x, int y, int modifiers = 0) {
        m_pScreen->MoveInWindow(Win(), x, y, modifiers);
        m_pScreen->PressButton(1, modifiers);
    }
    void MoveTo(int x, int y, int modifiers = 0) { m_pScreen->MoveInWindow(Win(), x, y, modifiers); }
    void Release(int modifiers = 0) { m_pScreen->ReleaseButton(1, modifiers); }
    uint32_t Pixel(int x, int y) { return m_mLayer.GetOffscreen()->GetBitmap()->GetPixel(x, y); }

    CHfcWindow* m_pWindow = nullptr;
    ColourLayer m_mLayer;
};
