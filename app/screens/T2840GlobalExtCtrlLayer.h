#pragma once

#include <cstdint>

#include "app/screens/T2840PageLayer.h"
#include "app/screens/T2840PageSupport.h"

class CHfcDragFlavor;
class CT2840GlobalData;
struct tagT2840ExtAssignBlock;

// The controller selector, left of the external controllers' parameters: one button per external
// controller showing what it sends (its note, its control change number, its real-time message,
// or "---" while it is off), the selected one lit; the XY pad's pattern with its picture. A
// controller's assignment is copied, cut, pasted and cleared through the clipboard and dragged
// onto another controller of its kind (exchanged, or copied with Ctrl or Alt); the XY pad's never
// travels. Every change of the selection or the data is announced with message 5, on which the
// selector and the parameter layers reload.
class CT2840GlobalExtCtrlLayer : public CT2840PageLayer {
public:
    CT2840GlobalExtCtrlLayer();
    ~CT2840GlobalExtCtrlLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mSelectorDescription; }

    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    void OnHostGlobalPageChanged(int) override {}
    void OnHostMenuEditCut() override;
    void OnHostMenuEditCopy() override;
    void OnHostMenuEditPaste() override;
    void OnHostMenuEditClear() override;
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                           int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                        int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override { return true; }
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                              int* effect) override;

    // The buttons (the pad's two with their fixed captions), the pattern, then every value.
    bool OnCreate() override;
    bool OnDestroy() override;
    void OnButtonPressed(CEfControl* control) override;
    // A controller button dragged 6 pixels becomes a drag of its assignment (not the XY pad's).
    bool OnControlTrackDrag(CEfControl* control, int x, int y) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // 0, 3 and 5: every button and the pattern again.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;
    void OnEfAddLayer(bool redraw) override;
    void OnEfRemoveLayer(bool redraw) override;

    void UpdateAllParameters(bool force);
    // Each button's caption from its assignment, and the host's selected controller lit.
    void UpdateControllerSelector(bool force);
    void UpdateXyPadPattern(bool force);
    void OnControllerSelected(int controller);
    void OnXyPadPatternSelected(int pattern);
    // The controller's assignment on the clipboard; true when it was put there.
    bool CopyToClipboard(int controller);
    void OnTrackDragExtCtrlData(CEfControl* control, int index, int x, int y);
    // The drag's assignment into the target: exchanged with the controller it came from, or copied.
    void OnDropSwapExtCtrlData(int target, CHfcDragFlavor* flavor);
    void OnDropCopyExtCtrlData(int target, CHfcDragFlavor* flavor);
    // The control is one of the controller buttons and the drag carries an assignment.
    bool IsFlavorGlobalData(CHfcControl* control, CHfcDragFlavor* flavor);
    // The kind of controller the drag's first readable assignment is for; -1 without one.
    int GetFlavorControllerType(CHfcDragFlavor* flavor);

    // The caption of a controller's button for its assignment.
    void FormatAssignment(int controller, int parameter, char* buffer, int size);

private:
    using CT2840LayerBase::Create;

    int SelectedController() const;
    // After a change of an assignment: every button again, the pages told, the document marked.
    void AssignmentChanged();
    bool AcceptsDrag(CHfcControl* control, CHfcDragFlavor* flavor, int modifiers, int* effect);
    // The drag's first assignment, checked; false when it has none that reads as one.
    static bool ReadDragBlock(CHfcDragFlavor* flavor, tagT2840ExtAssignBlock* block);
};
