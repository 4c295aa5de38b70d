// The framework layer's batch creators of the framework's own control kinds.
#include "framework/controls/EfControlBitmapList.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlCheckBox.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlHorizontalVuMeter.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/controls/EfControlWaveGraph.h"
#include "framework/ui/EfWindowLayer.h"

bool CEfWindowLayer::CreateEditTexts(const tagEfControlEditTextParam* records,
                                     const tagEfControlInformation* infos, int count, int& nextId,
                                     const CHfcBmp* background) {
    return CreateControls<CEfControlEditText>(records, infos, count, nextId, background,
                                              CEfControlEditText::kType);
}

bool CEfWindowLayer::CreateStaticTexts(const tagEfControlStaticTextParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background) {
    return CreateControls<CEfControlStaticText>(records, infos, count, nextId, background,
                                                CEfControlStaticText::kType);
}

bool CEfWindowLayer::CreateButtons(const tagEfControlButtonParam* records,
                                   const tagEfControlInformation* infos, int count, int& nextId,
                                   const CHfcBmp* background) {
    return CreateControls<CEfControlButton>(records, infos, count, nextId, background,
                                            CEfControlButton::kType);
}

bool CEfWindowLayer::CreateBitmapLists(const tagEfControlBitmapListParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background) {
    return CreateControls<CEfControlBitmapList>(records, infos, count, nextId, background,
                                                CEfControlBitmapList::kType);
}

bool CEfWindowLayer::CreatePopupParameters(const tagEfControlPopupParameterParam* records,
                                           const tagEfControlInformation* infos, int count, int& nextId,
                                           const CHfcBmp* background) {
    return CreateControls<CEfControlPopupParameter>(records, infos, count, nextId, background,
                                                    CEfControlPopupParameter::kType);
}

bool CEfWindowLayer::CreateValueParameters(const tagEfControlValueParameterParam* records,
                                           const tagEfControlInformation* infos, int count, int& nextId,
                                           const CHfcBmp* background) {
    return CreateControls<CEfControlValueParameter>(records, infos, count, nextId, background,
                                                    CEfControlValueParameter::kType);
}

bool CEfWindowLayer::CreateCheckBoxes(const tagEfControlCheckBoxParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    return CreateControls<CEfControlCheckBox>(records, infos, count, nextId, background,
                                              CEfControlCheckBox::kType);
}

bool CEfWindowLayer::CreateWaveGraphs(const tagEfControlWaveGraphParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    return CreateControls<CEfControlWaveGraph>(records, infos, count, nextId, background,
                                               CEfControlWaveGraph::kType);
}

bool CEfWindowLayer::CreateHorizontalVuMeters(const tagEfControlHorizontalVuMeterParam* records,
                                              const tagEfControlInformation* infos, int count, int& nextId,
                                              const CHfcBmp* background) {
    return CreateControls<CEfControlHorizontalVuMeter>(records, infos, count, nextId, background,
                                                       CEfControlHorizontalVuMeter::kType);
}
