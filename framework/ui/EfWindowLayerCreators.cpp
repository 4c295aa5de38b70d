// The framework layer's batch creators of the framework's own control kinds.
#include "framework/controls/EfControlBitmapList.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlCheckBox.h"
#include "framework/controls/EfControlDragArea.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlHorizontalFader.h"
#include "framework/controls/EfControlHorizontalVuMeter.h"
#include "framework/controls/EfControlKnob.h"
#include "framework/controls/EfControlList.h"
#include "framework/controls/EfControlOnOffButton.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlScrollBar.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlTextSwitch.h"
#include "framework/controls/EfControlValueKnob.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/controls/EfControlVerticalFader.h"
#include "framework/controls/EfControlWaveGraph.h"
#include "framework/ui/EfWindowLayer.h"

// Turns arrays of description records into live controls of the layer, with a thin wrapper per
// kind that binds a control class and its type number to the shared CreateControls template. The
// template makes a control per record, registers it with the layer and makes the layer its
// listener. Batches are chained through nextId: from 0, three edit texts take ids 0 to 2 and two
// static texts after them take 3 and 4, leaving 5. ControlOfId uses an id directly as a control
// index, so the ids must stay in step with the order of registration across batches.
bool CEfWindowLayer::CreateEditTexts(const tagEfControlEditTextParam* records,
                                     const tagEfControlInformation* infos, int count, int& nextId,
                                     const CHfcBmp* background) {
    // Only the control class is named; the record type is deduced from the pointer. The template
    // overwrites pBackground in its copy of the record, so a record type without that member does
    // not compile.
    return CreateControls<CEfControlEditText>(records, infos, count, nextId, background,
                                              CEfControlEditText::kType);
}

bool CEfWindowLayer::CreateStaticTexts(const tagEfControlStaticTextParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background) {
    // A failure leaves a partial batch, which the caller can measure by nextId. With five records
    // starting at id 10 and the third failing, ids 10 and 11 stay registered and nextId is 12.
    return CreateControls<CEfControlStaticText>(records, infos, count, nextId, background,
                                                CEfControlStaticText::kType);
}

bool CEfWindowLayer::CreateButtons(const tagEfControlButtonParam* records,
                                   const tagEfControlInformation* infos, int count, int& nextId,
                                   const CHfcBmp* background) {
    // The layer becomes the button's listener after Create and EfAddControl have succeeded, so it
    // has to be fully registered before its presses are reported here.
    return CreateControls<CEfControlButton>(records, infos, count, nextId, background,
                                            CEfControlButton::kType);
}

bool CEfWindowLayer::CreateBitmapLists(const tagEfControlBitmapListParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       const CHfcBmp* background) {
    // Each record is copied before its background is filled in, so the caller's table stays
    // unchanged and can be constant or used again for another layer.
    return CreateControls<CEfControlBitmapList>(records, infos, count, nextId, background,
                                                CEfControlBitmapList::kType);
}

bool CEfWindowLayer::CreatePopupParameters(const tagEfControlPopupParameterParam* records,
                                           const tagEfControlInformation* infos, int count, int& nextId,
                                           const CHfcBmp* background) {
    // With a null background the records get the layer's background as it is at this call, so
    // SetBackground has to come first; a later change does not reach the records already handed
    // over.
    return CreateControls<CEfControlPopupParameter>(records, infos, count, nextId, background,
                                                    CEfControlPopupParameter::kType);
}

bool CEfWindowLayer::CreateValueParameters(const tagEfControlValueParameterParam* records,
                                           const tagEfControlInformation* infos, int count, int& nextId,
                                           const CHfcBmp* background) {
    // The form of Create is chosen at compile time: if the class accepts the layer as second
    // argument, that form is used, otherwise the one without it. A signature that fits neither
    // stops the build here.
    return CreateControls<CEfControlValueParameter>(records, infos, count, nextId, background,
                                                    CEfControlValueParameter::kType);
}

bool CEfWindowLayer::CreateCheckBoxes(const tagEfControlCheckBoxParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    // The record and information passed to Create are locals of one loop turn. A control must copy
    // what it needs, since a kept pointer to either would dangle once the next row starts.
    return CreateControls<CEfControlCheckBox>(records, infos, count, nextId, background,
                                              CEfControlCheckBox::kType);
}

bool CEfWindowLayer::CreateWaveGraphs(const tagEfControlWaveGraphParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    // When infos is given it is read in parallel with records, so it needs at least count entries.
    return CreateControls<CEfControlWaveGraph>(records, infos, count, nextId, background,
                                               CEfControlWaveGraph::kType);
}

bool CEfWindowLayer::CreateHorizontalVuMeters(const tagEfControlHorizontalVuMeterParam* records,
                                              const tagEfControlInformation* infos, int count, int& nextId,
                                              const CHfcBmp* background) {
    // A count of zero succeeds with nextId unchanged, even with null records; a positive count
    // with null records fails before anything is created.
    return CreateControls<CEfControlHorizontalVuMeter>(records, infos, count, nextId, background,
                                                       CEfControlHorizontalVuMeter::kType);
}

bool CEfWindowLayer::CreateHorizontalFaders(const tagEfControlHorizontalFaderParam* records,
                                            const tagEfControlInformation* infos, int count, int& nextId,
                                            const CHfcBmp* background) {
    // The class and its type number must be changed together: the number travels as a plain int,
    // so the compiler would accept that of another kind.
    return CreateControls<CEfControlHorizontalFader>(records, infos, count, nextId, background,
                                                     CEfControlHorizontalFader::kType);
}

bool CEfWindowLayer::CreateVerticalFaders(const tagEfControlVerticalFaderParam* records,
                                          const tagEfControlInformation* infos, int count, int& nextId,
                                          const CHfcBmp* background) {
    return CreateControls<CEfControlVerticalFader>(records, infos, count, nextId, background,
                                                   CEfControlVerticalFader::kType);
}

bool CEfWindowLayer::CreateKnobs(const tagEfControlKnobParam* records, const tagEfControlInformation* infos,
                                 int count, int& nextId, const CHfcBmp* background) {
    return CreateControls<CEfControlKnob>(records, infos, count, nextId, background, CEfControlKnob::kType);
}

bool CEfWindowLayer::CreateValueKnobs(const tagEfControlValueKnobParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    // An exception thrown by Create is caught and treated like a false result: the control is
    // released and the batch ends.
    return CreateControls<CEfControlValueKnob>(records, infos, count, nextId, background,
                                               CEfControlValueKnob::kType);
}

bool CEfWindowLayer::CreateScrollBars(const tagEfControlScrollBarParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      const CHfcBmp* background) {
    return CreateControls<CEfControlScrollBar>(records, infos, count, nextId, background,
                                               CEfControlScrollBar::kType);
}

bool CEfWindowLayer::CreateLists(const tagEfControlListParam* records, const tagEfControlInformation* infos,
                                 int count, int& nextId, const CHfcBmp* background) {
    return CreateControls<CEfControlList>(records, infos, count, nextId, background, CEfControlList::kType);
}

// An override in a derived layer has to advance nextId once per registered control too, or the ids
// of the batches after it no longer match their positions.
bool CEfWindowLayer::CreateOnOffButtons(const tagEfControlOnOffButtonParam* records,
                                        const tagEfControlInformation* infos, int count, int& nextId,
                                        const CHfcBmp* background) {
    return CreateControls<CEfControlOnOffButton>(records, infos, count, nextId, background,
                                                 CEfControlOnOffButton::kType);
}

bool CEfWindowLayer::CreateTextSwitches(const tagEfControlTextSwitchParam* records,
                                        const tagEfControlInformation* infos, int count, int& nextId,
                                        const CHfcBmp* background) {
    // The new controls are not handed back to the caller, who reaches them through
    // EfGetControlByName or EfGetControl. Once registered they belong to the layer and must not be
    // released by the caller.
    return CreateControls<CEfControlTextSwitch>(records, infos, count, nextId, background,
                                                CEfControlTextSwitch::kType);
}

bool CEfWindowLayer::CreateDragAreas(const tagEfControlDragAreaParam* records,
                                     const tagEfControlInformation* infos, int count, int& nextId,
                                     const CHfcBmp* background) {
    // A false result does not undo the rows or batches before it; DestroyAllControls is what
    // clears them.
    return CreateControls<CEfControlDragArea>(records, infos, count, nextId, background,
                                              CEfControlDragArea::kType);
}
