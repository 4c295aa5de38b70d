/*
 * Keeps the controls of a controller parameter layer in step with the global data, in both
 * directions. Loading runs from UpdateAllParameters, called when the layer is added and on
 * messages 0, 3 and 5, through the title to the bound controls. An edit goes the other way: it is
 * stored, then announced with message 5, whose arrival reloads the controls. ParameterOf asks the
 * host for the selection on each call, so the same controls serve whichever controller is
 * selected.
 */
#include "app/screens/T2840ExtCtrlParamLayerBase.h"

#include "app/core/T2840HostState.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840ExtCtrlParamLayout.h"
#include "framework/core/EfResourceManager.h"
#include "framework/core/EfStringTable.h"

namespace {

constexpr int kMessageDocumentChanged = 0;
constexpr int kMessageGlobalChanged = 3;
constexpr int kMessageExtCtrlChanged = 5;

// Indexed by controller: 0 gives 22 and 16 gives 38, the parameter that the XY pad's first pad
// also uses.
constexpr int kControllerParameters[CT2840GlobalData::kNumControllers] = {22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                                          31, 32, 33, 34, 35, 36, 37, 38};

}  // namespace

CT2840ExtCtrlParamLayerBase::CT2840ExtCtrlParamLayerBase() {
    SetMyNameText("CT2840ExtCtrlParamLayerBase");
}

CT2840ExtCtrlParamLayerBase::~CT2840ExtCtrlParamLayerBase() {
    // The derived part is already destroyed here, so the qualified call names the version that can
    // still run.
    if (IsCreated()) CT2840ExtCtrlParamLayerBase::Destroy();
}

bool CT2840ExtCtrlParamLayerBase::Create(int x, int y, int width, int height, CEfWindowBase* parent,
                                         int dataId) {
    return CreatePageLayer("BG_ExtCtrlParamEdit", x, y, width, height, parent, dataId);
}

bool CT2840ExtCtrlParamLayerBase::OnDestroy() {
    return CT2840LayerBase::OnDestroy();
}

int CT2840ExtCtrlParamLayerBase::ControllerIndexToId(int index) {
    return index >= 0 && index < CT2840GlobalData::kNumControllers ? kControllerParameters[index] : 0;
}

int CT2840ExtCtrlParamLayerBase::ParameterOf(const tagEfControlInformation* info) const {
    if (info->m_iParameterNumber != kT2840SelectedController) return info->m_iParameterNumber;
    CT2840HostState* host = GetT2840HostState();
    // Without a host state the first controller stands in, so the result is then 22, not 0.
    return ControllerIndexToId(host ? host->GetCurrentExtCtrlController() : 0);
}

int CT2840ExtCtrlParamLayerBase::Read(int parameter, int sub) const {
    CT2840GlobalData* global = GetGlobalData();
    return global ? global->GetParameter(EfMakeId(parameter, sub, -1, -1, -1)) : 0;
}

// A null text empties the caption, and a name the layer lacks is passed over.
void CT2840ExtCtrlParamLayerBase::SetCaption(const char* name, const char* text) {
    if (CEfControl* caption = EfGetControlByName(name))
        caption->GetHfcControl()->SetPtrValue(const_cast<char*>(text ? text : ""), true);
}

void CT2840ExtCtrlParamLayerBase::ShowControl(const char* name, bool shown) {
    CEfControl* control = EfGetControlByName(name);
    if (!control) return;
    if (shown)
        control->GetHfcControl()->Show(true);
    else
        control->GetHfcControl()->Hide(true);
}

void CT2840ExtCtrlParamLayerBase::OnEfAddLayer(bool) {
    UpdateAllParameters();
}

void CT2840ExtCtrlParamLayerBase::OnEfRemoveLayer(bool) {
    LeaveAllTextEdit();
}

bool CT2840ExtCtrlParamLayerBase::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                                      CEfMessageManagerListener*) {
    if (message.m_iType == kMessageDocumentChanged || message.m_iType == kMessageGlobalChanged ||
        message.m_iType == kMessageExtCtrlChanged)
        UpdateAllParameters();
    return false;
}

void CT2840ExtCtrlParamLayerBase::UpdateAllParameters() {
    UpdateCaptions();
    UpdateStandardParameters();
}

void CT2840ExtCtrlParamLayerBase::UpdateCaptions() {
    CT2840HostState* host = GetT2840HostState();
    CEfStringTable* table = GetStringTable();
    const char* name =
        host && table ? table->GetString("ExtControllerName", host->GetCurrentExtCtrlController()) : nullptr;
    SetCaption("C.Controller", name);
}

// The switch and XY-pad layers replace this loop because they also show and hide controls; the
// slider layer uses it as it is.
void CT2840ExtCtrlParamLayerBase::UpdateStandardParameters() {
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        if (IsBound(control, kT2840ParamKindBound)) LoadBoundControl(control);
    }
}

void CT2840ExtCtrlParamLayerBase::LoadBoundControl(CEfControl* control) {
    const tagEfControlInformation* info = control->GetControlInformation();
    const int parameter = ParameterOf(info);
    // The value comes from the control's own sub-index, the enabling from sub-index 0 of the same
    // parameter: with controller 2 selected, the CC number shows (24, 1) and is enabled while (24,
    // 0) is not zero.
    control->SetValue(Read(parameter, info->m_iSubIndex), true);
    // Everything but the on/off switch follows it.
    if (info->m_iSubIndex != 0) control->SetEnabled(Read(parameter, 0) != 0);
}

void CT2840ExtCtrlParamLayerBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    // A control that is not bound stores nothing here but is still passed to the base handler.
    if (IsBound(reporting, kT2840ParamKindBound)) OnStandardParameterChanged(reporting, value);
    CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void CT2840ExtCtrlParamLayerBase::OnStandardParameterChanged(CEfControl* control, int value) {
    CT2840GlobalData* global = GetGlobalData();
    if (!global || !control) return;
    LeaveAllTextEdit();
    const tagEfControlInformation* info = control->GetControlInformation();
    // Stored before the message goes out, because the layers answer it by reading the global data
    // again. With controller 3 selected, an edited CC number goes to sub-index 1 of parameter 25.
    global->SetParameter(EfMakeId(ParameterOf(info), info->m_iSubIndex, -1, -1, -1), value);
    // Shown when the message arrives, with the selector.
    T2840SendMessage(kMessageExtCtrlChanged, this);
    SetDocumentModified(tagT2840Touched::Global());
}
