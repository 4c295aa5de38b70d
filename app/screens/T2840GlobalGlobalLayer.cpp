/*
 * Shows the global settings and writes the user's changes back to the global data. Most controls
 * are table-driven: the parameter number and sub-index in a control's information form the id used
 * for both reading and writing, so one pair of methods serves them all. The scrolling text is the
 * exception, found by name and moved as a string. Either way a change is stored, the controls are
 * read back from the data, and the document is marked last.
 */
#include "app/screens/T2840GlobalGlobalLayer.h"

#include <cstring>

#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840GlobalGlobalLayout.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/core/EfResourceManager.h"
#include "platform/controls/HfcCtrlCharEditText.h"

namespace {

constexpr int kMessageDocumentChanged = 0;
constexpr int kMessageGlobalChanged = 3;
constexpr const char* kScrollText = "P.ScrText";

// The sub-index is a separate argument so that a control can also look up a sibling field of its
// own parameter, as the enabling rule in UpdateStandardParameters does.
tagEfDataId IdOf(const tagEfControlInformation* info, int sub) {
    return EfMakeId(info->m_iParameterNumber, sub, -1, -1, -1);
}

}  // namespace

CT2840GlobalGlobalLayer::CT2840GlobalGlobalLayer() {
    SetMyNameText("CT2840GlobalGlobalLayer");
}

CT2840GlobalGlobalLayer::~CT2840GlobalGlobalLayer() {
    // Torn down while this class's overrides are still in force, before the base destructors run.
    if (IsCreated()) CT2840GlobalGlobalLayer::Destroy();
}

bool CT2840GlobalGlobalLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId) {
    return CreatePageLayer("BG_GlobalEdit", x, y, width, height, parent, dataId);
}

bool CT2840GlobalGlobalLayer::OnCreate() {
    // The same id variable passes through all the creation calls, so reordering them would change
    // the controls' ids.
    int id = 0;
    CreateT2840StaticTexts(g_amSettingsCaptions, g_amSettingsCaptionInfo, kT2840SettingsCaptionCount, id,
                           nullptr);
    CreateT2840EditTexts(g_amSettingsText, g_amSettingsTextInfo, kT2840SettingsTextCount, id, nullptr);
    CreateT2840ValueParameters(g_amSettingsValues, g_amSettingsValueInfo, kT2840SettingsValueCount, id,
                               nullptr);
    CreateT2840PopupParameters(g_amSettingsPopups, g_amSettingsPopupInfo, kT2840SettingsPopupCount, id,
                               nullptr);
    CreateT2840OnOffButtons(g_amSettingsSwitches, g_amSettingsSwitchInfo, kT2840SettingsSwitchCount, id,
                            nullptr);
    CreateT2840CheckBoxes(g_amSettingsCheckBoxes, g_amSettingsCheckBoxInfo, kT2840SettingsCheckBoxCount, id,
                          nullptr);
    UpdateAllParameters(true);
    return true;
}

bool CT2840GlobalGlobalLayer::OnDestroy() {
    return CT2840LayerBase::OnDestroy();
}

void CT2840GlobalGlobalLayer::OnEfAddLayer(bool) {
    UpdateAllParameters(false);
}

void CT2840GlobalGlobalLayer::OnEfRemoveLayer(bool) {
    // No edit stays open in a layer that is no longer shown.
    LeaveAllTextEdit();
}

bool CT2840GlobalGlobalLayer::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                                  CEfMessageManagerListener*) {
    if (message.m_iType == kMessageDocumentChanged || message.m_iType == kMessageGlobalChanged)
        UpdateAllParameters(true);
    return false;
}

void CT2840GlobalGlobalLayer::UpdateAllParameters(bool force) {
    UpdateScrollText(force);
    UpdateStandardParameters(force);
}

void CT2840GlobalGlobalLayer::UpdateStandardParameters(bool) {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        // Captions and the scrolling text are not bound to a numeric parameter, so they are left
        // out.
        if (!IsBound(control, kT2840SettingsKindBound)) continue;
        const tagEfControlInformation* info = control->GetControlInformation();
        control->SetValue(global->GetParameter(IdOf(info, info->m_iSubIndex)), true);
        // A number or note follows its on/off switch.
        if (info->m_iSubIndex == 1) control->SetEnabled(global->GetParameter(IdOf(info, 0)) != 0);
    }
}

void CT2840GlobalGlobalLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    if (IsBound(reporting, kT2840SettingsKindBound)) OnStandardParameterChanged(reporting, value);
    // The base class is told about every change, including those already stored above.
    CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void CT2840GlobalGlobalLayer::OnStandardParameterChanged(CEfControl* control, int value) {
    CT2840GlobalData* global = GetGlobalData();
    if (!global || !control) return;
    // Open text is dealt with before the new value is stored.
    LeaveAllTextEdit();
    const tagEfControlInformation* info = control->GetControlInformation();
    global->SetParameter(IdOf(info, info->m_iSubIndex), value);
    // All bound controls are refreshed, not just this one, because turning a switch on or off also
    // enables or disables its number.
    UpdateStandardParameters(false);
    SetDocumentModified(tagT2840Touched::Global());
}

void CT2840GlobalGlobalLayer::UpdateScrollText(bool force) {
    CT2840GlobalData* global = GetGlobalData();
    auto* field = dynamic_cast<CEfControlEditText*>(EfGetControlByName(kScrollText));
    // The cast gives null when the control is missing or of another class, and then nothing is
    // shown.
    if (!global || !field) return;
    char shown[257] = "";
    field->GetText(shown, sizeof shown);
    char stored[16] = "";
    global->GetDisplayText(stored, sizeof stored);
    // Without force, a field that already shows the stored text is left alone; with force it is
    // written regardless.
    if (!force && !std::strcmp(shown, stored)) return;
    field->SetPtrValue(stored, true);
}

bool CT2840GlobalGlobalLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CEfControl* pressed = ControlOf(control);
    auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control);
    // Only the click that starts an edit selects the whole text. Once the field is being edited,
    // clicks go to the base class alone, so they do not select everything again.
    if (pressed && pressed->IsName(kScrollText) && field && !pressed->IsInTextEdit()) {
        // What was typed elsewhere goes first; then the whole text is there to type over.
        CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
        // The field must be in edit before its text is selected.
        field->EnterEdit(nullptr);
        field->SetSelectionAll();
        return true;
    }
    return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

void CT2840GlobalGlobalLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
    CEfControl* reporting = ControlOf(control);
    // Other controls that report a pointer value are ignored here.
    if (reporting && reporting->IsName(kScrollText)) OnScrollTextEntered(static_cast<char*>(value));
}

void CT2840GlobalGlobalLayer::OnScrollTextEntered(char* text) {
    CT2840GlobalData* global = GetGlobalData();
    if (!text || !global) return;
    global->SetDisplayText(text);
    // The field is read back from the data, so if the stored text differs from what was typed, the
    // stored one is shown.
    UpdateScrollText(false);
    SetDocumentModified(tagT2840Touched::Global());
}
