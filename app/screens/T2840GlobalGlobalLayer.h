#pragma once

#include <cstdint>

#include "app/screens/T2840PageLayer.h"
#include "app/screens/T2840PageSupport.h"

class CT2840GlobalData;

// The global settings, sub-page 0 of the Global page: the pad's LED setting and scroll text, the
// program name display, the scroll speed, the global MIDI channel and clock, the controls the pad,
// FX depth, slider and hold switch send with their on/off switches, the sample banks' notes with
// theirs, and the four MIDI filters. Every change goes into the document at once and marks it
// modified; a number or note whose switch is off is shown disabled.
class CT2840GlobalGlobalLayer : public CT2840PageLayer {
public:
    CT2840GlobalGlobalLayer();
    ~CT2840GlobalGlobalLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mSettingsDescription; }

    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    // The scroll text's entry (the field reports it as text).
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
    // The controls, then every value from the document.
    bool OnCreate() override;
    bool OnDestroy() override;
    // Shown: every value from the document. Hidden: the typing ends.
    void OnEfAddLayer(bool redraw) override;
    void OnEfRemoveLayer(bool redraw) override;
    // 0 (the document) and 3 (the global data) were replaced: every value again, the scroll text
    // even when it looks the same.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // A click on the scroll text starts typing over the whole of it.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;

    void UpdateAllParameters(bool force);
    // Every bound control from its parameter; a number or note is enabled while its switch is on.
    void UpdateStandardParameters(bool force);
    // The field shows the stored scroll text; unless forced, only when they differ.
    void UpdateScrollText(bool force);
    void OnStandardParameterChanged(CEfControl* control, int value);
    void OnScrollTextEntered(char* text);
    void OnSomethingEdited(int) {}

private:
    using CT2840LayerBase::Create;
};
