/*
 * Shows and edits the assignment of a switch controller, whose kind of message is spread over two
 * stored values. The assign type (sub-index 4) tells note from control change, and a real-time
 * value (sub-index 7) other than 0 overrides it. One pop-up stands for both:
 * UpdateStandardParameters joins them into its entry and shows the rows that fit, and
 * OnAssignTypeChanged splits a chosen entry again. The other controls go through the base class.
 */
#include "app/screens/T2840ExtCtrlSwitchLayer.h"

#include "app/core/T2840HostState.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840ExtCtrlParamLayout.h"

namespace {

// Has to equal the number the base class reloads on, or an assign-type edit would leave the rows
// as they were.
constexpr int kMessageExtCtrlChanged = 5;

// The details a real-time message does without.
constexpr const char* kDetails[] = {"P.MidiCh",     "C.MidiCh",     "P.SwType",   "C.SwType",
                                    "P.MinValue",   "C.MinValue",   "P.MaxValue", "C.MaxValue",
                                    "P.NoteNumber", "C.NoteNumber", "P.CcNumber", "C.CcNumber"};

enum { kSubOn = 0, kSubAssignType = 4, kSubRealTime = 7 };

}  // namespace

CT2840ExtCtrlSwitchLayer::CT2840ExtCtrlSwitchLayer() {
    SetMyNameText("CT2840ExtCtrlSwitchLayer");
}

bool CT2840ExtCtrlSwitchLayer::OnCreate() {
    int id = 0;
    CreateT2840StaticTexts(g_amSwitchCaptions, g_amSwitchCaptionInfo, kT2840SwitchCaptionCount, id, nullptr);
    CreateT2840ValueParameters(g_amSwitchValues, g_amSwitchValueInfo, kT2840SwitchValueCount, id, nullptr);
    CreateT2840PopupParameters(g_amSwitchPopups, g_amSwitchPopupInfo, kT2840SwitchPopupCount, id, nullptr);
    CreateT2840OnOffButtons(g_amSwitchEnable, g_amSwitchEnableInfo, 1, id, nullptr);
    UpdateAllParameters();
    return true;
}

void CT2840ExtCtrlSwitchLayer::UpdateStandardParameters() {
    CT2840HostState* host = GetT2840HostState();
    const int parameter = ControllerIndexToId(host ? host->GetCurrentExtCtrlController() : 0);
    const bool on = Read(parameter, kSubOn) != 0;
    const int realTime = Read(parameter, kSubRealTime);
    const int assignType = Read(parameter, kSubAssignType);
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        // Real-time value 1 is shown as entry 2, and 0 leaves the entry to the assign type. The
        // pop-up is set here because its table entry is not bound, so the branch below would pass
        // it over.
        if (control->IsName("P.AssignType")) {
            // Note, control change, then the real-time messages from entry 2.
            control->SetValue(realTime ? realTime + 1 : assignType, true);
            control->SetEnabled(on);
        } else if (IsBound(control, kT2840ParamKindBound)) {
            LoadBoundControl(control);
        }
    }
    if (realTime) {
        for (const char* name : kDetails) ShowControl(name, false);
        return;
    }
    // Everything is shown again first, since a real-time message may have hidden it all; then one
    // of the two number rows is hidden. The order matters, as the list holds both rows.
    for (const char* name : kDetails) ShowControl(name, true);
    const bool controlChange = assignType != 0;
    ShowControl("C.NoteNumber", !controlChange);
    ShowControl("P.NoteNumber", !controlChange);
    ShowControl("C.CcNumber", controlChange);
    ShowControl("P.CcNumber", controlChange);
    SetCaption("C.MinValue", controlChange ? "Off Value" : "Off Velocity");
    SetCaption("C.MaxValue", controlChange ? "On Value" : "On Velocity");
}

void CT2840ExtCtrlSwitchLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    if (reporting && reporting->IsName("P.AssignType")) OnAssignTypeChanged(value);
    // The base class stores nothing for the pop-up, which is not bound, but still passes the
    // change on.
    CT2840ExtCtrlParamLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void CT2840ExtCtrlSwitchLayer::OnAssignTypeChanged(int value) {
    CT2840GlobalData* global = GetGlobalData();
    CT2840HostState* host = GetT2840HostState();
    if (!global || !host) return;
    LeaveAllTextEdit();
    const int parameter = ControllerIndexToId(host->GetCurrentExtCtrlController());
    // Entries 0 and 1 also clear the real-time value, which would otherwise keep overriding the
    // assign type. Entry 3 stores real-time value 2, which the update shows as entry 3 again.
    if (value < 2) {
        global->SetParameter(EfMakeId(parameter, kSubAssignType, -1, -1, -1), value);
        global->SetParameter(EfMakeId(parameter, kSubRealTime, -1, -1, -1), 0);
    } else {
        // The assign type stays as it was under a real-time message.
        global->SetParameter(EfMakeId(parameter, kSubRealTime, -1, -1, -1), value - 1);
    }
    T2840SendMessage(kMessageExtCtrlChanged, this);
    SetDocumentModified(tagT2840Touched::Global());
}
