#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/HfcControl.h"
#include "platform/controls/HfcControlListener.h"
#include "tests/support/HeadlessWindows.h"

// A control's owner that writes down what the control reports: "begin", "end", "value N",
// "event CODE N" and, for the input it is offered, "down", "move", "up". As an owner it can set each
// proposed value back (SetsValues), give a default value, or take the input offered to it.
class ControlRecorder : public CHfcControlListener {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
        m_aLog.push_back("value " + std::to_string(value));
        m_aValues.push_back(value);
        if (m_bSetsValues) control->SetIntValue(value, true);
    }
    bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* value) override {
        if (!m_bHasDefault) return false;
        *value = m_iDefault;
        return true;
    }
    void OnHfcCtrlBeginEdit(CHfcControl*) override { m_aLog.push_back("begin"); }
    void OnHfcCtrlEndEdit(CHfcControl*) override { m_aLog.push_back("end"); }
    bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) override { return Offered("down"); }
    bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) override { return Offered("up"); }
    bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) override { return Offered("move"); }
    bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* pointer) override {
        m_aLog.push_back("event " + std::to_string(code) + " " + std::to_string(value));
        if (m_fOnEvent) m_fOnEvent(control, code, value, pointer);
        return true;
    }

    // Forgets what was written down.
    void Clear() {
        m_aLog.clear();
        m_aValues.clear();
    }
    // The log without the input offers and without a report repeated at once: the capture holder
    // hears each move twice (from its window and from the application's handler), and a control
    // proposes again what the second hearing gives.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& line : m_aLog)
            if (line.rfind("offered", 0) != 0 && (reports.empty() || reports.back() != line))
                reports.push_back(line);
        return reports;
    }
    // The control's own events, each one.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : m_aLog)
            if (line.rfind("event", 0) == 0) events.push_back(line);
        return events;
    }
    // The proposed values, a value repeated at once counted once.
    std::vector<int> Values() const {
        std::vector<int> values;
        for (int v : m_aValues)
            if (values.empty() || values.back() != v) values.push_back(v);
        return values;
    }

    std::vector<std::string> m_aLog;
    std::vector<int> m_aValues;
    bool m_bSetsValues = false;
    bool m_bHasDefault = false;
    int m_iDefault = 0;
    bool m_bTakesInput = false;
    std::function<void(CHfcControl*, int, int, void*)> m_fOnEvent;

private:
    bool Offered(const char* what) {
        m_aLog.push_back(std::string("offered ") + what);
        return m_bTakesInput;
    }
};

// A window of one 400 x 400 layer for controls owned by the recorder, on the headless window
// system; the pointer helpers take layer coordinates, which are the window's.
class OwnedControlTest : public HeadlessWindowsTest {
protected:
    static constexpr int kSize = 400;

    void SetUp() override {
        HeadlessWindowsTest::SetUp();
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(m_pWindow->Create("Controls", 0, 0, kSize, kSize, 1, nullptr, nullptr, nullptr));
        m_pWindow->Show();
        m_pScreen->ActivateWindow(Screen(m_pWindow));
        // Copies to the window are queued, so that the tests see what a control asked for.
        m_pWindow->SetUpdateMethod(1);
        ASSERT_TRUE(m_mLayer.Create(0, 0, kSize, kSize, m_pWindow));
        m_mLayer.Show(false);
    }
    void TearDown() override {
        m_mLayer.Destroy();
        if (m_pWindow) m_pWindow->Destroy();
        HeadlessWindowsTest::TearDown();
    }
    // Into the layer, listened to by the recorder, shown and drawn.
    void Place(CHfcControl* control) {
        control->SetListener(&m_mOwner);
        ASSERT_TRUE(m_mLayer.AddControl(control, false));
        control->Show(true);
        control->Update(true, false);
    }
    // A second apart from the last press, so that no two presses make a double click.
    void Press(int x, int y, int modifiers = 0) {
        Advance(1000);
        m_pScreen->MoveInWindow(Screen(m_pWindow), x, y, modifiers);
        m_pScreen->PressButton(1, modifiers);
    }
    void MoveTo(int x, int y, int modifiers = 0) {
        m_pScreen->MoveInWindow(Screen(m_pWindow), x, y, modifiers);
    }
    void Release(int modifiers = 0) { m_pScreen->ReleaseButton(1, modifiers); }
    void Drag(std::initializer_list<tagHfcPoint> points, int modifiers = 0) {
        bool first = true;
        for (const tagHfcPoint& p : points) {
            if (first)
                Press(p.x, p.y, modifiers);
            else
                MoveTo(p.x, p.y, modifiers);
            first = false;
        }
        Release(modifiers);
    }
    uint32_t Pixel(int x, int y) const { return m_mLayer.GetOffscreen()->GetBitmap()->GetPixel(x, y); }
    // The area r of the layer holds what copying source's area of that size at (0, sy) onto
    // nothing gives, at alpha.
    bool ShowsPicture(const tagHfcRect& r, CHfcBmp* source, int sy, float alpha = 1.0f) const {
        const int w = r.right - r.left, h = r.bottom - r.top;
        CHfcOffscreenContext expected(w, h);
        if (alpha < 1.0f)
            expected.CopyBmpAlpha(0, 0, w, h, source, alpha, 0, sy);
        else
            expected.CopyBmp(0, 0, w, h, source, 0, sy);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(r.left + x, r.top + y) != expected.GetBitmap()->GetPixel(x, y)) return false;
        return true;
    }
    bool HoldsCapture(CHfcControl* control) const {
        return CHfcMouse::GetInstance()->GetCapture() == static_cast<CHfcMouseListener*>(control);
    }

    CHfcWindow* m_pWindow = nullptr;
    CHfcWindowLayer m_mLayer;
    ControlRecorder m_mOwner;
};
