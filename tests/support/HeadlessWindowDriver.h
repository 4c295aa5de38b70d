/*
 * Turns each user action of the driver interface into direct calls on the headless window backend,
 * and moves the loop's virtual clock on after pointer moves and clicks so that timers due by then
 * fire before the next step. Press, Release, Wheel and Type name no window: they act where the
 * last MoveTo or Focus left the pointer and the focus, so those come first. The backend and the
 * loop are borrowed and must outlive the driver.
 */
#pragma once

#include "platform/ui/HfcClipboardTypeRegistry.h"
#include "platform/ui/headless/HfcHeadlessClipboard.h"
#include "tests/support/HeadlessWindows.h"
#include "tests/support/WindowDriver.h"

// The behaviour tests' user on the headless window system: scripted input on the loop's virtual
// clock, the presented frame as the screen, and drags the program starts run by a script.
class CHeadlessWindowDriver : public CWindowDriver {
public:
    CHeadlessWindowDriver(CHfcHeadlessWindowBackend* screen, CHfcHeadlessEventLoop* loop)
        : m_pScreen(screen), m_pLoop(loop) {}

    bool Focus(CHfcWindow* window) override {
        m_pScreen->ActivateWindow(Win(window));
        return window->IsPlatformWindowActive();
    }
    void MoveTo(CHfcWindow* window, int x, int y) override {
        m_pScreen->MoveInWindow(Win(window), x, y);
        m_pLoop->Advance(10);
    }
    void Click(int button) override {
        Press(button);
        Release(button);
        m_pLoop->Advance(10);
    }
    // Click itself ends with 10 ms, so the second press comes 60 ms after the first.
    void DoubleClick() override {
        Click(1);
        m_pLoop->Advance(50);
        Click(1);
    }
    void Press(int button) override { m_pScreen->PressButton(SystemButton(button)); }
    void Release(int button) override { m_pScreen->ReleaseButton(SystemButton(button)); }
    void Wheel(int delta) override { m_pScreen->Wheel(1, delta); }
    void Type(const std::vector<tagDriverKey>& keys) override {
        for (const tagDriverKey& key : keys) m_pScreen->TypeKey(key.keysym, key.unicode, key.modifiers);
    }
    // The script has to be in place before the press, since the program may start its drag during
    // the 10 pixel move that follows. It is removed at the end so that a later drag doesn't drop
    // at this target.
    void Drag(CHfcWindow* window, int fromX, int fromY, int toX, int toY) override {
        const tagHfcRect content = Win(window)->GetContentRect();
        // The drag the program starts moves to the target and drops there.
        m_pScreen->SetDragScript([this, content, toX, toY](CHfcDragFlavor& flavor, int, int) {
            const auto records = CHfcHeadlessWindowBackend::RecordsOf(flavor);
            // Stops one pixel short first, so the target sees a move before the drop: with
            // content.left 40 and toX 100, x goes 139, then 140.
            m_pScreen->DragMoveTo(content.left + toX - 1, content.top + toY - 1, records);
            m_pScreen->DragMoveTo(content.left + toX, content.top + toY, records);
            return m_pScreen->DragDrop(content.left + toX, content.top + toY, records);
        });
        MoveTo(window, fromX, fromY);
        m_pScreen->PressButton(1);
        MoveTo(window, fromX + 10, fromY);
        m_pScreen->ReleaseButton(1);
        m_pScreen->SetDragScript(nullptr);
    }
    void Pause(int ms) override { m_pLoop->Advance(uint32_t(ms)); }
    // Asks the condition once, without moving the clock; what needs time to pass needs a Pause
    // before.
    bool Wait(const std::function<bool()>& done) override {
        m_pLoop->Advance(0);
        return done();
    }
    // The mask drops the top byte: 0xFF808080 reads as 0x808080.
    uint32_t ScreenPixel(CHfcWindow* window, int x, int y) override {
        return Win(window)->GetScreen().GetPixel(x, y) & 0xFFFFFF;
    }
    void OtherProgramTakesClipboard(const char* typeName) override {
        if (auto* clipboard = dynamic_cast<CHfcHeadlessClipboard*>(HfcGetClipboardBackend()))
            clipboard->TakenByOtherProcess(CHfcClipboardTypeRegistry::Register(typeName));
    }

private:
    // The mouse's middle button is the system's third, its right one the system's second.
    static int SystemButton(int button) { return button == 2 ? 3 : button == 3 ? 2 : button; }
    // The cast is unchecked, so the window must have been created on the headless backend.
    static CHfcHeadlessWindow* Win(CHfcWindow* window) {
        return static_cast<CHfcHeadlessWindow*>(window->GetPlatformWindow());
    }
    CHfcHeadlessWindowBackend* m_pScreen;
    CHfcHeadlessEventLoop* m_pLoop;
};
