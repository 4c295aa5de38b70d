// The Sample Librarian page: its controls, their refreshes from the current bank and the editing
// of the bank's parameters. The operations that move whole samples are in
// T2840SampleLibrarianOperations.cpp.
#include "app/screens/T2840SampleLibrarianLayer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "app/audio/T2840AudioEngine.h"
#include "app/audio/T2840TapTempoQueue.h"
#include "app/core/T2840HostState.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840SampleData.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840ControlWaveGraph.h"
#include "app/screens/T2840PageSupport.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlHorizontalVuMeter.h"
#include "framework/core/EfHost.h"
#include "framework/core/EfResourceManager.h"
#include "platform/controls/HfcCtrlButton.h"
#include "platform/controls/HfcCtrlCharEditText.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcMouse.h"

namespace {

// The messages the page acts on.
constexpr int kMessageDocumentChanged = 0;
constexpr int kMessageFileDropped = 6;
constexpr int kMessageStopPreview = 7;

// The position in the array is the bank number, 0 to 3.
constexpr const char* kBankButtons[] = {"BtnSampleBankA", "BtnSampleBankB", "BtnSampleBankC",
                                        "BtnSampleBankD"};
// The position is the beat setting the sample stores, not the number in the name: BtnBeat4 stands
// for setting 2.
constexpr const char* kBeatButtons[] = {"BtnBeat1", "BtnBeat2", "BtnBeat4", "BtnBeat8", "BtnBeat16"};
constexpr const char* kSliceButtons[] = {"BtnTrigger1", "BtnTrigger2", "BtnTrigger3", "BtnTrigger4",
                                         "BtnTrigger5", "BtnTrigger6", "BtnTrigger7", "BtnTrigger8"};
// The position is the channel asked of the engine in UpdateLevelMeters.
constexpr const char* kMeters[] = {"VuMeterL", "VuMeterR"};
constexpr int kSlices = 8;

// The tempo buttons' repeat: the wait before it starts and the time between steps.
constexpr int kRepeatHoldMs = 800;
constexpr int kRepeatStepMs = 250;

CT2840AudioEngine* Engine() {
    return GetAudioEngine();
}

}  // namespace

// The allocation gives null instead of throwing, so code that uses the tap queue tests the pointer
// first; without a queue the page works but tapping sets no tempo.
CT2840SampleLibrarianLayer::CT2840SampleLibrarianLayer()
    : m_pTapTempo(new (std::nothrow) CT2840TapTempoQueue) {
    SetMyNameText("CT2840SampleLibrarianLayer");
}

// Destroy has to be called here and not left to a base destructor: by then the object no longer
// counts as this class and its own OnDestroy would not be reached. The tap queue goes after the
// controls that use it.
CT2840SampleLibrarianLayer::~CT2840SampleLibrarianLayer() {
    if (IsCreated()) Destroy();
    EfRelease(m_pTapTempo);
}

bool CT2840SampleLibrarianLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent,
                                        int dataId) {
    return CreatePageLayer("BG_SampleLibrarian", x, y, width, height, parent, dataId);
}

bool CT2840SampleLibrarianLayer::OnCreate() {
    int id = 0;
    CreateT2840EditTexts(g_amSampleTempo, g_amSampleTempoInfo, kT2840SampleTempoCount, id, nullptr);
    CreateT2840Buttons(g_amSampleButtons, g_amSampleButtonInfo, kT2840SampleButtonCount, id, nullptr);
    CreateControls<CEfControlHorizontalVuMeter>(g_amSampleMeters, g_amSampleMeterInfo, kT2840SampleMeterCount,
                                                id, nullptr, CEfControlHorizontalVuMeter::kType);
    CreateT2840WaveGraphs(g_amSampleWaveGraph, g_amSampleWaveGraphInfo, kT2840SampleWaveGraphCount, id,
                          nullptr);
    CreateT2840CheckBoxes(g_amSampleCheckBoxes, g_amSampleCheckBoxInfo, kT2840SampleCheckBoxCount, id,
                          nullptr);
    // The graph is looked up by name, so its image can be set only after the create calls above
    // have made it.
    if (auto* graph = dynamic_cast<CT2840ControlWaveGraph*>(EfGetControlByName("WaveGraph")))
        graph->SetGraphImage(GetBitmap("WaveGraphImage"), true);
    // The preview's output runs from the page's first showing until the program ends.
    if (CT2840AudioEngine* engine = Engine()) engine->Start();
    // Comes last because the refreshes find controls by name and silently pass over one that
    // doesn't exist yet.
    UpdateAll();
    return true;
}

bool CT2840SampleLibrarianLayer::OnDestroy() {
    // Out of the message manager first, then the controls.
    return CT2840LayerBase::OnDestroy();
}

// ---- the bank and its controls ----

CT2840SampleData* CT2840SampleLibrarianLayer::GetSampleData(int bank) const {
    // Answers null without a document or for a bank outside 0 to 3, so callers must test the
    // result before using it.
    CT2840AllData* document = GetDocument();
    return document && bank >= 0 && bank <= 3 ? document->GetSampleData(bank) : nullptr;
}

int CT2840SampleLibrarianLayer::GetSampleBankNumber() const {
    // Without a host state the page falls back to bank 0.
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetCurrentSampleBank() : 0;
}

void CT2840SampleLibrarianLayer::SetSampleBankNumber(int bank) {
    if (CT2840HostState* host = GetT2840HostState()) host->SetCurrentSampleBank(bank);
}

// Null means either that no control has the name or that the control has no platform part.
CHfcControl* CT2840SampleLibrarianLayer::Platform(const char* name) {
    CEfControl* control = EfGetControlByName(name);
    return control ? control->GetHfcControl() : nullptr;
}

void CT2840SampleLibrarianLayer::SetControlValue(const char* name, int value) {
    if (CEfControl* control = EfGetControlByName(name)) control->SetValue(value, true);
}

void CT2840SampleLibrarianLayer::SetControlEnabled(const char* name, bool enabled) {
    if (CEfControl* control = EfGetControlByName(name)) control->SetEnabled(enabled);
}

// All four buttons are written on each call, so that just one is lit: bank 2 gives 0, 0, 1, 0.
// Pressing a button that is already current is put right the same way.
void CT2840SampleLibrarianLayer::UpdateSampleBankButton() {
    if (!CurrentSample()) return;
    const int bank = GetSampleBankNumber();
    for (int i = 0; i < 4; ++i) SetControlValue(kBankButtons[i], i == bank ? 1 : 0);
}

// Type 1 is a loop and any other value is treated as one-shot. The reset box is forced to 1 and
// disabled for a one-shot, but the sample's own reset setting isn't touched, so it shows again
// when the type goes back to loop.
void CT2840SampleLibrarianLayer::UpdateSampleType() {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    const bool loop = sample->GetSampleType() == 1;
    SetControlValue("BtnLoop", loop ? 1 : 0);
    SetControlValue("BtnOneShot", loop ? 0 : 1);
    SetControlValue("TrigTypeGate", sample->GetTriggerGate() ? 1 : 0);
    SetControlEnabled("TrigTypeGate", true);
    // A one-shot sample always starts again from its beginning.
    SetControlValue("TrigTypeReset", loop ? (sample->GetTriggerReset() ? 1 : 0) : 1);
    SetControlEnabled("TrigTypeReset", loop);
}

// Shows the tempo cut to one decimal. For example 123.47 becomes 1234.7, is cut to 1234 and shows
// as 123.4, while a stored 119.99995 is lifted over 120 by the added 0.0001 and shows as 120.0.
void CT2840SampleLibrarianLayer::UpdateSampleInfo() {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    // Rounded down to a tenth, with a little room so that 120 never shows as 119.9.
    const float shown = std::trunc((float(sample->GetOriginalTempo()) + 0.0001f) * 10.0f) / 10.0f;
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", double(shown));
    if (CEfControl* tempo = EfGetControlByName("SampleTempo")) {
        // The control's value holds only the whole part, 123 for 123.4, and the text with its
        // decimal is written after it.
        tempo->SetValue(int(shown), false);
        T2840ShowText(tempo, text);
    }
    // Tempo and beat can be edited only for a loop. A one-shot still shows its values, with the
    // controls disabled.
    const bool loop = sample->GetSampleType() == 1;
    for (const char* name : {"SampleTempo", "BtnTapTempo", "BtnTempoDec", "BtnTempoInc"})
        SetControlEnabled(name, loop);
    for (int i = 0; i < 5; ++i) {
        SetControlEnabled(kBeatButtons[i], loop);
        SetControlValue(kBeatButtons[i], i == sample->GetBeat() ? 1 : 0);
    }
}

void CT2840SampleLibrarianLayer::UpdateSampleGraph() {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    if (auto* graph = dynamic_cast<CT2840ControlWaveGraph*>(EfGetControlByName("WaveGraph")))
        graph->SetT2840AudioData(sample, true);
}

void CT2840SampleLibrarianLayer::UpdateSampleOperationButtons() {
    if (!CurrentSample()) return;
    CT2840AudioEngine* engine = Engine();
    // The value is inverted: 0 while the preview plays, and 1 when it is stopped or there is no
    // engine.
    SetControlValue("BtnWavePreview", engine && engine->IsSamplePlaying() ? 0 : 1);
}

void CT2840SampleLibrarianLayer::UpdateSliceTriggerButton() {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    const bool loop = sample->GetSampleType() == 1;
    for (int i = 0; i < kSlices; ++i) {
        CEfControl* button = EfGetControlByName(kSliceButtons[i]);
        if (!button) continue;
        // A slice setting other than 0 counts as on and is brought to 1 before it is compared, so
        // a button already in the right state isn't set again. Enabling is done either way, as the
        // type may have changed while the slices stayed the same.
        const int on = sample->GetSliceTrigger(i) != 0 ? 1 : 0;
        if (button->GetValue() != on) button->SetValue(on, true);
        button->SetEnabled(loop);
    }
}

void CT2840SampleLibrarianLayer::UpdateAll() {
    UpdateSampleBankButton();
    UpdateBank();
    UpdateSampleOperationButtons();
}

// Refreshes what depends on the bank's contents. The bank buttons and the preview button are left
// out, so code that switches banks must call UpdateSampleBankButton as well.
void CT2840SampleLibrarianLayer::UpdateBank() {
    UpdateSampleType();
    UpdateSampleInfo();
    UpdateSampleGraph();
    UpdateSliceTriggerButton();
}

void CT2840SampleLibrarianLayer::OnEfAddLayer(bool) {
    UpdateAll();
}

void CT2840SampleLibrarianLayer::OnEfRemoveLayer(bool) {
    LeaveAllTextEdit();
}

// Answers false for every message, including those it has acted on.
bool CT2840SampleLibrarianLayer::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                                     CEfMessageManagerListener*) {
    switch (message.m_iType) {
        case kMessageDocumentChanged:
            UpdateAll();
            // The engine is handed the current sample again, since the one it was given before may
            // belong to the document's earlier contents.
            if (CT2840AudioEngine* engine = Engine()) engine->SetEfAudioData(CurrentSample());
            break;
        case kMessageFileDropped:
            // Only a drop whose first argument is 1 is taken up; the second argument is passed on
            // as it came.
            if (message.m_iArg1 == 1) OnDropFileProcess(message.m_iArg2);
            break;
        case kMessageStopPreview:
            StopPreview();
            break;
        default:
            break;
    }
    return false;
}

// ---- the preview ----

void CT2840SampleLibrarianLayer::StopPreview() {
    // The button is refreshed even when nothing was playing, so this can be called at any time, as
    // the page change, the end of a preview and the stop message do.
    if (CT2840AudioEngine* engine = Engine()) engine->SamplePlayStop();
    UpdateSampleOperationButtons();
}

void CT2840SampleLibrarianLayer::OnHostPageChanged(int) {
    StopPreview();
}

void CT2840SampleLibrarianLayer::OnHostSamplePreviewPlayFinish() {
    StopPreview();
}

void CT2840SampleLibrarianLayer::OnHostSamplePreviewPlayLooped() {
    // Dropping the taps at each new pass of the preview keeps taps from two passes out of one
    // tempo.
    if (m_pTapTempo) m_pTapTempo->Clear();
}

void CT2840SampleLibrarianLayer::OnPreviewPressed() {
    CT2840AudioEngine* engine = Engine();
    if (!engine) return;
    if (engine->IsSamplePlaying()) {
        engine->SamplePlayStop();
    } else {
        // The sample is handed over before the start so that the preview plays the bank chosen
        // now.
        engine->SetEfAudioData(CurrentSample());
        engine->SamplePlayStart();
    }
    UpdateSampleOperationButtons();
}

void CT2840SampleLibrarianLayer::UpdateLevelMeters() {
    CT2840AudioEngine* engine = Engine();
    CT2840SampleData* sample = CurrentSample();
    if (!engine || !sample) return;
    const float full = float(sample->GetMaxValue());
    // A full scale of 0 would make the division below meaningless, so the meters keep their last
    // level. Written as a negation, the test would turn away NaN too.
    if (!(full > 0.0f)) return;
    for (int channel = 0; channel < 2; ++channel) {
        // The level is taken relative to the sample's largest value and squared, which also
        // removes any sign. Half of full scale gives a ratio of 0.5, a power of 0.25 and about -6
        // dB.
        const float ratio = float(engine->GetLevel(channel)) / full;
        const float power = ratio * ratio;
        // 0 dB at full scale; silence is minus infinity, which the meter shows as its bottom (given
        // as such: the logarithm of 0 takes the slow path of a pole error on every tick).
        const float level =
            power > 0.0f ? 10.0f * std::log10(power) : -std::numeric_limits<float>::infinity();
        if (CEfControl* meter = EfGetControlByName(kMeters[channel]))
            meter->GetHfcControl()->SetFloatValue(level, true);
    }
}

void CT2840SampleLibrarianLayer::OnIdle(int elapsedMs) {
    UpdateLevelMeters();
    // RepeatTempoButtons divides by the elapsed time, so it must not run when that is 0.
    if (elapsedMs > 0) RepeatTempoButtons(elapsedMs);
    CT2840LayerBase::OnIdle(elapsedMs);
}

// ---- editing the bank ----

void CT2840SampleLibrarianLayer::ParametersChanged(CT2840SampleData* sample) {
    // The change is recorded against the current bank, so the sample passed in has to be that
    // bank's. The engine gets only the new settings through SetAudioDataInfo; SetEfAudioData is
    // used where the sample itself may be another one.
    if (CT2840HostState* host = GetT2840HostState())
        host->NoteChange(tagT2840Touched::BankSettings(GetSampleBankNumber()));
    if (CT2840AudioEngine* engine = Engine()) engine->SetAudioDataInfo(sample);
}

void CT2840SampleLibrarianLayer::PlayRangeChanged(CT2840SampleData* sample) {
    // Used for tempo and beat edits, which alter the displayed info and the graph as well. The
    // tempo field is rewritten from the sample, so it shows what was stored and not what was asked
    // for.
    ParametersChanged(sample);
    UpdateSampleInfo();
    UpdateSampleGraph();
}

// Brings tap queue, engine and controls into line with the sample. It records no change with the
// host, unlike ParametersChanged, so a caller that has edited the bank must do that itself.
void CT2840SampleLibrarianLayer::RefreshBank(CT2840SampleData* sample) {
    if (!sample) return;
    if (m_pTapTempo) m_pTapTempo->AdjustQueueSize(sample->GetBeatDirect());
    if (CT2840AudioEngine* engine = Engine()) engine->SetEfAudioData(sample);
    UpdateBank();
}

void CT2840SampleLibrarianLayer::OnButtonPressed(CEfControl* control) {
    // The mouse is let go before the button's action runs, so that an operation started below
    // doesn't begin with the button still holding it.
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture()) mouse->ReleaseCapture();
    if (!control) return;
    const tagEfControlInformation* info = control->GetControlInformation();
    // Buttons that come in groups are told apart by kind and index, the single ones by name
    // further down. Export and the tempo buttons are missing here because they act when the mouse
    // goes down, in OnHfcCtrlMouseLButtonDown.
    switch (info->m_iKind) {
        case kT2840SampleKindBank:
            OnSampleBankButtonPressed(control, info->m_iIndex);
            return;
        case kT2840SampleKindPlayType:
            OnSampleTypePressed(info->m_iIndex);
            return;
        case kT2840SampleKindSlice:
            OnSliceTriggerButtonPressed(info->m_iIndex);
            return;
        case kT2840SampleKindBeat:
            OnSampleBeatPressed(info->m_iIndex);
            return;
        default:
            break;
    }
    if (control->IsName("BtnWaveImport"))
        ExecuteImport();
    else if (control->IsName("BtnWaveReceive"))
        ExecuteSampleReceive();
    else if (control->IsName("BtnWaveTransmit"))
        ExecuteSampleTransmit();
    else if (control->IsName("BtnWavePreview"))
        OnPreviewPressed();
}

void CT2840SampleLibrarianLayer::OnSampleBankButtonPressed(CEfControl* control, int bank) {
    auto* button = dynamic_cast<CT2840Button*>(control);
    if (button && button->GetButtonDragTracking()) {
        // The release that ended a drag from the button chooses nothing.
        button->SetButtonDragTracking(false);
    } else {
        SetSampleBankNumber(ClipInt(bank, 0, 3));
    }
    // Runs after a drag too, so that the buttons go back to showing the bank that is still
    // current.
    UpdateSampleBankButton();
    UpdateBank();
    CT2840SampleData* sample = CurrentSample();
    // The number of taps kept depends on the beat setting, which can differ from bank to bank.
    if (sample && m_pTapTempo) m_pTapTempo->AdjustQueueSize(sample->GetBeatDirect());
    if (CT2840AudioEngine* engine = Engine()) engine->SetEfAudioData(sample);
}

void CT2840SampleLibrarianLayer::OnSampleTypePressed(int type) {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    // The whole bank is refreshed afterwards because the type decides which of the tempo, beat,
    // slice and reset controls are enabled.
    sample->SetSampleType(type);
    ParametersChanged(sample);
    UpdateBank();
}

void CT2840SampleLibrarianLayer::OnSliceTriggerButtonPressed(int slice) {
    CT2840SampleData* sample = CurrentSample();
    if (!sample || slice < 0 || slice >= kSlices) return;
    // Counts the slices that are on before anything changes. With slices 1 and 4 on, pressing 4
    // turns it off; pressing 1 next finds a count of 1 and is refused.
    int on = 0;
    for (int i = 0; i < kSlices; ++i) on += sample->GetSliceTrigger(i) != 0 ? 1 : 0;
    const bool isOn = sample->GetSliceTrigger(slice) != 0;
    // One slice always stays on.
    if (isOn && on == 1) {
        // Sets the pressed button back to on from the sample; nothing has changed, so neither host
        // nor engine is told.
        UpdateSliceTriggerButton();
        return;
    }
    sample->SetSliceTrigger(slice, isOn ? 0 : 1);
    UpdateSliceTriggerButton();
    ParametersChanged(sample);
}

void CT2840SampleLibrarianLayer::OnSampleBeatPressed(int beat) {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    // Pressing the beat already set only restores the buttons, so no change is recorded.
    if (sample->GetBeat() == beat) {
        UpdateSampleInfo();
        return;
    }
    sample->SetBeat(beat);
    // Must follow SetBeat, as the queue's size is read back from the sample's new beat.
    if (m_pTapTempo) m_pTapTempo->AdjustQueueSize(sample->GetBeatDirect());
    PlayRangeChanged(sample);
}

// Typing, wheel, tapping and the step buttons all set the tempo through here, so each is recorded,
// passed to the engine and shown in the same way.
void CT2840SampleLibrarianLayer::SetTempo(double tempo) {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    sample->SetOriginalTempo(tempo);
    PlayRangeChanged(sample);
}

void CT2840SampleLibrarianLayer::StepTempo(double step) {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    // The text edit is left before the tempo is read, so that a number still being typed counts:
    // with 130 typed, an increment leads to 131. The fraction is kept, so 120.5 steps to 121.5.
    LeaveAllTextEdit();
    SetTempo(sample->GetOriginalTempo() + step);
}

void CT2840SampleLibrarianLayer::OnTempoIncrement() {
    StepTempo(1.0);
}

void CT2840SampleLibrarianLayer::OnTempoDecrement() {
    StepTempo(-1.0);
}

void CT2840SampleLibrarianLayer::OnTapTempoPressed() {
    // A tap that doesn't yet yield a tempo leaves the bank as it is.
    if (!m_pTapTempo || !m_pTapTempo->Tap()) return;
    SetTempo(double(m_pTapTempo->GetTempo()));
}

// The elapsed time must be above 0. At 20 ms a call, hold is 40 and step is 12: calls 1 to 40 only
// wait, call 41 starts the second counter, and call 53 makes the first repeat. Further repeats
// follow every 13 calls, about 260 ms apart.
void CT2840SampleLibrarianLayer::RepeatTempoButtons(int elapsedMs) {
    // The counters count idle calls, so the timing follows the rate the page hears them at.
    const int hold = kRepeatHoldMs / elapsedMs, step = kRepeatStepMs / elapsedMs;
    auto* increment = dynamic_cast<CHfcCtrlButton*>(Platform("BtnTempoInc"));
    auto* decrement = dynamic_cast<CHfcCtrlButton*>(Platform("BtnTempoDec"));
    const bool up = increment && increment->IsPressed();
    const bool down = !up && decrement && decrement->IsPressed();
    if (up || down) {
        // The second counter moves only once the first has passed the hold, because the right side
        // of the condition isn't evaluated before that.
        if (++m_iHoldCounter > hold && ++m_iRepeatCounter > step) {
            m_iRepeatCounter = 0;
            if (up)
                OnTempoIncrement();
            else
                OnTempoDecrement();
        }
        return;
    }
    // With both counters at 0 there is nothing to reset, which is the usual case on an idle call.
    if (m_iHoldCounter == 0 && m_iRepeatCounter == 0) return;
    // A button that still holds the mouse (its press moved off it) keeps its count.
    CHfcMouse* mouse = CHfcMouse::GetInstance();
    const CHfcMouseListener* capture = mouse ? mouse->GetCapture() : nullptr;
    if (capture && (capture == increment || capture == decrement)) return;
    // Clearing both makes the next press wait the full hold again.
    m_iHoldCounter = m_iRepeatCounter = 0;
}

bool CT2840SampleLibrarianLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y,
                                                           int modifiers) {
    CEfControl* pressed = ControlOf(control);
    if (!pressed) return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
    // Taps count when the mouse goes down, not at its release. This must be handled before the
    // queue is cleared below, or each tap would wipe out the ones before it.
    if (pressed->IsName("BtnTapTempo")) {
        OnTapTempoPressed();
        return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
    }
    // Any other press ends a sequence of taps.
    if (m_pTapTempo) m_pTapTempo->Clear();
    if (pressed->IsName("BtnWaveExport")) {
        LeaveAllTextEdit();
        ExecuteExport();
        return true;
    }
    if (pressed->IsName("SampleTempo")) {
        // A press in a field already being edited goes to the base class, so the edit isn't
        // started afresh with everything selected.
        if (pressed->IsInTextEdit())
            return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
        if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control)) {
            // What was typed elsewhere goes first; then the whole number is there to type over.
            LeaveAllTextEdit();
            // Starts out empty, so that the field opens blank if the text can't be fetched.
            char text[16] = "";
            if (auto* edit = dynamic_cast<CEfControlEditText*>(pressed)) edit->GetText(text, sizeof(text));
            field->EnterEdit(text);
            field->SetSelectionAll();
            return true;
        }
    }
    if (pressed->IsName("BtnTempoInc") || pressed->IsName("BtnTempoDec")) {
        // The button holds the mouse before its first step, so that the step at the press and
        // the repeats while it is held are one change, as a drag is.
        control->SetMouseCapture();
        // This is the step at the press itself; RepeatTempoButtons adds the later ones. The press
        // then still goes on to the base class at the end.
        if (pressed->IsName("BtnTempoInc"))
            OnTempoIncrement();
        else
            OnTempoDecrement();
    }
    // The graph's menu: Super+click here, as the right button.
    if (pressed->IsName("WaveGraph") && (modifiers & 8)) {
        LeaveAllTextEdit();
        ExecuteWaveEdit(x, y);
        return true;
    }
    return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

// Answers false even after the graph's menu has been shown, unlike the Super+click path, which
// answers true.
bool CT2840SampleLibrarianLayer::OnHfcCtrlMouseRButtonDown(CHfcControl* control, int x, int y, int) {
    CEfControl* pressed = ControlOf(control);
    if (pressed && pressed->IsName("WaveGraph")) {
        LeaveAllTextEdit();
        ExecuteWaveEdit(x, y);
    }
    return false;
}

void CT2840SampleLibrarianLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    CT2840SampleData* sample = CurrentSample();
    if (reporting && sample) {
        if (reporting->IsName("SampleTempo")) {
            // The wheel over the field: its whole part one up or down.
            LeaveAllTextEdit();
            // The value is a whole number, so a fraction is dropped: one step up from 123.4 sets
            // 124.
            SetTempo(value);
        } else if (reporting->IsName("TrigTypeReset") || reporting->IsName("TrigTypeGate")) {
            LeaveAllTextEdit();
            if (reporting->IsName("TrigTypeReset"))
                sample->SetTriggerReset(value != 0);
            else
                sample->SetTriggerGate(value != 0);
            // The trigger switches are recorded directly and not through ParametersChanged, so the
            // engine isn't called for them.
            if (CT2840HostState* host = GetT2840HostState())
                host->NoteChange(tagT2840Touched::BankSettings(GetSampleBankNumber()));
            UpdateSampleType();
        }
    }
    // The base class hears of every value change, whether or not it was handled here.
    CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
}

// For the tempo field the pointer is read as a zero-terminated string. The comparison is made in
// float, so a difference too small for that precision doesn't count as an edit.
void CT2840SampleLibrarianLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
    CEfControl* reporting = ControlOf(control);
    CT2840SampleData* sample = CurrentSample();
    if (!reporting || !sample || !reporting->IsName("SampleTempo")) return;
    double tempo = 0.0;
    // Text without a number, or the tempo as it was, changes nothing; the field shows the bank's.
    if (!value || !HfcParseLeadingDecimal(static_cast<const char*>(value), &tempo) ||
        float(tempo) == float(sample->GetOriginalTempo())) {
        // Writes the bank's tempo back over whatever was typed.
        UpdateSampleInfo();
        return;
    }
    SetTempo(tempo);
}
