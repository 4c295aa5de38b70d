#pragma once

#include "app/core/T2840DocumentPartNumbers.h"
#include "app/screens/T2840ControlDescription.h"
#include "app/screens/T2840ControlParams.h"
#include "framework/controls/EfControlParams.h"
#include "framework/data/EfDataId.h"
#include "framework/ui/EfWindowLayer.h"

// The base of every page layer of the editor: the factories that create the application's control
// kinds from a page's tables, and the binding of controls to data parameters.
//
// Each factory takes the records, the parallel information (null: the default information), the
// number of rows, the id of the next control (one counter for all the page's factories, so the
// ids are the creation order across the page) and a background (null: the layer's). It answers
// true when every row was made; at the first row that cannot be made it stops with false, keeping
// the rows before it.
class CT2840LayerBase : public CEfWindowLayer {
public:
    // The information's first flag byte: the page reads and writes the control's value.
    static constexpr int kBoundFlag = 0;

    CT2840LayerBase() = default;
    ~CT2840LayerBase() override = default;

    virtual bool CreateT2840Buttons(const tagEfControlButtonParam* records,
                                    const tagEfControlInformation* infos, int count, int& nextId,
                                    CHfcBmp* background);
    virtual bool CreateT2840OnOffButtons(const tagT2840OnOffButtonParam* records,
                                         const tagEfControlInformation* infos, int count, int& nextId,
                                         CHfcBmp* background);
    virtual bool CreateT2840TextButtons(const tagT2840TextButtonParam* records,
                                        const tagEfControlInformation* infos, int count, int& nextId,
                                        CHfcBmp* background);
    virtual bool CreateT2840StaticTexts(const tagT2840StaticTextParam* records,
                                        const tagEfControlInformation* infos, int count, int& nextId,
                                        CHfcBmp* background);
    virtual bool CreateT2840EditTexts(const tagT2840EditTextParam* records,
                                      const tagEfControlInformation* infos, int count, int& nextId,
                                      CHfcBmp* background);
    virtual bool CreateT2840ValueParameters(const tagT2840ControlValueParameterParam* records,
                                            const tagEfControlInformation* infos, int count, int& nextId,
                                            CHfcBmp* background);
    virtual bool CreateT2840PopupParameters(const tagT2840PopupParameterParam* records,
                                            const tagEfControlInformation* infos, int count, int& nextId,
                                            CHfcBmp* background);
    virtual bool CreateT2840CheckBoxes(const tagT2840CheckBoxParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       CHfcBmp* background);
    virtual bool CreateT2840WaveGraphs(const tagEfControlWaveGraphParam* records,
                                       const tagEfControlInformation* infos, int count, int& nextId,
                                       CHfcBmp* background);
    virtual bool CreateT2840PopupStaticTexts(const tagEfControlStaticTextParam* records,
                                             const tagEfControlInformation* infos, int count, int& nextId,
                                             CHfcBmp* background);
    // A click on the page itself, not on a control, commits every number being typed.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // A press on a control commits what is being typed into any other one of the window first (in
    // this layer or another: the tool bar, a page's strip), so a value typed and then left by a
    // click on a button that takes no focus goes to what it was typed for, before the button
    // acts. A page that overrides this calls it first.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;

    // The rows that describe the layer's controls (T2840ControlDescriptions.cpp); null for none.
    virtual const tagT2840LayerDescription* GetDescription() const { return nullptr; }
    // A control as its row describes it.
    bool DescribeControl(CHfcControl* control, tagHfcAccessible* out) override;
    bool DescribeControlBriefly(CHfcControl* control, tagHfcAccessible* out) override;
    // A value field takes the key focus in its number.
    void FocusControl(CHfcControl* control) override;
    // A value field's value (as shown: a channel from 1) proposed as its buttons propose one; a
    // number field's as typed text.
    bool ProposeControlValue(CHfcControl* control, double value) override;
    // Typing in a field, its whole text selected, then the character typed over it (none for 0).
    bool StartTyping(CHfcControl* control, int character) override;

    // The framework control that reported, by its id; null for an id the layer does not hold.
    CEfControl* ControlOf(CHfcControl* control) const;
    // Whether the control is bound: its kind is the page's bound kind and its bound flag is set.
    static bool IsBound(CEfControl* control, int kind);
    // The data id a bound control edits.
    static tagEfDataId DataIdOf(CEfControl* control);

    // Sets every bound control of the kind from the data, in the order they were added.
    template <class TData>
    void ReloadBoundControls(TData* data, int kind);
    // A bound control's proposal: the typing of the page ends, the value is written to the data,
    // the controls are reloaded when reload is set (a page that reloads by message posts it
    // instead), and the document is marked modified (all of it: the data may be any part). False,
    // and nothing done, for a control that is not bound.
    template <class TData>
    bool WriteBoundProposal(TData* data, CHfcControl* control, int value, int kind, bool reload);

protected:
    // Marks the document modified (the host's flag) in the parts touched; nothing without a host.
    virtual void SetDocumentModified(const tagT2840Touched& touched);
    // The same for an operation that names its step in the history ("Load", "Receive").
    void MarkDocumentChanged(const char* step, const tagT2840Touched& touched);

private:
    tagT2840DescriptionCache m_mDescriptions;
};

template <class TData>
void CT2840LayerBase::ReloadBoundControls(TData* data, int kind) {
    if (!data) return;
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        if (IsBound(control, kind)) control->SetValue(data->GetParameter(DataIdOf(control)), true);
    }
}

template <class TData>
bool CT2840LayerBase::WriteBoundProposal(TData* data, CHfcControl* control, int value, int kind,
                                         bool reload) {
    CEfControl* bound = ControlOf(control);
    if (!data || !IsBound(bound, kind)) return false;
    LeaveAllTextEdit();
    data->SetParameter(DataIdOf(bound), value);
    if (reload) ReloadBoundControls(data, kind);
    SetDocumentModified(tagT2840Touched::All());
    return true;
}
