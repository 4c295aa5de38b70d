#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/controls/HfcControl.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/headless/HfcHeadlessEventLoop.h"
#include "platform/ui/HfcDrag.h"
#include "platform/ui/HfcDrawContext.h"
#include "platform/ui/HfcKey.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowLayer.h"
#include "platform/ui/headless/HfcHeadlessWindowBackend.h"

// Rectangles compare and print in test expectations.
inline bool operator==(const tagHfcRect& a, const tagHfcRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const tagHfcRect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// Windows on the headless window system: the headless backends, the mouse, key and drag services
// started, and the system clock on the loop's virtual clock. Every test gets fresh services.
class HeadlessWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HfcInstallHeadlessBackends();
        m_pLoop = static_cast<CHfcHeadlessEventLoop*>(HfcGetEventLoop());
        m_pScreen = static_cast<CHfcHeadlessWindowBackend*>(HfcGetWindowBackend());
        HfcUseHeadlessLoopClock(true);
        // Far from 0, so that no time stamp of the test is mistaken for "never".
        m_pLoop->Advance(100000);
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CHfcDrag::Initialize();
    }
    void TearDown() override {
        CHfcDrag::Uninitialize();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        CHfcBackend<CHfcWindowBackend>::Install(nullptr);
        HfcUseHeadlessLoopClock(false);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
    }

    // The headless system window of a window.
    static CHfcHeadlessWindow* Screen(CHfcWindow* window) {
        return static_cast<CHfcHeadlessWindow*>(window->GetPlatformWindow());
    }
    // Moves the clock on by ms, firing timers on the way.
    void Advance(uint32_t ms) { m_pLoop->Advance(ms); }
    // Keys typed into the window that has the focus: the characters of a text, Return, Escape.
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) m_pScreen->TypeKey(uint32_t(*c), uint32_t(*c));
    }
    void Return() { m_pScreen->TypeKey(0xFF0D, 13); }
    void Escape() { m_pScreen->TypeKey(0xFF1B, 27); }

    CHfcHeadlessEventLoop* m_pLoop = nullptr;
    CHfcHeadlessWindowBackend* m_pScreen = nullptr;
};

// A layer that paints itself one colour and records the mouse events that reach its own handlers.
class ColourLayer : public CHfcWindowLayer {
public:
    bool Make(CHfcWindow* window, int x, int y, int w, int h, uint32_t colour) {
        if (!Create(x, y, w, h, window)) return false;
        Paint(colour);
        return true;
    }
    void Paint(uint32_t colour) {
        CHfcOffscreenContext* dc = GetOffscreen();
        dc->SetBrushColor(colour);
        dc->ClearRect(0, 0, GetWidth(), GetHeight());
        dc->FillRect(0, 0, GetWidth(), GetHeight());
    }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return Log("down", x, y); }
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int) override { return Log("double", x, y); }
    bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override { return Log("up", x, y); }
    bool OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int) override { return Log("rdown", x, y); }
    bool OnHfcMouseMButtonDown(CHfcMouse*, int x, int y, int) override { return Log("mdown", x, y); }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return Log("move", x, y); }
    bool OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta, int) override {
        return Log("wheel " + std::to_string(axis) + " " + std::to_string(delta), x, y);
    }

    std::vector<std::string> m_aEvents;
    bool m_bHandles = true;

private:
    bool Log(const std::string& what, int x, int y) {
        m_aEvents.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
        return m_bHandles;
    }
};

// A control that fills itself with one colour and records what reaches it.
class RecordingControl : public CHfcControl {
public:
    RecordingControl(std::string name, std::vector<std::string>* log)
        : m_sName(std::move(name)), m_pLog(log) {}
    // Created, enabled and shown.
    bool Make(CHfcWindowLayer* layer, int x, int y, int w, int h, int id = 0) {
        if (!Create(x, y, w, h, id)) return false;
        m_bEnabled = true;
        if (layer && !layer->AddControl(this, false)) return false;
        Show(false);
        return true;
    }
    void Draw(CHfcDrawContext* dc) override {
        Note("draw");
        dc->SetBrushColor(m_uColour);
        dc->FillRect(&m_mRect);
        if (IsFocused()) DrawFocus(dc);
    }
    void Erase(CHfcDrawContext* dc) override {
        Note("erase");
        dc->ClearRect(&m_mRect);
    }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override { return Note("down", x, y); }
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int) override { return Note("double", x, y); }
    bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override { return Note("up", x, y); }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override { return Note("move", x, y); }
    bool OnHfcMouseLostCapture(CHfcMouse*) override {
        Note("lost capture");
        return true;
    }
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
        if (effect) *effect = m_iDragEffect;
        return Note("drag enter", x, y);
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
        if (effect) *effect = m_iDragEffect;
        return Note("drag in", x, y);
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override {
        Note("drag leave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override {
        if (effect) *effect = m_iDragEffect;
        return Note("drop", x, y);
    }
    bool OnKeyDown(int c, int, int) override { return Note("key", c, 0); }

    uint32_t m_uColour = 0xFF808080;
    bool m_bAnswer = true;
    int m_iDragEffect = 2;

private:
    bool Note(const std::string& what, int x = kNoPoint, int y = kNoPoint) {
        // g++ 12 at -O3 sees an impossible overlap inside std::string's concatenation here (a known
        // false positive of -Wrestrict).
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        if (m_pLog)
            m_pLog->push_back(
                m_sName + " " + what +
                (x != kNoPoint ? " " + std::to_string(x) + "," + std::to_string(y) : std::string()));
#pragma GCC diagnostic pop
        return m_bAnswer;
    }
    static constexpr int kNoPoint = -99999;
    std::string m_sName;
    std::vector<std::string>* m_pLog;
};
