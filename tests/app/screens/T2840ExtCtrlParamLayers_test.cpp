// The controller parameter layers: every control of the switch, slider and XY-pad layers reaching
// its part of the assignment and showing it once message 5 has been delivered, what follows the
// on/off switch, the real-time and note forms of a switch, and the pads each pattern shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/screens/T2840ExtCtrlParamLayerBase.h"
#include "tests/app/screens/GlobalPageTest.h"

namespace {

class ParamLayersTest : public GlobalPageTest {
protected:
    void Select(int controller) {
        m_pHost->SetCurrentExtCtrlController(controller);
        m_pHost->SendMessage(EfMakeMessage(5, -1, -1, -1, -1));
        Tick();
    }
    void Reload() {
        m_pHost->SendMessage(EfMakeMessage(5, -1, -1, -1, -1));
        Tick();
    }
    // A part of the selected controller's assignment.
    int Part(int sub) { return GetGlobal(22 + m_pHost->GetCurrentExtCtrlController(), sub); }
    void SetPart(int sub, int value) { SetGlobal(22 + m_pHost->GetCurrentExtCtrlController(), sub, value); }

    // The table's way to act on a control, one per kind of control.
    using Act = std::function<void(CEfWindowLayer*)>;
    Act StepUp(const char* name) {
        return [=, this](CEfWindowLayer* page) { Step(page, name, 1); };
    }
    Act StepDown(const char* name) {
        return [=, this](CEfWindowLayer* page) { Step(page, name, -1); };
    }
    Act Typed(const char* name, const char* text) {
        return [=, this](CEfWindowLayer* page) { TypeNumber(page, name, text); };
    }
    Act Chosen(const char* name, int entry) {
        return [=, this](CEfWindowLayer* page) { Choose(page, name, entry); };
    }
    Act Clicked(const char* name) {
        return [=, this](CEfWindowLayer* page) { ClickOn(page, name); };
    }

    // A control of a layer's table: the part of the assignment it edits, the part's value before,
    // what is done to the control, the part's value after and the text then shown (null: none).
    struct PartCase {
        const char* name;
        int sub;
        int before;
        Act act;
        int after;
        const char* shown;
    };
    // With the part stored as before and shown, the act reaches the part and the control shows it.
    void ExpectActReachesPart(const std::function<CEfWindowLayer*()>& layer, const PartCase& c,
                              const std::string& label) {
        SetPart(c.sub, c.before);
        Reload();
        ASSERT_EQ(ValueOf(layer(), c.name), c.before) << label;
        m_pHost->SetModified(false);
        c.act(layer());
        Tick();
        EXPECT_EQ(Part(c.sub), c.after) << label;
        EXPECT_EQ(ValueOf(layer(), c.name), c.after) << label;
        if (c.shown) {
            EXPECT_EQ(Shown(layer(), c.name), c.shown) << label;
        }
        EXPECT_TRUE(m_pHost->IsModified()) << label;
    }
};

TEST_F(ParamLayersTest, EachSwitchControlReachesItsPartOfTheAssignment) {
    const PartCase cases[] = {
        {"P.MidiCh", 3, 0, StepUp("P.MidiCh"), 1, "2"},
        {"P.MidiCh", 3, 9, Typed("P.MidiCh", "16"), 15, "16"},
        {"P.CcNumber", 1, 20, StepDown("P.CcNumber"), 19, "19"},
        {"P.CcNumber", 1, 20, Typed("P.CcNumber", "200"), 127, "127"},
        {"P.MinValue", 5, 0, Typed("P.MinValue", "12"), 12, "12"},
        {"P.MaxValue", 6, 127, StepDown("P.MaxValue"), 126, "126"},
        {"P.SwType", 2, 0, Chosen("P.SwType", 1), 1, "Toggle"},
        {"P.Enable", 0, 1, Clicked("P.Enable"), 0, nullptr},
    };
    for (const PartCase& c : cases) {
        Select(5);  // memory button 2: a switch
        SetPart(0, 1);
        SetPart(4, 1);  // control change
        SetPart(7, 0);
        ExpectActReachesPart([this] { return SwitchLayer(); }, c, c.name);
    }
    // The note pop-up edits the same number as the control change field.
    Select(0);
    SetPart(0, 1);
    SetPart(4, 0);
    Reload();
    Choose(SwitchLayer(), "P.NoteNumber", 62);
    Tick();
    EXPECT_EQ(Part(1), 62);
    EXPECT_EQ(Shown(SwitchLayer(), "P.NoteNumber"), "D4");
    EXPECT_EQ(Shown(Selector(), "A.BankA"), "D4");
}

TEST_F(ParamLayersTest, AnEditIsShownOnlyWhenItsMessageIsDelivered) {
    Select(4);
    SetPart(0, 1);
    SetPart(4, 1);
    SetPart(1, 40);
    Reload();
    auto* value = dynamic_cast<CEfControlValueParameter*>(Control(SwitchLayer(), "P.CcNumber"));
    ASSERT_NE(value, nullptr);
    const tagHfcRect& r = value->GetIncrementButton()->GetRect();
    m_pLoop->Advance(1000);
    m_pScreen->Click(Win(), SwitchLayer()->GetRect().left + (r.left + r.right) / 2,
                     SwitchLayer()->GetRect().top + (r.top + r.bottom) / 2, 1, 0);
    // Written at once, shown (here and on the selector) once message 5 has come round.
    EXPECT_EQ(Part(1), 41);
    EXPECT_EQ(ValueOf(SwitchLayer(), "P.CcNumber"), 40);
    EXPECT_EQ(Shown(Selector(), "A.PrgMem1"), "#040");
    Deliver();
    EXPECT_EQ(ValueOf(SwitchLayer(), "P.CcNumber"), 41);
    EXPECT_EQ(Shown(Selector(), "A.PrgMem1"), "#041");
}

TEST_F(ParamLayersTest, OffDisablesEveryDetailButTheSwitchAndKeepsTheValues) {
    for (int controller : {4, 14}) {
        Select(controller);
        SetPart(0, 1);
        SetPart(4, 1);
        SetPart(7, 0);
        SetPart(3, 7);
        Reload();
        CEfWindowLayer* page = controller == 4 ? static_cast<CEfWindowLayer*>(SwitchLayer()) : SliderLayer();
        const std::vector<const char*> details =
            controller == 4 ? std::vector<const char*>{"P.MidiCh",   "P.CcNumber",   "P.MinValue",
                                                       "P.MaxValue", "P.AssignType", "P.SwType"}
                            : std::vector<const char*>{"P.MidiCh", "P.CcNumber", "P.MinValue", "P.MaxValue"};
        for (const char* name : details) EXPECT_TRUE(IsEnabled(page, name)) << name;
        const std::string caption = Shown(page, "C.MinValue");
        ClickOn(page, "P.Enable");
        Tick();
        EXPECT_EQ(Part(0), 0);
        for (const char* name : details) EXPECT_FALSE(IsEnabled(page, name)) << controller << " " << name;
        EXPECT_TRUE(IsEnabled(page, "P.Enable"));
        EXPECT_EQ(ValueOf(page, "P.MidiCh"), 7);
        EXPECT_EQ(Shown(page, "P.MidiCh"), "8");
        EXPECT_EQ(Shown(page, "C.MinValue"), caption);
        // Disabled, a number takes no step.
        Step(page, "P.MidiCh", 1);
        EXPECT_EQ(Part(3), 7);
    }
}

TEST_F(ParamLayersTest, TheAssignTypeChoosesNoteControlChangeOrARealTimeMessage) {
    const char* const details[] = {"P.MidiCh",   "C.MidiCh",   "P.SwType",   "C.SwType",
                                   "P.MinValue", "C.MinValue", "P.MaxValue", "C.MaxValue"};
    Select(12);  // the hold switch
    SetPart(0, 1);
    SetPart(4, 1);
    SetPart(7, 2);
    SetPart(1, 50);
    Reload();
    CEfWindowLayer* page = SwitchLayer();
    // A real-time message: the pop-up shows it (its entry 3) and every detail is hidden.
    EXPECT_EQ(ValueOf(page, "P.AssignType"), 3);
    EXPECT_EQ(Shown(page, "P.AssignType"), "Stop");
    for (const char* name : details) EXPECT_FALSE(IsShown(page, name)) << name;
    for (const char* name : {"P.NoteNumber", "C.NoteNumber", "P.CcNumber", "C.CcNumber"})
        EXPECT_FALSE(IsShown(page, name)) << name;

    struct Case {
        int entry;
        int assignType, realTime;  // stored afterwards
        bool number;               // the control change number shown, else the note
        const char* off;
        const char* on;
    };
    const Case cases[] = {
        {1, 1, 0, true, "Off Value", "On Value"}, {0, 0, 0, false, "Off Velocity", "On Velocity"},
        {4, 0, 3, false, nullptr, nullptr},  // the assign type stays under a real-time message
        {1, 1, 0, true, "Off Value", "On Value"}, {2, 1, 1, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Choose(page, "P.AssignType", c.entry);
        Tick();
        EXPECT_EQ(Part(4), c.assignType) << c.entry;
        EXPECT_EQ(Part(7), c.realTime) << c.entry;
        EXPECT_EQ(Part(1), 50) << c.entry;
        EXPECT_EQ(ValueOf(page, "P.AssignType"), c.entry);
        for (const char* name : details) EXPECT_EQ(IsShown(page, name), c.realTime == 0) << c.entry << name;
        if (c.realTime) {
            EXPECT_FALSE(IsShown(page, "P.CcNumber"));
            EXPECT_FALSE(IsShown(page, "P.NoteNumber"));
            continue;
        }
        EXPECT_EQ(IsShown(page, "P.CcNumber"), c.number) << c.entry;
        EXPECT_EQ(IsShown(page, "C.CcNumber"), c.number) << c.entry;
        EXPECT_EQ(IsShown(page, "P.NoteNumber"), !c.number) << c.entry;
        EXPECT_EQ(IsShown(page, "C.NoteNumber"), !c.number) << c.entry;
        EXPECT_EQ(Shown(page, "C.MinValue"), c.off);
        EXPECT_EQ(Shown(page, "C.MaxValue"), c.on);
        EXPECT_EQ(ValueOf(page, c.number ? "P.CcNumber" : "P.NoteNumber"), 50);
    }
}

TEST_F(ParamLayersTest, EachSliderControlReachesItsPartOfTheAssignment) {
    const PartCase cases[] = {
        {"P.MidiCh", 3, 15, StepDown("P.MidiCh"), 14, "15"},
        {"P.CcNumber", 1, 7, Typed("P.CcNumber", "74"), 74, "74"},
        {"P.MinValue", 5, 0, StepUp("P.MinValue"), 1, "1"},
        {"P.MaxValue", 6, 100, Typed("P.MaxValue", "x"), 0, "0"},
        {"P.Enable", 0, 0, Clicked("P.Enable"), 1, nullptr},
    };
    for (int controller : {14, 15}) {
        for (const PartCase& c : cases) {
            Select(controller);
            SetPart(0, 1);
            ExpectActReachesPart([this] { return SliderLayer(); }, c,
                                 std::to_string(controller).append(" ").append(c.name));
        }
        EXPECT_EQ(Shown(SliderLayer(), "C.Controller"), controller == 14 ? "FX Depth" : "Slider");
    }
}

// A number being typed for one controller is committed to it when another is chosen.
TEST_F(ParamLayersTest, ChoosingAnotherControllerCommitsWhatIsBeingTyped) {
    for (const char* other : {"A.Slider", "A.HoldSw"}) {
        Select(14);
        SetPart(0, 1);
        SetPart(1, 7);
        SetGlobal(22 + 15, 1, 9);
        Reload();
        TypeNumber(SliderLayer(), "P.CcNumber", "74", false);
        ClickOn(Selector(), other);
        Deliver();
        EXPECT_NE(m_pHost->GetCurrentExtCtrlController(), 14) << other;
        EXPECT_EQ(GetGlobal(22 + 14, 1), 74) << other << ": the FX depth's, as typed";
        EXPECT_EQ(GetGlobal(22 + 15, 1), 9) << other << ": the slider's, as it was";
    }
}

TEST_F(ParamLayersTest, ThePatternShowsItsPadsAndEachPadReachesItsBlock) {
    Select(16);
    CT2840ExtCtrlXyPadLayer* page = XyPadLayer();
    ASSERT_NE(page, nullptr);
    struct Pattern {
        int stored;
        int shown;
    };
    const Pattern patterns[] = {{0, 7}, {1, 1}, {2, 1}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {9, 8}};
    for (const Pattern& p : patterns) {
        SetGlobal(21, -1, p.stored);
        Reload();
        for (int pad = 0; pad < 8; ++pad) {
            const std::string n = std::to_string(pad + 1);
            for (const std::string& name :
                 {"C.Pad" + n, "P.P" + n + ".Cc#", "P.P" + n + ".Ch", "P.Pad" + n + "Ena"})
                EXPECT_EQ(IsShown(page, name.c_str()), pad < p.shown) << p.stored << " " << name;
        }
        for (const char* head : {"C.Controller", "C.CC#", "C.MidiCh"})
            EXPECT_TRUE(IsShown(page, head)) << head;
    }
    EXPECT_EQ(CT2840ExtCtrlXyPadLayer::PadsShown(-3), 7);

    // Pad n is parameter 37 + n: its switch, its number, its channel (shown 1 to 16).
    SetGlobal(21, -1, 3);
    Reload();
    for (int pad = 0; pad < 8; ++pad) {
        const std::string n = std::to_string(pad + 1);
        const int parameter = 38 + pad;
        SetGlobal(parameter, 0, 0);
        SetGlobal(parameter, 1, 20 + pad);
        SetGlobal(parameter, 3, pad);
        Reload();
        EXPECT_FALSE(IsEnabled(page, ("P.P" + n + ".Cc#").c_str()));
        ClickOn(page, ("P.Pad" + n + "Ena").c_str());
        Tick();
        EXPECT_EQ(GetGlobal(parameter, 0), 1) << pad;
        EXPECT_TRUE(IsEnabled(page, ("P.P" + n + ".Cc#").c_str()));
        Step(page, ("P.P" + n + ".Cc#").c_str(), 1);
        TypeNumber(page, ("P.P" + n + ".Ch").c_str(), "16");
        Tick();
        EXPECT_EQ(GetGlobal(parameter, 1), 21 + pad) << pad;
        EXPECT_EQ(GetGlobal(parameter, 3), 15) << pad;
        EXPECT_EQ(Shown(page, ("P.P" + n + ".Ch").c_str()), "16");
        EXPECT_EQ(Shown(page, ("P.P" + n + ".Cc#").c_str()), std::to_string(21 + pad));
    }
    EXPECT_EQ(Shown(page, "C.Controller"), "XY Pad");
    // The first pad's block is the XY pad's own assignment.
    EXPECT_EQ(GetGlobal(38, 1), 21);
}

}  // namespace
