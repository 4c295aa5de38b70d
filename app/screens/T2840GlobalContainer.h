#pragma once

#include "app/screens/T2840SubPageContainer.h"

class CT2840ExtCtrlContainer;
class CT2840GlobalGlobalLayer;
class CT2840GlobalLayer;

// The Global page: its strip of buttons and tabs along the top 81 rows, and below it the host's
// global sub-page, the global settings (0) or the external controllers (1). The Edit commands go
// to the external controllers while they are shown.
class CT2840GlobalContainer : public CT2840SubPageContainer {
public:
    enum : int { kPageGlobal = 0, kPageExtCtrl = 1, kPageCount = 2 };

    CT2840GlobalContainer();
    ~CT2840GlobalContainer() override = default;

    void OnHostGlobalPageChanged(int page) override;
    void OnHostMenuEditCut() override;
    void OnHostMenuEditCopy() override;
    void OnHostMenuEditPaste() override;
    void OnHostMenuEditClear() override;
    int GetHostMenuTarget() override { return 2; }

    void ChangeGlobalPage(int page) { ChangePage(page); }

    CT2840GlobalLayer* GetStrip() const;
    CT2840GlobalGlobalLayer* GetGlobalGlobalLayer() const;
    CT2840ExtCtrlContainer* GetExtCtrlContainer() const;

protected:
    CEfWindowLayer* CreateFixedLayer() override;
    CEfWindowLayer* CreatePage(int page) override;
    int GetHostPage() const override;

private:
    // The external controllers while the host shows them; null otherwise.
    CT2840ExtCtrlContainer* EditTarget() const;
};
