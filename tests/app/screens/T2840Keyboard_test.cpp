// The editor from the keyboard alone: Tab goes through the tool bar, the tabs and the page's
// controls in reading order with a ring round the one focused, the arrows choose within a one-of
// group, Space and Return press, a value field steps and is typed into, the page keys turn pages,
// Escape takes the focus off, and About closes on Escape.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/screens/T2840AboutWindow.h"
#include "app/shell/T2840Host.h"
#include "platform/ui/HfcAccessible.h"
#include "tests/app/screens/EditorTest.h"

namespace {

constexpr uint32_t kTab = 0xFF09, kShiftTab = 0xFE20, kLeft = 0xFF51, kUp = 0xFF52, kRight = 0xFF53,
                   kDown = 0xFF54, kPageUp = 0xFF55, kPageDown = 0xFF56, kHome = 0xFF50, kEnd = 0xFF57,
                   kEscape = 0xFF1B, kReturn = 0xFF0D;

class KeyboardTest : public EditorTest {
protected:
    void Key(uint32_t keysym, int modifiers = 0, uint32_t unicode = 0) {
        m_pScreen->TypeKey(keysym, unicode, modifiers);
        Tick();
    }
    void Space() { Key(' ', 0, ' '); }
    // The name of the control the focus is on, "" for none.
    std::string Focused() {
        CHfcControl* control = Window()->GetFocusedControl();
        tagHfcAccessible node;
        return control && Window()->DescribeOne(control, &node) ? node.name : "";
    }
    // Tab until the control of the name has the focus; false when Tab went round without it.
    bool TabTo(const std::string& name) {
        std::string went;
        for (int i = 0; i < 120; ++i) {
            if (Focused() == name) return true;
            went += Focused() + "|";
            Key(kTab);
        }
        ADD_FAILURE() << went;
        return false;
    }
    double Tempo() { return Bank(Host()->GetCurrentSampleBank())->GetOriginalTempo(); }
};

TEST_F(KeyboardTest, TabGoesThroughTheToolBarTheTabsAndThePageInReadingOrderAndRound) {
    EXPECT_EQ(Focused(), "");
    Key(kTab);
    // The description says which control has the focus: that one alone.
    std::vector<tagHfcAccessible> nodes;
    Window()->DescribeContent(&nodes);
    int focusedNodes = 0;
    for (const tagHfcAccessible& node : nodes) focusedNodes += node.focused ? 1 : 0;
    EXPECT_EQ(focusedNodes, 1);
    EXPECT_TRUE(nodes[0].focused) << nodes[0].name;
    Key(kShiftTab, 1);
    // Preview is drawn above the banks, whose group is one stop, on the bank chosen.
    const std::vector<std::string> order = {
        "Open",   "Save",    "Receive all", "Transmit all",  "Sample Librarian", "Program Memory",
        "Global", "Preview", "Bank A",      "Import sample", "Export sample",    "Receive bank"};
    for (const std::string& name : order) {
        Key(kTab);
        EXPECT_EQ(Focused(), name);
    }
    // Back, and round the start to the page's last control.
    Key(kShiftTab, 1);
    EXPECT_EQ(Focused(), "Export sample");
    for (int i = 0; i < int(order.size()) - 2; ++i) Key(kShiftTab, 1);
    EXPECT_EQ(Focused(), "Open");
    Key(kShiftTab, 1);
    EXPECT_EQ(Focused(), "Trigger 1") << "the triggers are one stop, on the first";
    Key(kTab);
    EXPECT_EQ(Focused(), "Open");
    // A one-shot sample's reset, tempo, beats and slices take no input: Tab passes them by.
    ASSERT_TRUE(TabTo(Bank(0)->GetSampleType() == 0 ? "One shot" : "Loop"));
    if (Focused() == "Loop") Key(kRight);
    ASSERT_EQ(Bank(0)->GetSampleType(), 0);
    EXPECT_EQ(Focused(), "One shot");
    Key(kTab);
    EXPECT_EQ(Focused(), "Gate");
    Key(kTab);
    EXPECT_EQ(Focused(), "Open");
}

TEST_F(KeyboardTest, TheRingShowsRoundTheFocusedControlAndOnlyItsEdgesAreDrawn) {
    Key(kTab);
    ASSERT_EQ(Focused(), "Open");
    CHfcControl* open = Window()->GetFocusedControl();
    const tagHfcRect r = open->GetRect();
    const tagHfcRect ring = Window()->GetFocusRingRect();
    EXPECT_EQ(ring.left, r.left - 4);
    EXPECT_EQ(ring.bottom, r.bottom + 4);
    // Two pixels of the ring, then two of what lies under it, outside the control.
    for (int d : {0, 1}) {
        EXPECT_EQ(Pixel(ring.left + d, (r.top + r.bottom) / 2), 0xFFE6EAF0u) << d;
        EXPECT_EQ(Pixel((r.left + r.right) / 2, ring.bottom - 1 - d), 0xFFE6EAF0u) << d;
    }
    EXPECT_NE(Pixel(r.left - 2, (r.top + r.bottom) / 2), 0xFFE6EAF0u);
    EXPECT_NE(Pixel(r.left - 1, (r.top + r.bottom) / 2), 0xFFE6EAF0u);
    // The next Tab draws the ring's edges where it was and where it goes, nothing else.
    Win()->ResetPresentCounts();
    Key(kTab);
    const tagHfcRect next = Window()->GetFocusRingRect();
    int64_t edges = 0;
    for (const tagHfcRect& around : {ring, next})
        edges +=
            2 * int64_t(around.right - around.left) * 2 + 2 * int64_t(around.bottom - around.top - 4) * 2;
    EXPECT_EQ(Win()->GetPresentedPixels(), edges);
    EXPECT_NE(Pixel(ring.left, (r.top + r.bottom) / 2), 0xFFE6EAF0u) << "the old ring is gone";
    // Escape takes the focus off, and its ring.
    Key(kEscape);
    EXPECT_EQ(Focused(), "");
    EXPECT_NE(Pixel(next.left, next.top), 0xFFE6EAF0u);
}

// Where the window shows only a part of the page, the control the keyboard moves onto is brought
// into view with its ring, at the zoom's device pixels; a click (the control is in view already)
// asks for nothing.
TEST_F(KeyboardTest, TheControlTabMovesOntoIsBroughtIntoViewRingAndAll) {
    for (const int zoom : {4, 6}) {
        ASSERT_TRUE(Window()->SetZoom(zoom));
        for (const char* name : {"Open", "Bank A", "Trigger 1"}) {
            ASSERT_TRUE(TabTo(name));
            ASSERT_FALSE(Win()->GetRevealed().empty()) << name;
            const tagHfcRect asked = Win()->GetRevealed().back(),
                             ring = Window()->ToDevice(Window()->GetFocusRingRect());
            EXPECT_TRUE(asked.left == ring.left && asked.top == ring.top && asked.right == ring.right &&
                        asked.bottom == ring.bottom)
                << name << " at " << zoom * 25 << " %";
        }
    }
    Key(kEscape);
    const size_t asked = Win()->GetRevealed().size();
    Click("BtnSampleBankC");
    EXPECT_EQ(Win()->GetRevealed().size(), asked);
}

TEST_F(KeyboardTest, AClickFocusesWithoutARingAndTabGoesOnFromThere) {
    Win()->ResetPresentCounts();
    Click("BtnSampleBankC");
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 2);
    EXPECT_EQ(Focused(), "Bank C");
    EXPECT_FALSE(Window()->IsFocusRingShown());
    Key(kTab);
    EXPECT_EQ(Focused(), "Import sample") << "out of the banks' group";
    EXPECT_TRUE(Window()->IsFocusRingShown());
}

TEST_F(KeyboardTest, ArrowsChooseWithinAGroupAndSpaceAndReturnPress) {
    ASSERT_TRUE(TabTo("Bank A"));
    Key(kRight);
    EXPECT_EQ(Focused(), "Bank B");
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 1);
    Key(kLeft);
    Key(kLeft);
    EXPECT_EQ(Focused(), "Bank D") << "round the group's start";
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 3);
    // Tabs choose pages the same way, and the tab keeps the focus.
    ASSERT_TRUE(TabTo("Sample Librarian"));
    Key(kRight);
    EXPECT_EQ(Host()->GetCurrentPage(), 1);
    EXPECT_EQ(Focused(), "Program Memory");
    Key(kLeft);
    ASSERT_EQ(Host()->GetCurrentPage(), 0);
    // The triggers: the arrows move the focus and toggle nothing, Space toggles; one stays on
    // whatever is pressed.
    ASSERT_TRUE(TabTo("Trigger 1"));
    std::vector<int> triggers;
    for (int i = 0; i < 8; ++i) triggers.push_back(Bank(3)->GetSliceTrigger(i));
    Key(kRight);
    Key(kLeft);
    Key(kLeft);
    EXPECT_EQ(Focused(), "Trigger 8");
    Key(kRight);
    Key(kRight);
    EXPECT_EQ(Focused(), "Trigger 2");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Bank(3)->GetSliceTrigger(i), triggers[size_t(i)]) << i;
    Space();
    EXPECT_NE(Bank(3)->GetSliceTrigger(1), triggers[1]);
    // The beats' group: Tab lands on the one chosen, the arrows choose, "1 beat" one.
    const char* const beats[] = {"1 beat", "2 beats", "4 beats", "8 beats", "16 beats"};
    ASSERT_TRUE(TabTo(beats[Bank(3)->GetBeat()]));
    for (int i = 0; i < 5 && Focused() != "1 beat"; ++i) Key(kLeft);
    EXPECT_EQ(Focused(), "1 beat");
    EXPECT_EQ(Bank(3)->GetBeat(), 0);
}

TEST_F(KeyboardTest, AValueFieldStepsByKeysEachAChangeOfTheDocumentAndIsTypedInto) {
    ASSERT_TRUE(TabTo("Tempo"));
    const double start = Tempo();
    Key(kUp);
    EXPECT_EQ(Tempo(), std::floor(start) + 1);
    Key(kPageDown);
    EXPECT_EQ(Tempo(), std::floor(start) - 9);
    Key(kHome);
    EXPECT_EQ(Tempo(), 20);
    Key(kEnd);
    EXPECT_EQ(Tempo(), 300);
    EXPECT_TRUE(Host()->IsModified());
    // Digits start typing over the whole number; Return takes it and the focus stays.
    Key('9', 0, '9');
    Key('5', 0, '5');
    Key(kReturn);
    EXPECT_EQ(Tempo(), 95);
    EXPECT_EQ(Focused(), "Tempo");
    Key(kDown);
    EXPECT_EQ(Tempo(), 94);
    // Escape while typing gives back what the field had; the focus stays.
    Key('1', 0, '1');
    Key(kEscape);
    EXPECT_EQ(Tempo(), 94);
    EXPECT_EQ(Focused(), "Tempo");
    // The keys' run is one step of the history, as the wheel's is.
    Host()->OnMenuEditUndo();
    Tick();
    EXPECT_EQ(Tempo(), start);
}

TEST_F(KeyboardTest, AGlobalValueStepsFromTheKeyboardAndTheChannelIsShownFromOne) {
    Host()->SetCurrentGlobalPage(0);
    Host()->SetCurrentPage(2);
    Tick(2);
    ASSERT_TRUE(TabTo("Global MIDI Channel"));
    CT2840GlobalData* global = Host()->GetAllData()->GetGlobalData();
    const tagEfDataId channel = EfMakeId(10, -1, -1, -1, -1);
    global->SetParameter(channel, 0);
    Key(kEnd);
    EXPECT_EQ(global->GetParameter(channel), 15);
    Key(kPageDown);
    EXPECT_EQ(global->GetParameter(channel), 5);
}

TEST_F(KeyboardTest, ThePageKeysTurnThePagesAndTheGlobalSubPages) {
    // A focus on the page goes to the tab of the page shown next, which says which page it is.
    ASSERT_TRUE(TabTo("Bank A"));
    Key(kTab, 2);
    EXPECT_EQ(Host()->GetCurrentPage(), 1);
    EXPECT_EQ(Focused(), "Program Memory");
    // The sub-pages in the order their tabs are drawn: the controllers', then the settings'.
    Key(kPageDown, 2);
    EXPECT_EQ(Host()->GetCurrentPage(), 2);
    EXPECT_EQ(Host()->GetCurrentGlobalPage(), 1);
    EXPECT_EQ(Focused(), "Ext. controllers") << "a focus on the tool bar goes to the tab shown too";
    Key(kPageDown, 2);
    EXPECT_EQ(Host()->GetCurrentPage(), 2);
    EXPECT_EQ(Host()->GetCurrentGlobalPage(), 0);
    Key(kTab, 2);
    EXPECT_EQ(Host()->GetCurrentPage(), 0);
    Key(kShiftTab, 3);
    EXPECT_EQ(Host()->GetCurrentPage(), 2);
    EXPECT_EQ(Host()->GetCurrentGlobalPage(), 0);
    Key(kPageUp, 2);
    EXPECT_EQ(Host()->GetCurrentGlobalPage(), 1);
}

// The tab selected on the screen, the innermost (the sub-page's where there is one).
TEST_F(KeyboardTest, EveryPageTurnPutsTheFocusAndItsRingOnTheTabOfThePageShown) {
    const auto selectedTab = [&] {
        std::vector<tagHfcAccessible> nodes;
        Window()->DescribeContent(&nodes);
        std::string selected;
        for (const tagHfcAccessible& node : nodes)
            if (node.role == EHfcRole::kPageTab && node.checked) selected = node.name;
        return selected;
    };
    // The page keys step through the pages and sub-pages in the order drawn, round the ends.
    struct tagTurn {
        uint32_t key;
        int modifiers;
        const char* shown;
        int page, subPage;
    };
    const tagTurn turns[] = {
        {kTab, 2, "Program Memory", 1, -1},    {kTab, 2, "Ext. controllers", 2, 1},
        {kTab, 2, "Global settings", 2, 0},    {kPageUp, 2, "Ext. controllers", 2, 1},
        {kPageUp, 2, "Program Memory", 1, -1}, {kShiftTab, 3, "Sample Librarian", 0, -1},
        {kPageUp, 2, "Global settings", 2, 0}, {kPageDown, 2, "Sample Librarian", 0, -1},
    };
    for (const tagTurn& turn : turns) {
        SCOPED_TRACE(turn.shown);
        Key(turn.key, turn.modifiers);
        EXPECT_EQ(Host()->GetCurrentPage(), turn.page);
        if (turn.subPage >= 0) {
            EXPECT_EQ(Host()->GetCurrentGlobalPage(), turn.subPage);
        }
        EXPECT_EQ(selectedTab(), turn.shown) << "the tabs drawn agree with the page shown";
        EXPECT_EQ(Focused(), turn.shown);
        EXPECT_TRUE(Window()->IsFocusRingShown());
    }
    // A click on a tab, from a focus on the page.
    ASSERT_TRUE(TabTo("Bank A"));
    Click("PageProgMemory");
    EXPECT_EQ(Focused(), "Program Memory");
    EXPECT_FALSE(Window()->IsFocusRingShown()) << "a click shows no ring";
    // An Undo that shows the page of its change.
    Click("PageSampleLib");
    ASSERT_TRUE(TabTo("Tempo"));
    Key(kUp);
    ASSERT_TRUE(Host()->IsModified());
    Click("PageGlobal");
    ASSERT_TRUE(TabTo("Open"));
    Host()->OnMenuEditUndo();
    Tick();
    ASSERT_EQ(Host()->GetCurrentPage(), 0);
    EXPECT_EQ(Focused(), "Sample Librarian");
    EXPECT_TRUE(Window()->IsFocusRingShown());
}

// The window taking the keyboard back (shown, or a dialog or menu over it closed) leaves the focus
// where it was, and where none was, gives it to the first control without a ring. Tab then moves
// on from it as in a dialog, ring and all (a Tab that only showed the ring was heard as nothing),
// and Shift+Tab goes back round the end.
TEST_F(KeyboardTest, TheWindowTakingTheKeyboardGivesTheFocusToTheFirstControlWhereNoneHasIt) {
    ASSERT_EQ(Focused(), "");
    Win()->GetListener()->OnPlatformKeyFocusIn();
    EXPECT_EQ(Focused(), "Open");
    EXPECT_FALSE(Window()->IsFocusRingShown());
    Key(kTab);
    EXPECT_EQ(Focused(), "Save");
    EXPECT_TRUE(Window()->IsFocusRingShown());
    Win()->GetListener()->OnPlatformKeyFocusIn();
    EXPECT_EQ(Focused(), "Save") << "a focus held is kept";
    Window()->ClearControlFocus();
    Win()->GetListener()->OnPlatformKeyFocusIn();
    ASSERT_EQ(Focused(), "Open");
    Key(kShiftTab, 1);
    EXPECT_NE(Focused(), "Open");
    EXPECT_TRUE(Window()->IsFocusRingShown());
    Click("BtnSampleBankC");
    Win()->GetListener()->OnPlatformKeyFocusIn();
    EXPECT_EQ(Focused(), "Bank C");
    Key(kTab);
    EXPECT_EQ(Focused(), "Import sample") << "a focus chosen is left from";
}

TEST_F(KeyboardTest, TheMenuKeyOpensAFocusedPopUpsMenu) {
    Host()->SetCurrentPage(1);
    Tick(2);
    ASSERT_TRUE(TabTo("Memory 2 program"));
    const int before = Host()->GetAllData()->GetProgramMemoryData(1)->GetProgramNumber();
    m_pMenus->QueuePopupSubChoice(0, before == 0 ? 1 : 0);
    EXPECT_TRUE(Win()->PressMenuKey());
    Tick();
    ASSERT_EQ(m_pMenus->GetPopups().size(), 1u);
    EXPECT_EQ(m_pMenus->GetPopups()[0].place.m_sName, "Memory 2 program")
        << "the list is named after its control";
    EXPECT_NE(Host()->GetAllData()->GetProgramMemoryData(1)->GetProgramNumber(), before);
    // Not on a push button.
    ASSERT_TRUE(TabTo("Load program memories"));
    EXPECT_FALSE(Win()->PressMenuKey());
}

// A memory's list opens on its program, inside the program's category: the first words heard are
// the program chosen now, and the arrows step from it.
TEST_F(KeyboardTest, AProgramListOpensOnItsProgram) {
    Host()->SetCurrentPage(1);
    Tick(2);
    ASSERT_TRUE(TabTo("Memory 2 program"));
    CT2840ProgramMemoryData* memory = Host()->GetAllData()->GetProgramMemoryData(1);
    std::set<int> categories;
    // The new document's program, then the first and the last (the keys held at each end).
    for (int presses : {0, -400, 400}) {
        for (int i = 0; i < std::abs(presses); ++i) Key(presses > 0 ? kUp : kDown);
        const int category = CT2840ProgramMemoryData::NumberToCategory(memory->GetProgramNumber());
        SCOPED_TRACE(category);
        categories.insert(category);
        m_pMenus->QueuePopupDismiss();
        EXPECT_TRUE(Win()->PressMenuKey());
        Tick();
        ASSERT_FALSE(m_pMenus->GetPopups().empty());
        const auto& popup = m_pMenus->GetPopups().back();
        EXPECT_EQ(popup.initialIndex, category);
        EXPECT_EQ(popup.place.m_iInitialSubIndex,
                  CT2840ProgramMemoryData::NumberToCategoryIndex(memory->GetProgramNumber()));
        ASSERT_LT(size_t(category), popup.checked.size());
        EXPECT_TRUE(popup.checked[size_t(category)]);
        EXPECT_EQ(Focused(), "Memory 2 program");
    }
    EXPECT_GE(categories.size(), 2u);
}

// The controllers chosen by the arrows, through every kind of parameter layer: the focus stays
// on the one chosen (the layer changing is no page turn).
TEST_F(KeyboardTest, TheArrowsChooseEveryControllerAndTheFocusStaysOnTheChosen) {
    Host()->SetCurrentGlobalPage(1);
    Host()->SetCurrentPage(2);
    Tick(2);
    std::vector<tagHfcAccessible> nodes;
    Window()->DescribeContent(&nodes);
    std::string chosen;
    for (const tagHfcAccessible& node : nodes)
        if (node.role == EHfcRole::kRadioButton && node.checked) chosen = node.name;
    ASSERT_TRUE(TabTo(chosen));
    const int first = Host()->GetCurrentExtCtrlController();
    std::set<int> seen;
    for (int i = 0; i < 17; ++i) {
        Key(kRight);
        tagHfcAccessible focused;
        ASSERT_TRUE(Window()->DescribeOne(Window()->GetFocusedControl(), &focused)) << i;
        EXPECT_EQ(focused.role, EHfcRole::kRadioButton) << focused.name;
        EXPECT_TRUE(focused.checked) << focused.name;
        seen.insert(Host()->GetCurrentExtCtrlController());
    }
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(Host()->GetCurrentExtCtrlController(), first) << "round the group";
}

// A memory's program list: Up steps as the wheel up does and Down as the wheel down, held at the
// list's ends as the wheel is.
TEST_F(KeyboardTest, AProgramListStepsByUpAndDownAsByTheWheel) {
    Host()->SetCurrentPage(1);
    Tick(2);
    ASSERT_TRUE(TabTo("Memory 2 program"));
    CT2840ProgramMemoryData* memory = Host()->GetAllData()->GetProgramMemoryData(1);
    const auto program = [&] { return memory->GetProgramNumber(); };
    for (int delta : {1, -1}) {
        SCOPED_TRACE(delta);
        const int start = program();
        Wheel("MemoryName2", delta);
        const int byWheel = program();
        ASSERT_NE(byWheel, start);
        Wheel("MemoryName2", -delta);
        ASSERT_EQ(program(), start);
        Key(delta > 0 ? kUp : kDown);
        EXPECT_EQ(program(), byWheel);
        EXPECT_EQ(Focused(), "Memory 2 program");
        // Held at the end the key runs to, as the wheel is there.
        for (int i = 0; i < 400; ++i) Key(delta > 0 ? kUp : kDown);
        const int end = program();
        Wheel("MemoryName2", delta);
        EXPECT_EQ(program(), end);
        Key(delta > 0 ? kUp : kDown);
        EXPECT_EQ(program(), end);
        Key(delta > 0 ? kDown : kUp);
        EXPECT_NE(program(), end);
    }
}

TEST_F(KeyboardTest, AboutClosesOnEscapeAndReturn) {
    for (uint32_t key : {kEscape, kReturn}) {
        Host()->OnMenuAbout();
        Tick();
        CT2840AboutWindow* about = Host()->GetAboutWindow();
        ASSERT_NE(about, nullptr);
        CHfcHeadlessWindow* shown = Screen(about);
        ASSERT_TRUE(shown->IsVisible());
        m_pScreen->ActivateWindow(shown);
        Key(key);
        EXPECT_FALSE(shown->IsVisible()) << key;
    }
}

}  // namespace
