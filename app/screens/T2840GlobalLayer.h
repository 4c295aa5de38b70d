#pragma once

#include <cstdint>

#include "app/screens/T2840PageLayer.h"
#include "app/screens/T2840PageSupport.h"

class CT2840GlobalData;

// The strip along the top of the Global page: Load, Save, Receive and Transmit of the global data,
// and the tabs of its two sub-pages (the host's global sub-page).
class CT2840GlobalLayer : public CT2840PageLayer {
public:
    CT2840GlobalLayer();
    ~CT2840GlobalLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mGlobalStripDescription; }

    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    // The buttons, then the tabs showing the host's sub-page.
    bool OnCreate() override;
    bool OnDestroy() override;
    void OnButtonPressed(CEfControl* control) override;
    // The strip shows nothing of the document: no message concerns it.
    bool OnEfMessageReceived(CEfMessageManager*, tagEfMessage, CEfMessageManagerListener*) override {
        return false;
    }

    // Load and Save of a global data file, Receive and Transmit of the global data.
    void ExecuteLoad();
    void ExecuteSave();
    void ExecuteReceive();
    void ExecuteTransmit();
    // The tabs show the host's global sub-page.
    void UpdatePageButton();
    void OnPageButtonPressed(int page);

private:
    using CT2840LayerBase::Create;
};
