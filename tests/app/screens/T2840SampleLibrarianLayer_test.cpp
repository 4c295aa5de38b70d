#include "app/screens/T2840SampleLibrarianLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/audio/T2840TapTempoQueue.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840ControlWaveGraph.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "framework/controls/EfControlEditText.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/controls/HfcCtrlHorizontalVuMeter.h"
#include "tests/app/screens/EditorTest.h"
#include "tests/support/BmpTestUtil.h"

namespace {

using SampleLibrarianTest = EditorTest;

// The text the tempo field shows.
std::string TempoText(CEfControl* field) {
    char text[16] = "";
    dynamic_cast<CEfControlEditText*>(field)->GetText(text, sizeof text);
    return text;
}

TEST_F(SampleLibrarianTest, ThePageHoldsItsControlsInTheirTableOrder) {
    // One id counter over every table: the field, 27 buttons, two meters, the graph, two boxes.
    const char* const names[] = {"SampleTempo", "BtnSampleBankA", "BtnTempoInc", "VuMeterL",
                                 "VuMeterR",    "WaveGraph",      "TrigTypeGate"};
    const int ids[] = {0, 1, 27, 28, 29, 30, 32};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Control(names[i])->GetHfcControl()->GetId(), ids[i]) << names[i];
    EXPECT_EQ(Page()->EfGetControlCount(), 33);
    // The controls stand where the layout puts them, at the sizes of their pictures: the
    // generator paints the background from the same rectangles.
    const auto laid = T2840LaySampleLibrarian([](const char* name, int frames, int* w, int* h) {
        CHfcBmp* bitmap = GetBitmap(name);
        if (!bitmap) return false;
        *w = bitmap->GetWidth();
        *h = bitmap->GetHeight() / frames;
        return true;
    });
    ASSERT_EQ(laid.size(), 33u);
    for (const tagT2840LaidControl& control : laid)
        EXPECT_EQ(Control(control.pszName)->GetHfcControl()->GetRect(), control.mRect) << control.pszName;
}

// Every control reaches its bank's parameter, marks the document modified and shows what the bank
// holds afterwards.
TEST_F(SampleLibrarianTest, EachControlEditsItsParameter) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool(CT2840SampleData*)> holds;
        const char* shows;  // a control that shows the change, with the value below
        int value;
    };
    const Case cases[] = {
        {"one shot", [this] { Click("BtnOneShot"); },
         [](CT2840SampleData* s) { return s->GetSampleType() == 0; }, "BtnOneShot", 1},
        {"loop", [this] { Click("BtnLoop"); }, [](CT2840SampleData* s) { return s->GetSampleType() == 1; },
         "BtnLoop", 1},
        {"beat 2", [this] { Click("BtnBeat2"); }, [](CT2840SampleData* s) { return s->GetBeat() == 1; },
         "BtnBeat2", 1},
        {"slice 3 off", [this] { Click("BtnTrigger3"); },
         [](CT2840SampleData* s) { return s->GetSliceTrigger(2) == 0; }, "BtnTrigger3", 0},
        {"gate", [this] { Click("TrigTypeGate"); }, [](CT2840SampleData* s) { return s->GetTriggerGate(); },
         "TrigTypeGate", 1},
        {"reset", [this] { Click("TrigTypeReset"); },
         [](CT2840SampleData* s) { return s->GetTriggerReset(); }, "TrigTypeReset", 1},
        {"tempo up", [this] { Click("BtnTempoInc"); },
         [](CT2840SampleData* s) { return s->GetOriginalTempo() == 121.0; }, "SampleTempo", 121},
        {"tempo down", [this] { Click("BtnTempoDec"); },
         [](CT2840SampleData* s) { return s->GetOriginalTempo() == 119.0; }, "SampleTempo", 119},
        {"wheel over the tempo", [this] { Wheel("SampleTempo", 1); },
         [](CT2840SampleData* s) { return s->GetOriginalTempo() == 121.0; }, "SampleTempo", 121},
        {"typed tempo",
         [this] {
             Click("SampleTempo");
             Type("98.25");
             Return();
         },
         [](CT2840SampleData* s) { return s->GetOriginalTempo() == 98.25; }, "SampleTempo", 98},
    };
    for (const Case& c : cases) {
        Host()->GetAllData()->Initialize();
        Host()->SendMessage(EfMakeMessage(0, -1, -1, -1, -1));
        Host()->SetModified(false);
        Tick();
        c.act();
        EXPECT_TRUE(c.holds(Bank(0))) << c.what;
        EXPECT_TRUE(Host()->IsModified()) << c.what;
        EXPECT_EQ(ValueOf(c.shows), c.value) << c.what;
    }
}

TEST_F(SampleLibrarianTest, TheTempoShowsTenthsRoundedDown) {
    struct Case {
        double tempo;
        const char* shown;
    } cases[] = {{119.96, "119.9"}, {120.0, "120.0"}, {99.99999, "100.0"}, {20.0, "20.0"}, {300.0, "300.0"}};
    for (const Case& c : cases) {
        Bank(0)->SetOriginalTempo(c.tempo);
        Page()->UpdateSampleInfo();
        EXPECT_EQ(TempoText(Control("SampleTempo")), c.shown) << c.tempo;
    }
}

TEST_F(SampleLibrarianTest, TypedTempos) {
    struct Case {
        const char* typed;
        double stored;
        bool modified;
    } cases[] = {
        {"500", 300.0, true},   // held at the top of the range
        {"abc", 120.0, false},  // no number: nothing changes
        {"120", 120.0, false},  // the tempo it was
        {"87.5x", 87.5, true},  // the number at the start counts
        {"nan", 120.0, false},  // no such number
        {"10", 20.0, true},     // held at the bottom
    };
    for (const Case& c : cases) {
        Bank(0)->SetOriginalTempo(120.0);
        Page()->UpdateSampleInfo();
        Host()->SetModified(false);
        Click("SampleTempo");
        Type(c.typed);
        Return();
        EXPECT_EQ(Bank(0)->GetOriginalTempo(), c.stored) << c.typed;
        EXPECT_EQ(Host()->IsModified(), c.modified) << c.typed;
        // The field shows what the bank holds, whatever was typed.
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.1f", c.stored);
        EXPECT_EQ(TempoText(Control("SampleTempo")), shown) << c.typed;
    }
}

// A click on the tempo field selects its whole number, so that typing replaces it; a click
// elsewhere on the page commits what was typed.
TEST_F(SampleLibrarianTest, TypingIntoTheTempoReplacesItAndAClickElsewhereCommits) {
    Click("SampleTempo");
    EXPECT_TRUE(Control("SampleTempo")->IsInTextEdit());
    Type("133");
    Click("BtnSampleBankB");
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 133.0) << "for the bank it was typed for";
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 1);
    EXPECT_EQ(Bank(1)->GetOriginalTempo(), 120.0);
}

// A bank whose tempo reads as the one shown leaves the field as it is drawn; another tempo is
// drawn.
TEST_F(SampleLibrarianTest, ABankOfAnotherTempoDrawsTheFieldAgainAndOneOfTheSameDoesNot) {
    Bank(2)->SetOriginalTempo(98.5);
    Tick(2);
    CHfcControl* field = Control("SampleTempo")->GetHfcControl();
    // Looked at before the next tick draws what the click left to draw.
    auto clickOnly = [&](const char* name) {
        const tagHfcPoint p = PointOf(name);
        m_pScreen->Click(Win(), p.x, p.y, 1, 0);
    };
    clickOnly("BtnSampleBankB");
    ASSERT_EQ(Host()->GetCurrentSampleBank(), 1);
    EXPECT_FALSE(field->IsDirty());
    Tick(2);
    clickOnly("BtnSampleBankC");
    EXPECT_TRUE(field->IsDirty());
    Tick(2);
    EXPECT_EQ(TempoText(Control("SampleTempo")), "98.5");
}

// Held at 30 ms a tick (two idle calls a tick for a page of the main window): one step at the
// press, none until more than 26 idle calls have passed, then one after every 9 more.
TEST_F(SampleLibrarianTest, AHeldTempoButtonRepeats) {
    Press("BtnTempoInc");
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 121.0);
    Tick(13);  // 26 idle calls
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 121.0);
    Tick(4);  // 34
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 121.0);
    Tick(1);  // 36: the 35th made a step
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 122.0);
    Tick(4);  // 44
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 123.0);
    Release();
    Tick(20);
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 123.0) << "released, it stops";
    // Down the same way, counted afresh.
    Press("BtnTempoDec");
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 122.0);
    Tick(17);
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 122.0);
    Tick(1);
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), 121.0);
    Release();
}

TEST_F(SampleLibrarianTest, OneSliceAlwaysStaysOn) {
    for (int i = 1; i < 8; ++i) Bank(0)->SetSliceTrigger(i, 0);
    Bank(0)->SetSliceTrigger(0, 1);
    Page()->UpdateSliceTriggerButton();
    Host()->SetModified(false);
    Click("BtnTrigger1");
    EXPECT_EQ(Bank(0)->GetSliceTrigger(0), 1);
    EXPECT_EQ(ValueOf("BtnTrigger1"), 1);
    EXPECT_FALSE(Host()->IsModified());
    Click("BtnTrigger2");
    Click("BtnTrigger1");
    EXPECT_EQ(Bank(0)->GetSliceTrigger(0), 0);
    EXPECT_EQ(Bank(0)->GetSliceTrigger(1), 1);
    EXPECT_EQ(ValueOf("BtnTrigger1"), 0);
}

TEST_F(SampleLibrarianTest, AOneShotSampleDisablesWhatOnlyALoopUses) {
    Click("BtnOneShot");
    for (const char* name : {"SampleTempo", "BtnTapTempo", "BtnTempoDec", "BtnTempoInc", "BtnBeat1",
                             "BtnBeat16", "BtnTrigger1", "BtnTrigger8", "TrigTypeReset"})
        EXPECT_FALSE(IsEnabled(name)) << name;
    EXPECT_EQ(ValueOf("TrigTypeReset"), 1) << "a one-shot always starts from the beginning";
    EXPECT_TRUE(IsEnabled("TrigTypeGate"));
    // Clicking a disabled control changes nothing.
    const double tempo = Bank(0)->GetOriginalTempo();
    Click("BtnTempoInc");
    EXPECT_EQ(Bank(0)->GetOriginalTempo(), tempo);
    Click("BtnLoop");
    for (const char* name : {"SampleTempo", "BtnTapTempo", "BtnBeat1", "BtnTrigger8", "TrigTypeReset"})
        EXPECT_TRUE(IsEnabled(name)) << name;
    EXPECT_EQ(ValueOf("TrigTypeReset"), Bank(0)->GetTriggerReset() ? 1 : 0);
}

TEST_F(SampleLibrarianTest, TheSelectedBeatOrPlayTypeChangesNothingAnotherMarksTheDocument) {
    Click("BtnBeat4");
    Host()->SetModified(false);
    Click("BtnBeat4");
    EXPECT_FALSE(Host()->IsModified());
    ASSERT_EQ(Bank(0)->GetSampleType(), 1);
    Click("BtnLoop");
    EXPECT_FALSE(Host()->IsModified());
    Click("BtnOneShot");
    EXPECT_TRUE(Host()->IsModified());
}

TEST_F(SampleLibrarianTest, TappingSetsTheTempoAndAnotherPressStartsAfresh) {
    // Taps 500 ms apart are 120 beats a minute; taps 400 ms apart 150.
    Bank(0)->SetOriginalTempo(90.0);
    for (int i = 0; i < 4; ++i) {
        Click("BtnTapTempo");
        Advance(500 - 30);
    }
    EXPECT_NEAR(Bank(0)->GetOriginalTempo(), 120.0, 0.5);
    EXPECT_TRUE(Host()->IsModified());
    // A press on another control ends the sequence: the next taps count alone.
    Click("BtnBeat8");
    EXPECT_EQ(Page()->GetTapTempoQueue()->GetCount(), 0);
    for (int i = 0; i < 4; ++i) {
        Click("BtnTapTempo");
        Advance(400 - 30);
    }
    EXPECT_NEAR(Bank(0)->GetOriginalTempo(), 150.0, 0.5);
}

TEST_F(SampleLibrarianTest, TheBankButtonsChooseTheBankShown) {
    Bank(2)->SetOriginalTempo(77.0);
    Click("BtnSampleBankC");
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 2);
    for (const char* name : {"BtnSampleBankA", "BtnSampleBankB", "BtnSampleBankD"})
        EXPECT_EQ(ValueOf(name), 0);
    EXPECT_EQ(ValueOf("BtnSampleBankC"), 1);
    EXPECT_EQ(TempoText(Control("SampleTempo")), "77.0");
    auto* graph = dynamic_cast<CT2840ControlWaveGraph*>(Control("WaveGraph"));
    EXPECT_EQ(graph->GetSample(), Bank(2));
    EXPECT_FALSE(Host()->IsModified()) << "choosing a bank edits nothing";
}

// A bank chosen by a click is on the screen once the click has been handled, as the next tick
// would show it, and without an idle call: the tick after it has nothing left to show.
TEST_F(SampleLibrarianTest, AChosenBankIsOnTheScreenAtOnce) {
    IdleCounter counter(Window());
    Bank(2)->SetOriginalTempo(77.0);
    const tagHfcPoint bank = PointOf("BtnSampleBankC");
    const std::vector<uint32_t> before = TestBmpPixels(Win()->GetScreen());
    m_pScreen->Click(Win(), bank.x, bank.y);
    m_pLoop->ProcessMessage();
    EXPECT_EQ(counter.Idles(), 0);
    EXPECT_EQ(Host()->GetCurrentSampleBank(), 2);
    const std::vector<uint32_t> shown = TestBmpPixels(Win()->GetScreen());
    EXPECT_NE(shown, before);
    Win()->ResetPresentCounts();
    Tick();
    EXPECT_EQ(Win()->GetPresentCount(), 0);
    EXPECT_EQ(TestBmpPixels(Win()->GetScreen()), shown);
}

TEST_F(SampleLibrarianTest, ThePreviewPlaysTheBankUntilStoppedOrThePageChanges) {
    FillBank(Bank(0), 48000, 1);
    Click("BtnWavePreview");
    EXPECT_TRUE(Engine()->IsSamplePlaying());
    EXPECT_EQ(ValueOf("BtnWavePreview"), 0);
    Click("BtnWavePreview");
    EXPECT_FALSE(Engine()->IsSamplePlaying());
    EXPECT_EQ(ValueOf("BtnWavePreview"), 1);
    // Any page change stops it.
    Click("BtnWavePreview");
    Click("PageGlobal");
    EXPECT_FALSE(Engine()->IsSamplePlaying());
    Click("PageSampleLib");
    EXPECT_EQ(ValueOf("BtnWavePreview"), 1);
    // So does message 7.
    Click("BtnWavePreview");
    Host()->SendMessage(EfMakeMessage(7, -1, -1, -1, -1));
    Tick();
    EXPECT_FALSE(Engine()->IsSamplePlaying());
}

TEST_F(SampleLibrarianTest, ThePreviewEndsOnItsOwnLoopsAfreshAndTheMetersShowWhatItPlays) {
    auto* sink = dynamic_cast<CHfcNullAudioOutput*>(Engine()->GetAudioOutput());
    ASSERT_NE(sink, nullptr);
    // The meter's held peak: its bar falls at once after the level it was given.
    auto meter = [this](const char* name) {
        return dynamic_cast<CHfcCtrlHorizontalVuMeter*>(Control(name)->GetHfcControl())->GetPeak();
    };
    FillBank(Bank(0), 4800, 1);
    Host()->ResetUndoHistory();  // the test starts from the bank filled
    Click("BtnWavePreview");
    ASSERT_TRUE(Engine()->IsSamplePlaying());

    // The meters hold the peak of what was played, in dB of full scale; the right channel's ramp
    // is all below zero, its peak nothing, its meter at the bottom.
    sink->Pull(256);
    int32_t peak = 0;
    for (int i = 0; i < 256; ++i) peak = std::max(peak, sink->GetPulledValue(i, 0));
    ASSERT_GT(peak, 0);
    Tick();
    EXPECT_NEAR(meter("VuMeterL"), 20.0 * std::log10(peak / double(Bank(0)->GetMaxValue())), 0.01);
    EXPECT_LE(meter("VuMeterR"), -48.0f);

    // A one-shot played to its end stops the preview by itself and the button shows it.
    sink->Pull(int32_t(Bank(0)->GetPlayLength()) + 256);
    Tick();
    EXPECT_FALSE(Engine()->IsSamplePlaying());
    EXPECT_EQ(ValueOf("BtnWavePreview"), 1);

    // A loop plays on; each time round the taps counted so far are forgotten.
    Click("BtnLoop");
    Click("BtnTapTempo");
    ASSERT_EQ(Page()->GetTapTempoQueue()->GetCount(), 1);
    Click("BtnWavePreview");
    sink->Pull(int32_t(Bank(0)->GetPlayEndPoint()) + 256);
    Tick();
    EXPECT_TRUE(Engine()->IsSamplePlaying());
    EXPECT_EQ(ValueOf("BtnWavePreview"), 0);
    EXPECT_EQ(Page()->GetTapTempoQueue()->GetCount(), 0);
}

TEST_F(SampleLibrarianTest, ANewDocumentIsShownAtOnceAndAHiddenPageWhenShownAgain) {
    Bank(0)->SetOriginalTempo(88.0);
    Page()->UpdateSampleInfo();
    Host()->GetAllData()->Initialize();
    Host()->SendMessage(EfMakeMessage(0, -1, -1, -1, -1));
    Tick();
    EXPECT_EQ(TempoText(Control("SampleTempo")), "120.0");
    // While hidden the page hears nothing; it reloads when it comes back.
    Click("PageProgMemory");
    Bank(0)->SetOriginalTempo(66.0);
    Click("PageSampleLib");
    EXPECT_EQ(TempoText(Control("SampleTempo")), "66.0");
}

}  // namespace
