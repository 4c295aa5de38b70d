#pragma once

#include <cstdint>

#include "app/screens/T2840PageLayer.h"
#include "app/screens/T2840PageSupport.h"

class CHfcDragFlavor;
class CHfcWindow;
class CT2840ProgramMemoryData;
class CT2840ProgramMemorySet;

// The Program Memory page: the document's eight program memories as rows of a memory button, the
// memory's program (category, place in it and name; a click opens the menu of every program, the
// wheel steps it) and the length of its recorded pad motion. One memory is selected, by the page
// alone; the Edit commands work on it. Load, Save, Receive and Transmit act on all eight at once;
// a memory button dragged onto another exchanges the two memories, or copies with Ctrl or Alt.
class CT2840ProgramMemoryLayer : public CT2840PageLayer {
public:
    CT2840ProgramMemoryLayer();
    ~CT2840ProgramMemoryLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mProgramMemoryDescription; }

    // The background, the data id, the framework layer (OnCreate makes the controls) and the
    // host's notifications.
    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    // The controls, their alignments, then the memory buttons, names and motion lengths.
    bool OnCreate() override;
    bool OnDestroy() override;
    // Shown: every row from the document. Hidden: the typing ends.
    void OnEfAddLayer(bool redraw) override;
    void OnEfRemoveLayer(bool redraw) override;
    // 0: the document was replaced (or a change given back, whose memory, when the first argument
    // names one, becomes the one selected). Every other message is left alone.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;

    void OnButtonPressed(CEfControl* control) override;
    // A memory button dragged 6 pixels becomes a drag of its memory.
    bool OnControlTrackDrag(CEfControl* control, int x, int y) override;
    // A name opens the menu of programs; a motion length selects its memory.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    // The wheel over a name steps its program.
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) override {}

    // Drags over and drops on a memory button: a memory, moved or copied.
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                           int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                        int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override { return true; }
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                              int* effect) override;

    void OnHostPageChanged(int) override {}
    void OnHostMenuEditCut() override;
    void OnHostMenuEditCopy() override;
    void OnHostMenuEditPaste() override;
    void OnHostMenuEditClear() override;
    int GetHostMenuTarget() override { return 1; }

    // The refreshes of the rows from the document.
    void UpdateProgramMemoryNumberButton();
    void UpdateProgramMemoryName();
    void UpdateProgramMemoryPadMotionLength();
    // The wheel's step of a memory's program: down for a delta below 1, up otherwise, held to the
    // list of programs; stored and marked modified even when it did not move.
    void OnProgramMemoryNameMouseWheel(CEfControl* control, int memory, int delta);

    // The four operations on all eight memories, from the page's buttons.
    void ExecuteLoad();
    void ExecuteSave();
    void ExecuteReceive();
    void ExecuteTransmit();

    // The document's memory i, or null.
    CT2840ProgramMemoryData* GetProgramMemoryData(int index) const;
    int GetSelectedMemory() const { return m_iSelectedMemory; }

    // The text a memory's name shows for its program and category.
    static void FormatProgramName(int program, int category, char* buffer, int size);

private:
    using CT2840LayerBase::Create;

    CT2840ProgramMemorySet* GetProgramMemorySet() const;
    CHfcWindow* GetPageWindow();
    void SelectMemory(int memory);
    void UpdateAll();
    // Memory and data changed: the document is modified in the memories touched, the target
    // selected, and every row shown.
    void MemoryReplaced(int memory, const tagT2840Touched& touched);
    // The selected memory's image on the clipboard; true when it was put there.
    bool CopyToClipboard();
    void OpenProgramMenu(CEfControl* name, int memory);
    // Whether a drag over the control would be taken, and with which effect.
    bool AcceptsDrag(CHfcControl* control, CHfcDragFlavor* flavor, int modifiers, int* effect);
    void OnDropSwap(int target, CHfcDragFlavor* flavor);
    void OnDropCopy(int target, CHfcDragFlavor* flavor);

    int32_t m_iSelectedMemory = 0;
};
