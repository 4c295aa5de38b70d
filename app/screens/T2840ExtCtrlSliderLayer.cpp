/*
 * Builds the slider layer from its tables and leaves loading, editing and messages to the base
 * class, whose plain loop over the bound controls is enough here.
 */
#include "app/screens/T2840ExtCtrlSliderLayer.h"

#include "app/screens/T2840ExtCtrlParamLayout.h"

CT2840ExtCtrlSliderLayer::CT2840ExtCtrlSliderLayer() {
    SetMyNameText("CT2840ExtCtrlSliderLayer");
}

bool CT2840ExtCtrlSliderLayer::OnCreate() {
    int id = 0;
    CreateT2840StaticTexts(g_amSliderCaptions, g_amSliderCaptionInfo, kT2840SliderCaptionCount, id, nullptr);
    CreateT2840ValueParameters(g_amSliderValues, g_amSliderValueInfo, kT2840SliderValueCount, id, nullptr);
    CreateT2840OnOffButtons(g_amSliderEnable, g_amSliderEnableInfo, 1, id, nullptr);
    // Comes last because it loads the controls just created.
    UpdateAllParameters();
    return true;
}
