#pragma once

#include <cstdint>
#include <string>

#include "app/screens/T2840PageLayer.h"

class CHfcDragFlavor;
class CT2840SampleData;
class CT2840TapTempoQueue;

#if defined(__clang__)
#pragma clang diagnostic push
// Made with the document's data id: this Create hides the framework's on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The Sample Librarian page: one of the document's four sample banks at a time (the host's
// current bank) with its play type, tempo (typed, nudged, wheeled or tapped), beats, slices,
// trigger mode, the wave of its play range and the preview's levels; and the operations that move
// a whole sample: import, export, Normalize, receive and transmit of the bank, cut, copy, paste
// and clear, banks dragged onto banks, sample files dropped on a bank or on the page.
//
// Every edit goes to the bank's own setters, marks the document modified and tells the preview
// engine; the page keeps no copy of the bank and shows what the bank holds after each change.
class CT2840SampleLibrarianLayer : public CT2840PageLayer {
public:
    CT2840SampleLibrarianLayer();
    ~CT2840SampleLibrarianLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mSampleLibrarianDescription; }

    // The background, the data id, the framework layer (OnCreate makes the controls) and the
    // host's notifications.
    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    // The controls, the wave colouring, the preview's output started, then every refresh.
    bool OnCreate() override;
    bool OnDestroy() override;
    // Shown: every refresh. Hidden: the typing ends.
    void OnEfAddLayer(bool redraw) override;
    void OnEfRemoveLayer(bool redraw) override;
    // The level meters from the preview, then the tempo buttons' repeat, then the controls.
    void OnIdle(int elapsedMs) override;
    // 0: the document was replaced; 6 (first argument 1): a file dropped on a bank; 7: stop the
    // preview.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;

    void OnButtonPressed(CEfControl* control) override;
    // A bank button dragged 6 pixels becomes a drag of its bank.
    bool OnControlTrackDrag(CEfControl* control, int x, int y) override;
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseRButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;

    // Drags over and drops on a bank button: a bank (moved, or copied with Ctrl or Alt) or a
    // sample file.
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                           int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                        int modifiers, int* effect) override;
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl* control) override;
    bool OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                              int* effect) override;
    // A sample file over the page's own background goes to the current bank.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                          int* effect) override;

    // Any page change stops the preview.
    void OnHostPageChanged(int page) override;
    void OnHostSamplePreviewPlayFinish() override;
    void OnHostSamplePreviewPlayLooped() override;
    void OnHostMenuEditCut() override;
    void OnHostMenuEditCopy() override;
    void OnHostMenuEditPaste() override;
    void OnHostMenuEditClear() override;
    int GetHostMenuTarget() override { return 0; }

    // The refreshes, each from the current bank's sample; nothing without one. UpdateBank runs the
    // four of the bank's own settings, UpdateAll all six.
    void UpdateAll();
    void UpdateBank();
    void UpdateSampleBankButton();
    void UpdateSampleType();
    void UpdateSampleInfo();
    void UpdateSampleGraph();
    void UpdateSampleOperationButtons();
    void UpdateSliceTriggerButton();

    // The operations on the current bank, from the page's own buttons and menus.
    void ExecuteImport();
    void ExecuteExport();
    // The wave graph's menu at a point of the graph.
    void ExecuteWaveEdit(int x, int y);
    void ExecuteNormalize();
    void ExecuteSampleReceive();
    void ExecuteSampleTransmit();
    // A dropped file waits here for message 6; false when the drag brings no sample file.
    bool OnDropFile(int bank, CHfcDragFlavor* flavor);
    void OnDropFileProcess(int bank);

    // The document's sample of a bank, or null.
    CT2840SampleData* GetSampleData(int bank) const;
    // The host's current sample bank (0 without a host), and the page's way to set it.
    int GetSampleBankNumber() const;
    void SetSampleBankNumber(int bank);
    virtual void OnSampleBeatEdited(int) {}

    CT2840TapTempoQueue* GetTapTempoQueue() const { return m_pTapTempo; }
    bool IsDropPending() const { return m_bDropPending; }

    // The first file record of a drag whose name is that of a sample file, or -1.
    static int FindSampleFile(CHfcDragFlavor* flavor, std::string* path);
    // The first record of the drag's bank type, or -1.
    static int FindSampleBlock(CHfcDragFlavor* flavor);

private:
    using CT2840LayerBase::Create;

    CT2840SampleData* CurrentSample() const { return GetSampleData(GetSampleBankNumber()); }
    // The control of a name, as the platform control the layer holds.
    CHfcControl* Platform(const char* name);
    void SetControlValue(const char* name, int value);
    void SetControlEnabled(const char* name, bool enabled);
    // After a change of the current bank's parameters: the document is modified, the engine takes
    // the settings, and the tempo read-out and the wave show them.
    void ParametersChanged(CT2840SampleData* sample);
    // After a change of the play range (tempo, beats): the same, and the tempo and wave shown again.
    void PlayRangeChanged(CT2840SampleData* sample);
    // After the current bank's sample was replaced: the tap queue fits its beats, the engine plays
    // it, and the page shows it.
    void RefreshBank(CT2840SampleData* sample);
    void StopPreview();

    void OnSampleBankButtonPressed(CEfControl* control, int bank);
    void OnSampleTypePressed(int type);
    void OnSliceTriggerButtonPressed(int slice);
    void OnSampleBeatPressed(int beat);
    void OnTempoIncrement();
    void OnTempoDecrement();
    void StepTempo(double step);
    void SetTempo(double tempo);
    void OnTapTempoPressed();
    void OnPreviewPressed();
    void RepeatTempoButtons(int elapsedMs);
    void UpdateLevelMeters();

    // The clipboard: true when the bank's image was put there.
    bool CopyToClipboard();
    // The drag's bank image into the target bank: exchanged with the bank it came from, or copied.
    void SwapSampleData(int target, CHfcDragFlavor* flavor);
    void CopySampleData(int target, CHfcDragFlavor* flavor);
    void TakeDraggedBank(int target, CHfcDragFlavor* flavor, bool swap);
    // What a drag over a bank button would do: 0 none, 1 move, 2 copy.
    static int BankDropEffect(CHfcDragFlavor* flavor, int modifiers);
    // A drag or drop is refused while a dialog or long operation runs.
    static bool IsBusy();
    bool IsBankButton(CHfcControl* control);
    bool IsInside(int x, int y) const;

    CT2840TapTempoQueue* m_pTapTempo;
    int32_t m_iHoldCounter = 0;
    int32_t m_iRepeatCounter = 0;
    bool m_bDropPending = false;
    std::vector<std::string> m_aDroppedFiles;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
