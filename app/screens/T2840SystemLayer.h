#pragma once

#include "app/core/T2840HostListener.h"
#include "app/screens/T2840HostRegistration.h"
#include "app/screens/T2840LayerBase.h"

// The tool bar: Open, Save, Receive and Transmit for the whole document, and the three page tabs,
// the tab of the host's current page lit.
class CT2840SystemLayer : public CT2840LayerBase, public CT2840HostListener {
public:
    CT2840SystemLayer();
    ~CT2840SystemLayer() override;

    const tagT2840LayerDescription* GetDescription() const override { return &g_mToolBarDescription; }

    // Its background, the framework layer and the host's notifications; the controls are drawn at
    // the first idle call.
    bool Create(int x, int y, int width, int height, CEfWindowBase* parent) override;
    bool Destroy() override;
    // The seven buttons, then the tabs from the host.
    bool OnCreate() override;
    bool OnDestroy() override { return CT2840LayerBase::OnDestroy(); }
    // A tab asks the host for its page; the buttons run the host's operations.
    void OnButtonPressed(CEfControl* control) override;
    void OnHostPageChanged(int page) override;

    // The tab of the host's current page shows 1, the others 0.
    void UpdatePageButton();

private:
    CT2840HostRegistration m_mHost;
};
