#pragma once

#include "app/screens/T2840SubPageContainer.h"

class CT2840SystemLayer;

// What fills the main window: the tool bar along its top 87 rows, always shown, and below it the
// page the host names as current. Each page is made the first time it is shown and kept until the
// window closes; a page that is not shown is out of the container and of the window.
class CT2840MainContainer : public CT2840SubPageContainer {
public:
    // The pages, as the host numbers them.
    enum : int { kPageSampleLibrarian = 0, kPageProgramMemory = 1, kPageGlobal = 2, kPageCount = 3 };

    CT2840MainContainer();
    ~CT2840MainContainer() override = default;

    void OnHostPageChanged(int page) override { ChangePage(page); }

    CT2840SystemLayer* GetSystemLayer() const;

protected:
    // The tool bar; the pages at (0, 87), as wide as the container and the rest of its height.
    CEfWindowLayer* CreateFixedLayer() override;
    CEfWindowLayer* CreatePage(int page) override;
    int GetHostPage() const override;
};
