/*
 * Runs one set of checks of drawing, mouse, keys, dragging and clipboard against whichever window
 * system the driver stands for. The behaviours that use the window expect Open to have run, as
 * they don't call it themselves. Controls write entries such as "red down 10,10" into the shared
 * m_aLog, and the checks wait for them through the driver, since an event can arrive later than
 * the input that caused it. Close ends the window and its two lasting controls; those a single
 * behaviour adds are destroyed by that behaviour.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/controls/HfcControlListener.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcDragFlavor.h"
#include "tests/support/HeadlessWindows.h"
#include "tests/support/WindowDriver.h"

// The window behaviours that hold on every window system, run through a driver: the headless
// tests drive the in-memory window system, the smoke tests the real one. Each test builds a window
// at a fixed place with three layers (an opaque blue background, a layer of controls, a half white
// glass over its top right corner) and a red and a green control.
class CWindowBehaviour {
public:
    using Events = std::vector<std::string>;
    // kLeft and kTop are the window's place on the screen. The positions given to the driver along
    // with the window are counted from the window's own corner.
    static constexpr int kLeft = 120, kTop = 90, kWidth = 300, kHeight = 200;

    // Records the keys a focused control reports.
    class CKeyLog : public CHfcControlListener {
    public:
        // The entry holds the character, the key and the modifiers in that order: "down 28 37 1"
        // is Left with Shift. Typed characters come as entries of their own, from the method
        // below.
        bool OnHfcCtrlKeyDown(CHfcControl*, int c, int key, int mods) override {
            m_aKeys.push_back("down " + std::to_string(c) + " " + std::to_string(key) + " " +
                              std::to_string(mods));
            return false;
        }
        bool OnHfcCtrlKeyChar(CHfcControl*, int c) override {
            m_aKeys.push_back("char " + std::to_string(c));
            return false;
        }
        Events m_aKeys;
    };

    // A control that holds the mouse from its press to its release.
    class CCapturingControl : public RecordingControl {
    public:
        using RecordingControl::RecordingControl;
        // The capture is what brings this control a release that happens outside its rectangle,
        // and even outside the window.
        bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int m) override {
            SetMouseCapture();
            return RecordingControl::OnHfcMouseLButtonDown(mouse, x, y, m);
        }
        // Given back here, so that GetCapture answers null once the release is logged.
        bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int m) override {
            ReleaseMouseCapture();
            return RecordingControl::OnHfcMouseLButtonUp(mouse, x, y, m);
        }
    };

    // A control that drags one block, or one file, once the pointer moved 6 pixels while pressed.
    class CDragSource : public RecordingControl {
    public:
        using RecordingControl::RecordingControl;
        // The press point serves twice: to measure how far the pointer went, and to place the drag
        // image.
        bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int m) override {
            m_bPressed = true;
            m_iPressX = x;
            m_iPressY = y;
            return RecordingControl::OnHfcMouseLButtonDown(mouse, x, y, m);
        }
        bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override {
            // The distance is the sum of both axes: a move by 4,1 gives 5 and does nothing yet,
            // one by 4,2 gives 6 and starts the drag.
            if (!m_bPressed || std::abs(x - m_iPressX) + std::abs(y - m_iPressY) < 6) return true;
            // Cleared before the drag starts, so that a move reported while TrackDrag runs can't
            // start a second one.
            m_bPressed = false;
            CHfcDragFlavor flavor;
            flavor.Create(GetRect().right - GetRect().left, GetRect().bottom - GetRect().top);
            flavor.GetDragImage()->SetBrushColor(0xFFFFFFFF);
            flavor.GetDragImage()->FillRect(0, 0, 10, 10);
            // A path takes precedence: m_sBlock has a default text, so it is m_sPath alone that
            // decides what is dragged.
            if (!m_sPath.empty())
                flavor.AddMacFSRef(m_sPath.c_str(), -1);
            else
                flavor.AddData(CHfcClipboard::RegisterType("ZQ7-SampleData"), m_sBlock.data(),
                               int(m_sBlock.size()), -1);
            m_bTracking = true;
            // A press at 10,10 in the control gives the offsets -10,-10. The result is stored
            // before m_bDone is set, so a test that waits for m_bDone can read m_iEffect right
            // after.
            m_iEffect = flavor.TrackDrag(-m_iPressX, -m_iPressY);
            m_bTracking = false;
            m_bDone = true;
            return true;
        }
        // A release before the 6 pixels are reached calls the drag off.
        bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int m) override {
            m_bPressed = false;
            return RecordingControl::OnHfcMouseLButtonUp(mouse, x, y, m);
        }
        bool m_bPressed = false, m_bDone = false, m_bTracking = false;
        // m_iEffect stays -1 until a drag has ended, which tells "no drag yet" from a drag's
        // result.
        int m_iPressX = 0, m_iPressY = 0, m_iEffect = -1;
        std::string m_sBlock = "block of a bank";
        std::string m_sPath;
    };

    // A control that takes drops of blocks and files.
    class CDropTarget : public RecordingControl {
    public:
        using RecordingControl::RecordingControl;
        // Takes every item out of the flavor, sorted into files and blocks, before the base class
        // handles the event.
        bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int m,
                              int* effect) override {
            for (int i = 0; i < flavor->GetCount(); ++i) {
                if (flavor->GetType(i) == CHfcDragFlavor::kTypeFile) {
                    std::string path;
                    flavor->GetMacFSRef(i, &path);
                    m_aFiles.push_back(path);
                } else {
                    // The string gets the item's full size first, as GetData writes into memory
                    // the caller provides; zero bytes within the block are kept.
                    std::string block(size_t(flavor->GetDataSize(i)), '\0');
                    flavor->GetData(i, block.data(), int(block.size()));
                    m_aBlocks.push_back(block);
                }
            }
            return RecordingControl::OnHfcDragReceive(drag, flavor, x, y, m, effect);
        }
        Events m_aBlocks, m_aFiles;
    };

    // Only a reference is kept: the driver has to live for as long as behaviours are run.
    explicit CWindowBehaviour(CWindowDriver& driver) : m_rDriver(driver) {}
    ~CWindowBehaviour() { Close(); }

    // The window, shown and active.
    void Open() {
        m_pWindow = new CHfcWindow;
        ASSERT_TRUE(
            m_pWindow->Create("Behaviour", kLeft, kTop, kWidth, kHeight, 1, nullptr, nullptr, nullptr));
        m_pWindow->SetUpdateMethod(1);
        // The glass covers x from 200 to 300 and the controls end at x 160, so the controls'
        // colours can be compared exactly, without any blending.
        ASSERT_TRUE(m_mBackground.Make(m_pWindow, 0, 0, kWidth, kHeight, 0xFF0000FF));
        ASSERT_TRUE(m_mControls.Create(0, 0, kWidth, kHeight, m_pWindow));
        ASSERT_TRUE(m_mGlass.Make(m_pWindow, 200, 0, 100, 100, 0x80FFFFFF));
        // The background still records what reaches it in its own m_aEvents, which the check of
        // the wheel reads.
        m_mBackground.m_bHandles = false;
        m_mGlass.m_bHandles = false;
        m_mBackground.Show(false);
        m_mControls.Show(false);
        m_mGlass.Show(false);
        m_mRed.m_uColour = 0xFFFF0000;
        ASSERT_TRUE(m_mRed.Make(&m_mControls, 20, 20, 60, 40));
        m_mGreen.m_uColour = 0xFF00FF00;
        ASSERT_TRUE(m_mGreen.Make(&m_mControls, 100, 20, 60, 40));
        // The controls' drawing is queued and flushed before the window is shown.
        m_mRed.Update(true, false);
        m_mGreen.Update(true, false);
        m_pWindow->FlushUpdateRect();
        m_pWindow->Show();
        ASSERT_TRUE(m_rDriver.Focus(m_pWindow));
        // Entries that showing and focusing the window may have caused are dropped, so each
        // behaviour starts with an empty log.
        m_aLog.clear();
    }
    // The destructor calls this as well, so the pointer is tested and then cleared: a window
    // closed earlier, or never opened, is left alone.
    void Close() {
        if (m_pWindow) m_pWindow->Destroy();
        m_pWindow = nullptr;
        m_mRed.Destroy();
        m_mGreen.Destroy();
    }
    // Waits until an equal entry stands anywhere in the log and answers whether one came. An older
    // equal entry counts too, so clear the log before waiting for something to happen again.
    bool Logged(const std::string& entry) {
        return m_rDriver.Wait([&] {
            for (const std::string& e : m_aLog)
                if (e == entry) return true;
            return false;
        });
    }
    // Drops the entries that hold the text at any place, not just at their start: "move" removes
    // "red move 10,15". The log itself stays unchanged.
    static Events Without(const Events& log, const char* prefix) {
        Events kept;
        for (const std::string& e : log)
            if (e.find(prefix) == std::string::npos) kept.push_back(e);
        return kept;
    }

    void TheScreenShowsTheLayersAndTheFlushedChanges() {
        // The point 5,150 lies on bare background. Pixels read from the screen carry no alpha, so
        // the layer's 0xFF0000FF is compared as 0x0000FF.
        ASSERT_TRUE(m_rDriver.Wait([&] { return m_rDriver.ScreenPixel(m_pWindow, 5, 150) == 0x0000FFu; }))
            << std::hex << m_rDriver.ScreenPixel(m_pWindow, 5, 150);
        EXPECT_EQ(m_rDriver.ScreenPixel(m_pWindow, 30, 30), 0xFF0000u);
        EXPECT_EQ(m_rDriver.ScreenPixel(m_pWindow, 110, 30), 0x00FF00u);
        const uint32_t glass = m_rDriver.ScreenPixel(m_pWindow, 250, 50);  // half white over blue
        // White at 0x80 of 0xFF over blue gives red 255 * 128 / 255 = 128, with 2 either way for
        // rounding. Blue is 255 in both layers and stays 255.
        EXPECT_NEAR(int(glass >> 16), 128, 2) << std::hex << glass;
        EXPECT_EQ(glass & 0xFF, 0xFFu);

        // Changes reach the screen once flushed, as the rectangles they were queued in.
        m_mRed.m_uColour = 0xFFFFFF00;
        m_mRed.Update(true, false);
        m_mGreen.m_uColour = 0xFF000000;
        m_mGreen.Update(true, false);
        // The rectangles are left, top, right, bottom: red at 20,20 sized 60 by 40 becomes
        // 20,20,80,60. The two must stay separate instead of growing into one that spans both.
        EXPECT_EQ(m_pWindow->GetUpdateRects(),
                  (std::vector<tagHfcRect>{{20, 20, 80, 60}, {100, 20, 160, 60}}));
        // Time for a change that wrongly went out early to show up: before the flush the screen
        // must still have the old red.
        m_rDriver.Pause(100);
        EXPECT_EQ(m_rDriver.ScreenPixel(m_pWindow, 30, 30), 0xFF0000u);
        m_pWindow->FlushUpdateRect();
        EXPECT_TRUE(m_rDriver.Wait([&] { return m_rDriver.ScreenPixel(m_pWindow, 30, 30) == 0xFFFF00u; }));
        // Needs no wait of its own, since the same flush carried both rectangles. The background
        // pixel shows that the rest was left as it was.
        EXPECT_EQ(m_rDriver.ScreenPixel(m_pWindow, 110, 30), 0x000000u);
        EXPECT_EQ(m_rDriver.ScreenPixel(m_pWindow, 5, 150), 0x0000FFu);
    }

    void ClicksDoubleClicksOtherButtonsAndTheWheel() {
        m_rDriver.MoveTo(m_pWindow, 30, 35);
        // Entries count from the control's corner: 30,35 in the window less red's 20,20 is 10,15.
        ASSERT_TRUE(Logged("red move 10,15"));
        m_rDriver.Click(1);
        EXPECT_TRUE(Logged("red up 10,15"));
        // The release is the newest entry, so the one before it has to be the press, with nothing
        // in between.
        EXPECT_EQ(m_aLog[m_aLog.size() - 2], "red down 10,15");

        // A second press close enough is a double click.
        m_aLog.clear();
        // Long enough that the click on red can't pair with the first press of the double click.
        m_rDriver.Pause(600);
        m_rDriver.MoveTo(m_pWindow, 110, 30);
        m_rDriver.DoubleClick();
        EXPECT_TRUE(Logged("green double 10,10"));
        // With moves and releases taken out, the second press must have come as a double and not
        // as another down.
        EXPECT_EQ(Without(Without(m_aLog, "move"), "up"), (Events{"green down 10,10", "green double 10,10"}));

        // The secondary and middle buttons, numbered the system's way, and the wheel.
        m_mBackground.m_aEvents.clear();
        m_rDriver.Pause(600);
        // No control lies at 10,150, so the events end up at the background.
        m_rDriver.MoveTo(m_pWindow, 10, 150);
        for (int button : {3, 2}) m_rDriver.Click(button);
        m_rDriver.Wheel(1);
        m_rDriver.Wheel(-1);
        EXPECT_TRUE(m_rDriver.Wait([&] { return Without(m_mBackground.m_aEvents, "move").size() >= 4; }));
        // The whole list is compared, so the order counts: button 3 gives "rdown", button 2
        // "mdown", then the wheel up and down.
        EXPECT_EQ(Without(m_mBackground.m_aEvents, "move"),
                  (Events{"rdown 10,150", "mdown 10,150", "wheel 1 1 10,150", "wheel 1 -1 10,150"}));
    }

    void AControlHoldingTheMouseHearsTheReleaseOutsideTheWindow() {
        CCapturingControl holder("holder", &m_aLog);
        ASSERT_TRUE(holder.Make(&m_mControls, 20, 100, 50, 50));
        m_rDriver.MoveTo(m_pWindow, 30, 110);
        m_rDriver.Press(1);
        ASSERT_TRUE(Logged("holder down 10,10"));
        // Checked while the button is still held; after the release the capture must be gone.
        EXPECT_EQ(CHfcMouse::GetInstance()->GetCapture(), &holder);
        m_rDriver.MoveTo(m_pWindow, kWidth + 100, 110);
        m_rDriver.Release(1);
        // The pointer is at kWidth + 100 = 400 and holder starts at 20, so it hears 380, which is
        // kWidth + 80; 110 less 100 gives 10.
        EXPECT_TRUE(Logged("holder up " + std::to_string(kWidth + 80) + ",10"));
        EXPECT_EQ(CHfcMouse::GetInstance()->GetCapture(), nullptr);
        holder.Destroy();
    }

    // Chords with Ctrl, Alt or Super come as keys without a character; the third level (AltGr,
    // Mod5 on the X server's map) is no modifier, and what it types comes as a character.
    void KeysWithModifiersReachTheFocusedControl() {
        CKeyLog keys;
        m_mRed.SetListener(&keys);
        m_mRed.SetFocus(0);
        ASSERT_TRUE(m_mRed.IsFocused());
        // Each row has the chord, its X key symbol, its character and its modifiers: 1 for Shift,
        // 2 for Ctrl, 4 for Alt, 8 for Super.
        m_rDriver.Type({{"a", 'a', 'a', 0},
                        {"shift+Left", 0xFF51, 0, 1},
                        {"ctrl+b", 'b', 'b', 2},
                        {"Return", 0xFF0D, 13, 0},
                        {"KP_Enter", 0xFF8D, 13, 0},
                        {"BackSpace", 0xFF08, 8, 0},
                        {"Delete", 0xFFFF, 0x7F, 0},
                        {"alt+x", 'x', 'x', 4},
                        {"super+y", 'y', 'y', 8},
                        {"ISO_Level3_Shift+bracketleft", '[', '[', 0},
                        {"F5", 0xFFC2, 0, 0}});
        // The a and the bracket give two entries each, the eight other chords before F5 one each:
        // 2 * 2 + 8 = 12. F5 must give none, and as it is typed last, the pause below leaves time
        // for a stray entry to appear.
        ASSERT_TRUE(m_rDriver.Wait([&] { return keys.m_aKeys.size() >= 12; }));
        m_rDriver.Pause(100);
        // Return and the keypad's Enter share character 13 and differ in the key, 0 against 13.
        // Return, BackSpace and Delete send no "char" entry.
        EXPECT_EQ(keys.m_aKeys, (Events{"down 97 0 0", "char 97", "down 28 37 1", "down 98 0 2",
                                        "down 13 0 0", "down 13 13 0", "down 8 8 0", "down 127 46 0",
                                        "down 120 0 4", "down 121 0 8", "down 91 0 0", "char 91"}));
        // The listener is a local object and the control outlives it, so it is taken off before
        // the method returns.
        m_mRed.SetListener(nullptr);
    }

    void TheClickThatActivatesAWindowIsNotDelivered() {
        auto* other = new CHfcWindow;
        // Its left edge is at 120 + 300 + 40 = 460, 40 pixels clear of the first window, so
        // neither covers the other.
        ASSERT_TRUE(
            other->Create("Other", kLeft + kWidth + 40, kTop, 100, 100, 1, nullptr, nullptr, nullptr));
        other->Show();
        ASSERT_TRUE(m_rDriver.Focus(other));
        EXPECT_FALSE(m_pWindow->IsPlatformWindowActive());
        m_rDriver.MoveTo(m_pWindow, 30, 30);
        m_rDriver.Click(1);
        EXPECT_TRUE(m_rDriver.Wait([&] { return m_pWindow->IsPlatformWindowActive(); }));
        // A press that was wrongly passed on gets time to reach the log before the log is found
        // empty of presses.
        m_rDriver.Pause(200);
        EXPECT_EQ(Without(Without(m_aLog, "move"), "up"), Events{});
        m_rDriver.Pause(100);
        m_rDriver.Click(1);
        // Within the double-click interval of the first, yet a press: that one was the system's.
        EXPECT_TRUE(Logged("red down 10,10"));
        other->Destroy();
    }

    void ABlockIsDraggedAndDroppedWithinTheWindow() {
        CDragSource source("source", &m_aLog);
        CDropTarget target("target", &m_aLog);
        ASSERT_TRUE(source.Make(&m_mControls, 20, 120, 40, 40));
        ASSERT_TRUE(target.Make(&m_mControls, 120, 120, 40, 40));
        // From 10,10 within the source to 10,15 within the target, far beyond the 6 pixels that
        // start a drag.
        m_rDriver.Drag(m_pWindow, 30, 130, 130, 135);
        ASSERT_TRUE(m_rDriver.Wait([&] { return source.m_bDone; }));
        EXPECT_EQ(source.m_iEffect, 2);
        EXPECT_EQ(target.m_aBlocks, (Events{"block of a bank"}));
        bool entered = false, dropped = false;
        // Only the start of an entry is compared, so whatever follows the event's name doesn't
        // matter.
        for (const std::string& e : m_aLog) {
            entered = entered || e.rfind("target drag enter", 0) == 0;
            dropped = dropped || e.rfind("target drop", 0) == 0;
        }
        EXPECT_TRUE(entered);
        EXPECT_TRUE(dropped);
        // Taking out the leave entries must change nothing, which holds just when there are none.
        EXPECT_TRUE(Without(m_aLog, "target drag leave") == m_aLog);  // a drop is no leave
        source.Destroy();
        target.Destroy();
    }

    void AFileDraggedInArrivesAsItsPath() {
        CDragSource source("source", &m_aLog);
        CDropTarget target("target", &m_aLog);
        // A file URI has to escape the space and the #, so a path that arrived still encoded would
        // fail the comparison. No file is made: only the path travels.
        source.m_sPath = "/tmp/a bank #1.q7s";
        ASSERT_TRUE(source.Make(&m_mControls, 20, 120, 40, 40));
        ASSERT_TRUE(target.Make(&m_mControls, 120, 120, 40, 40));
        m_rDriver.Drag(m_pWindow, 30, 130, 130, 135);
        ASSERT_TRUE(m_rDriver.Wait([&] { return source.m_bDone; }));
        EXPECT_EQ(target.m_aFiles, (Events{"/tmp/a bank #1.q7s"}));
        source.Destroy();
        target.Destroy();
    }

    void TheClipboardGivesBackOnlyWhatTheProgramPutThere() {
        CHfcClipboard clipboard;
        // The same name as the drag source's block type and as the one the other program uses
        // below.
        const uint32_t type = CHfcClipboard::RegisterType("ZQ7-SampleData");
        const std::string block = "ZQ7S and the rest of a bank";
        ASSERT_TRUE(clipboard.SetData(type, block.data(), int(block.size())));
        EXPECT_TRUE(clipboard.IsFormatAvailable(type));
        EXPECT_EQ(clipboard.GetSize(type), int(block.size()));
        std::string back(block.size(), '\0');
        EXPECT_TRUE(clipboard.GetData(type, back.data(), int(back.size())));
        EXPECT_EQ(back, block);
        std::string head(4, '\0');
        // Only 4 of the 27 bytes are asked for: the call still succeeds and gives the beginning of
        // the block.
        EXPECT_TRUE(clipboard.GetData(type, head.data(), 4));  // a smaller buffer gets what fits
        EXPECT_EQ(head, "ZQ7S");

        // Another program puts data under the same name: the program takes none of it.
        m_rDriver.OtherProgramTakesClipboard("ZQ7-SampleData");
        // The loss of the clipboard may become known a little later, hence the wait. From then on
        // the size is 0 and reading fails, although data of that name exists.
        EXPECT_TRUE(m_rDriver.Wait([&] { return !clipboard.IsFormatAvailable(type); }));
        EXPECT_EQ(clipboard.GetSize(type), 0);
        EXPECT_FALSE(clipboard.GetData(type, back.data(), int(back.size())));

        // Once lost, the clipboard can be taken again, and Empty then withdraws the program's own
        // data.
        EXPECT_TRUE(clipboard.SetData(type, block.data(), int(block.size())));
        EXPECT_TRUE(clipboard.IsFormatAvailable(type));
        EXPECT_TRUE(clipboard.Empty());
        EXPECT_FALSE(clipboard.IsFormatAvailable(type));
        EXPECT_EQ(clipboard.GetSize(type), 0);
    }

    CWindowDriver& m_rDriver;
    CHfcWindow* m_pWindow = nullptr;
    ColourLayer m_mBackground, m_mGlass;
    CHfcWindowLayer m_mControls;
    // Declared before the two controls that hold its address: members end in reverse order, so the
    // log outlives them.
    Events m_aLog;
    RecordingControl m_mRed{"red", &m_aLog}, m_mGreen{"green", &m_aLog};
};

// One test per behaviour for a fixture that has a CWindowBehaviour m_mBehaviour.
#define ZQ7_WINDOW_BEHAVIOUR_TESTS(Fixture)                                    \
    TEST_F(Fixture, TheScreenShowsTheLayersAndTheFlushedChanges) {             \
        m_mBehaviour.TheScreenShowsTheLayersAndTheFlushedChanges();            \
    }                                                                          \
    TEST_F(Fixture, ClicksDoubleClicksOtherButtonsAndTheWheel) {               \
        m_mBehaviour.ClicksDoubleClicksOtherButtonsAndTheWheel();              \
    }                                                                          \
    TEST_F(Fixture, AControlHoldingTheMouseHearsTheReleaseOutsideTheWindow) {  \
        m_mBehaviour.AControlHoldingTheMouseHearsTheReleaseOutsideTheWindow(); \
    }                                                                          \
    TEST_F(Fixture, KeysWithModifiersReachTheFocusedControl) {                 \
        m_mBehaviour.KeysWithModifiersReachTheFocusedControl();                \
    }                                                                          \
    TEST_F(Fixture, TheClickThatActivatesAWindowIsNotDelivered) {              \
        m_mBehaviour.TheClickThatActivatesAWindowIsNotDelivered();             \
    }                                                                          \
    TEST_F(Fixture, ABlockIsDraggedAndDroppedWithinTheWindow) {                \
        m_mBehaviour.ABlockIsDraggedAndDroppedWithinTheWindow();               \
    }                                                                          \
    TEST_F(Fixture, AFileDraggedInArrivesAsItsPath) {                          \
        m_mBehaviour.AFileDraggedInArrivesAsItsPath();                         \
    }                                                                          \
    TEST_F(Fixture, TheClipboardGivesBackOnlyWhatTheProgramPutThere) {         \
        m_mBehaviour.TheClipboardGivesBackOnlyWhatTheProgramPutThere();        \
    }
