#pragma once

#include "app/screens/T2840SubPageContainer.h"

class CT2840ExtCtrlSliderLayer;
class CT2840ExtCtrlSwitchLayer;
class CT2840ExtCtrlXyPadLayer;
class CT2840GlobalExtCtrlLayer;

// The external controllers, sub-page 1 of the Global page: the controller selector on the left
// 360 pixels, and right of it the parameter layer of the selected controller's kind, the host's
// external-controller page: switch (0), slider (1) or XY pad (2).
class CT2840ExtCtrlContainer : public CT2840SubPageContainer {
public:
    enum : int { kPageSwitch = 0, kPageSlider = 1, kPageXyPad = 2, kPageCount = 3 };

    CT2840ExtCtrlContainer();
    ~CT2840ExtCtrlContainer() override = default;

    void OnHostExtCtrlPageChanged(int page) override { ChangeExtCtrlPage(page); }
    // The Edit commands of the Global page while it shows this sub-page: the selector's.
    void OnHostMenuEditCut() override;
    void OnHostMenuEditCopy() override;
    void OnHostMenuEditPaste() override;
    void OnHostMenuEditClear() override;

    void ChangeExtCtrlPage(int page) { ChangePage(page); }

    CT2840GlobalExtCtrlLayer* GetSelector() const;
    CT2840ExtCtrlSwitchLayer* GetSwitchLayer() const;
    CT2840ExtCtrlSliderLayer* GetSliderLayer() const;
    CT2840ExtCtrlXyPadLayer* GetXyPadLayer() const;

protected:
    CEfWindowLayer* CreateFixedLayer() override;
    CEfWindowLayer* CreatePage(int page) override;
    int GetHostPage() const override;
    bool HasPageTabs() const override { return false; }
};
