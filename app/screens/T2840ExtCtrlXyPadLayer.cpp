/*
 * Shows as many pad rows as the pad's pattern uses and loads only those. Every control of a row,
 * caption included, carries its pad's parameter, from which GetPadIndex tells the row. A hidden
 * row is loaded by the same pass that shows it again.
 */
#include "app/screens/T2840ExtCtrlXyPadLayer.h"

#include "app/screens/T2840ExtCtrlParamLayout.h"
#include "platform/core/HfcUtil.h"

namespace {

constexpr int kPatternParameter = 21;
// Indexed by pattern; the clip to 0 to 6 in PadsShown must follow the array's length.
constexpr int kPadsPerPattern[7] = {7, 1, 1, 8, 8, 8, 8};

}  // namespace

CT2840ExtCtrlXyPadLayer::CT2840ExtCtrlXyPadLayer() {
    SetMyNameText("CT2840ExtCtrlXyPadLayer");
}

bool CT2840ExtCtrlXyPadLayer::OnCreate() {
    int id = 0;
    CreateT2840StaticTexts(g_amXyPadCaptions, g_amXyPadCaptionInfo, kT2840XyPadCaptionCount, id, nullptr);
    CreateT2840ValueParameters(g_amXyPadValues, g_amXyPadValueInfo, kT2840XyPadValueCount, id, nullptr);
    CreateT2840OnOffButtons(g_amXyPadSwitches, g_amXyPadSwitchInfo, kT2840XyPadSwitchCount, id, nullptr);
    UpdateAllParameters();
    return true;
}

int CT2840ExtCtrlXyPadLayer::PadsShown(int pattern) {
    return kPadsPerPattern[ClipInt(pattern, 0, 6)];
}

int CT2840ExtCtrlXyPadLayer::GetPadIndex(CEfControl* control) {
    if (!control || control->GetControlInformation()->m_iKind > kT2840ParamKindBound) return 0;
    // The title and column heads give -1 - 38 = -39, below any count.
    return control->GetControlInformation()->m_iParameterNumber - kT2840FirstPadParameter;
}

void CT2840ExtCtrlXyPadLayer::UpdateStandardParameters() {
    const int count = PadsShown(Read(kPatternParameter, -1));
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        CHfcControl* platform = control->GetHfcControl();
        // The title and the column heads name no pad and are always shown.
        if (GetPadIndex(control) >= count) {
            platform->Hide(true);
            continue;
        }
        platform->Show(true);
        if (IsBound(control, kT2840ParamKindBound)) LoadBoundControl(control);
    }
}
