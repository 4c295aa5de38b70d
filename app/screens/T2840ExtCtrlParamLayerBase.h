#pragma once

#include <cstdint>

#include "app/screens/T2840PageLayer.h"
#include "app/screens/T2840PageSupport.h"

class CT2840GlobalData;

// What the three controller parameter layers (switch, slider, XY pad) share: their background, the
// title naming the selected controller, and the binding of their controls of kind 1 to global
// parameters, -2 standing for the selected controller's assignment. An edit is written at once,
// announced with message 5 and marks the document; the layers show it when message 5 arrives,
// together with the selector.
class CT2840ExtCtrlParamLayerBase : public CT2840PageLayer {
public:
    CT2840ExtCtrlParamLayerBase();
    ~CT2840ExtCtrlParamLayerBase() override;

    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    // The title, then every control from the document.
    virtual void UpdateAllParameters();
    virtual void UpdateStandardParameters();
    virtual void OnStandardParameterChanged(CEfControl* control, int value);
    // The title: the selected controller's name.
    virtual void UpdateCaptions();

    bool OnDestroy() override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // 0, 3 and 5: every control again.
    bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                             CEfMessageManagerListener* sender) override;
    void OnEfAddLayer(bool redraw) override;
    void OnEfRemoveLayer(bool redraw) override;

    // The assignment parameter of a controller (0 to 16); 0 for another number.
    static int ControllerIndexToId(int index);

protected:
    // The global parameter a control's information names, -2 resolved to the selected controller.
    int ParameterOf(const tagEfControlInformation* info) const;
    // The value at (parameter, sub-index); 0 without global data.
    int Read(int parameter, int sub) const;
    // A bound control shows its parameter and, but for an on/off switch, is enabled while the
    // switch of its assignment is on.
    void LoadBoundControl(CEfControl* control);
    // Sets the caption control of the name to the text.
    void SetCaption(const char* name, const char* text);
    // Shows or hides the control of the name.
    void ShowControl(const char* name, bool shown);

private:
    using CT2840LayerBase::Create;
};
