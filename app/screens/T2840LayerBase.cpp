/*
 * Gives the pages their common ground: it creates the T2840 controls from tables, ends typing when
 * the mouse is pressed, ties controls to document parameters, and lets a control be described,
 * focused, set or typed into from outside the mouse handling. Calls from the controls arrive with
 * the inner control, which is traced back to this layer's own by its id. A proposed value goes
 * through the same change callbacks as an edit by the user, so a page needs no second path for it.
 * Changes to the document are reported to the host.
 */
#include "app/screens/T2840LayerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/T2840HostState.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840CheckBox.h"
#include "app/screens/T2840ControlValueParameter.h"
#include "app/screens/T2840ControlWaveGraph.h"
#include "app/screens/T2840EditText.h"
#include "app/screens/T2840OnOffButton.h"
#include "app/screens/T2840PopupParameter.h"
#include "app/screens/T2840PopupStaticText.h"
#include "app/screens/T2840StaticText.h"
#include "app/screens/T2840TextButton.h"
#include "framework/controls/EfControlButton.h"
#include "framework/controls/EfControlCheckBox.h"
#include "framework/controls/EfControlEditText.h"
#include "framework/controls/EfControlPopupParameter.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/controls/EfControlValueParameter.h"
#include "framework/controls/EfControlWaveGraph.h"
#include "framework/ui/EfWindowBase.h"

// This and the creators below differ in the control class, the record type and the type number
// they hand to CreateControls. Records and information are parallel arrays of count entries, and
// nextId is passed by reference so that successive calls can share one run of ids.
bool CT2840LayerBase::CreateT2840Buttons(const tagEfControlButtonParam* records,
                                         const tagEfControlInformation* infos, int count, int& nextId,
                                         CHfcBmp* background) {
    return CreateControls<CT2840Button>(records, infos, count, nextId, background, CEfControlButton::kType);
}

bool CT2840LayerBase::CreateT2840OnOffButtons(const tagT2840OnOffButtonParam* records,
                                              const tagEfControlInformation* infos, int count, int& nextId,
                                              CHfcBmp* background) {
    // Type 2: the page tells its toggles from its buttons by it.
    return CreateControls<CT2840OnOffButton>(records, infos, count, nextId, background, 2);
}

bool CT2840LayerBase::CreateT2840TextButtons(const tagT2840TextButtonParam* records,
                                             const tagEfControlInformation* infos, int count, int& nextId,
                                             CHfcBmp* background) {
    // Text buttons carry the same type number as bitmap buttons, so the type does not tell them
    // apart.
    return CreateControls<CT2840TextButton>(records, infos, count, nextId, background,
                                            CEfControlButton::kType);
}

bool CT2840LayerBase::CreateT2840StaticTexts(const tagT2840StaticTextParam* records,
                                             const tagEfControlInformation* infos, int count, int& nextId,
                                             CHfcBmp* background) {
    return CreateControls<CT2840StaticText>(records, infos, count, nextId, background,
                                            CEfControlStaticText::kType);
}

bool CT2840LayerBase::CreateT2840EditTexts(const tagT2840EditTextParam* records,
                                           const tagEfControlInformation* infos, int count, int& nextId,
                                           CHfcBmp* background) {
    return CreateControls<CT2840EditText>(records, infos, count, nextId, background,
                                          CEfControlEditText::kType);
}

bool CT2840LayerBase::CreateT2840ValueParameters(const tagT2840ControlValueParameterParam* records,
                                                 const tagEfControlInformation* infos, int count, int& nextId,
                                                 CHfcBmp* background) {
    return CreateControls<CT2840ControlValueParameter>(records, infos, count, nextId, background,
                                                       CEfControlValueParameter::kType);
}

bool CT2840LayerBase::CreateT2840PopupParameters(const tagT2840PopupParameterParam* records,
                                                 const tagEfControlInformation* infos, int count, int& nextId,
                                                 CHfcBmp* background) {
    return CreateControls<CT2840PopupParameter>(records, infos, count, nextId, background,
                                                CEfControlPopupParameter::kType);
}

bool CT2840LayerBase::CreateT2840CheckBoxes(const tagT2840CheckBoxParam* records,
                                            const tagEfControlInformation* infos, int count, int& nextId,
                                            CHfcBmp* background) {
    return CreateControls<CT2840CheckBox>(records, infos, count, nextId, background,
                                          CEfControlCheckBox::kType);
}

bool CT2840LayerBase::CreateT2840WaveGraphs(const tagEfControlWaveGraphParam* records,
                                            const tagEfControlInformation* infos, int count, int& nextId,
                                            CHfcBmp* background) {
    return CreateControls<CT2840ControlWaveGraph>(records, infos, count, nextId, background,
                                                  CEfControlWaveGraph::kType);
}

bool CT2840LayerBase::CreateT2840PopupStaticTexts(const tagEfControlStaticTextParam* records,
                                                  const tagEfControlInformation* infos, int count,
                                                  int& nextId, CHfcBmp* background) {
    // The type is that of a plain static text, though the class is another; code that goes by type
    // treats both alike.
    return CreateControls<CT2840PopupStaticText>(records, infos, count, nextId, background,
                                                 CEfControlStaticText::kType);
}

// A press beside the controls ends the typing in this layer; a press on a control goes through the
// window instead, as below.
bool CT2840LayerBase::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
    LeaveAllTextEdit();
    return true;
}

// Typing ends before the base class handles the press, so the press acts after the typed value has
// been dealt with. The window is asked first because the field being typed into may belong to
// another layer; without a window this layer does it alone.
bool CT2840LayerBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    const CEfControl* pressed = ControlOf(control);
    if (CEfWindowBase* window = EfGetParentWindow())
        window->LeaveAllTextEdit(pressed);
    else
        LeaveAllTextEdit(pressed);
    return CEfWindowLayer::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

// Finds the control by id alone, and ids start again in each layer: id 0 is BtnLoad in the Global
// strip but C.LedSetting in the settings. A caller that may be handed another layer's control must
// therefore also compare GetHfcControl(), as the methods further down do.
CEfControl* CT2840LayerBase::ControlOf(CHfcControl* control) const {
    return control ? EfGetControl(control->GetId()) : nullptr;
}

// Kind and flag must both fit. With kind 2, P.PadX passes, while P.ScrText fails on its kind and a
// null control is simply not bound.
bool CT2840LayerBase::IsBound(CEfControl* control, int kind) {
    if (!control) return false;
    const tagEfControlInformation* info = control->GetControlInformation();
    return info->m_iKind == kind && info->m_abFlags[kBoundFlag] != 0;
}

// The control must not be null; IsBound is the check to make first. P.Sw.PadX gives 15, 0 and
// P.PadX 15, 1, with the three remaining parts -1.
tagEfDataId CT2840LayerBase::DataIdOf(CEfControl* control) {
    const tagEfControlInformation* info = control->GetControlInformation();
    return EfMakeId(info->m_iParameterNumber, info->m_iSubIndex, -1, -1, -1);
}

// Without a host the change is not reported, and nothing else happens.
void CT2840LayerBase::SetDocumentModified(const tagT2840Touched& touched) {
    if (CT2840HostState* host = GetT2840HostState()) host->NoteChange(touched);
}

// The name is given before the change is noted, since it applies to the step that comes next.
void CT2840LayerBase::MarkDocumentChanged(const char* step, const tagT2840Touched& touched) {
    if (CT2840HostState* host = GetT2840HostState()) host->NameNextStep(step);
    SetDocumentModified(touched);
}

// A layer without a description answers false. This and the brief form below work on the same
// m_mDescriptions.
bool CT2840LayerBase::DescribeControl(CHfcControl* control, tagHfcAccessible* out) {
    const tagT2840LayerDescription* description = GetDescription();
    return description && T2840DescribeControl(*description, this, control, out, &m_mDescriptions);
}

bool CT2840LayerBase::DescribeControlBriefly(CHfcControl* control, tagHfcAccessible* out) {
    const tagT2840LayerDescription* description = GetDescription();
    return description && T2840DescribeControl(*description, this, control, out, &m_mDescriptions, true);
}

namespace {

// The field typed into for a control: a value field's number, or the control itself.
CHfcCtrlCharEditText* TypedFieldOf(CEfControl* control) {
    // A value field is made of several parts, so its number field is what takes the keys. For a
    // control that is neither this nor an edit text, such as a switch, the result is null.
    if (auto* value = dynamic_cast<CEfControlValueParameter*>(control)) return value->GetNumberField();
    return dynamic_cast<CHfcCtrlCharEditText*>(control);
}

}  // namespace

// The comparison with GetHfcControl() rejects a control of another layer that merely has the same
// id; such a control, like null, ends in the release of the focus.
void CT2840LayerBase::FocusControl(CHfcControl* control) {
    CEfControl* own = ControlOf(control);
    CHfcCtrlCharEditText* field = own && own->GetHfcControl() == control ? TypedFieldOf(own) : nullptr;
    if (field) {
        // A field that already has the focus is left alone, so it is not given the focus a second
        // time.
        if (!field->IsFocused()) field->SetFocus(0);
        return;
    }
    // The other controls answer the keys through the window: they take no key focus (and so draw
    // nothing anew for it), and a field that had it lets it go, taking what was typed.
    ReleaseFocus(nullptr);
}

// Returns true when the value was taken, also when it equals the present one; false for a disabled
// control, another layer's, or one that is neither a value field nor an edit text.
bool CT2840LayerBase::ProposeControlValue(CHfcControl* control, double value) {
    CEfControl* own = ControlOf(control);
    if (!own || own->GetHfcControl() != control || !control->IsEnabled()) return false;
    if (auto* field = dynamic_cast<CT2840ControlValueParameter*>(own)) {
        // The value comes as shown and is turned into the stored one. For the MIDI channel (offset
        // 1, 0 to 15) 10 becomes 9, 0 becomes -1 and is raised to 0, and 20 becomes 19 and is cut
        // to 15. The inner max keeps the upper bound from falling below the lower, which
        // std::clamp does not allow.
        const int proposal = std::clamp(int(std::lround(value)) - field->GetDisplayOffset(),
                                        own->GetMinValue(), std::max(own->GetMinValue(), own->GetMaxValue()));
        // An unchanged value is not reported, so it does not count as an edit.
        if (proposal != own->GetValue()) OnHfcCtrlIntValueChanged(control, proposal);
        return true;
    }
    if (dynamic_cast<CEfControlEditText*>(own)) {
        // An edit text gets the number with one decimal, 120 as "120.0". The buffer lasts just for
        // this call, so the handler has to take what it needs before it returns.
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        OnHfcCtrlPtrValueChanged(control, text);
        return true;
    }
    return false;
}

// Refuses a field that is already being edited, so that a second call does not select and
// overwrite what has been typed so far.
bool CT2840LayerBase::StartTyping(CHfcControl* control, int character) {
    CEfControl* own = ControlOf(control);
    CHfcCtrlCharEditText* field = own && own->GetHfcControl() == control ? TypedFieldOf(own) : nullptr;
    if (!field || field->IsEditing() || !field->IsEnabled()) return false;
    // What is being typed elsewhere goes first.
    LeaveAllTextEdit();
    // The order matters: with the whole text selected first, the character replaces it, so 7 typed
    // on a field showing 100 leaves 7 and not 1007. A character of 0 opens the field with its text
    // selected and types nothing.
    field->EnterEdit(nullptr);
    field->SetSelectionAll();
    if (character) field->OnKeyChar(character);
    return true;
}
