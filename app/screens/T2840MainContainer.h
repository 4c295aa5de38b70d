#pragma once

#include <cstdint>

#include "app/screens/T2840HostRegistration.h"
#include "app/shell/T2840HostListener.h"
#include "framework/ui/EfContainerLayer.h"

class CT2840MainWindow;
class CT2840SystemLayer;

#if defined(__clang__)
#pragma clang diagnostic push
// Made with the document's data id: this Create hides the framework's on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// What fills the main window: the tool bar along its top 87 rows, always shown, and below it the
// page the host names as current. Each page is made the first time it is shown and kept until the
// window closes; a page that is not shown is out of the container and of the window.
class CT2840MainContainer : public CEfContainerLayer, public CT2840HostListener {
public:
    // The pages, as the host numbers them.
    enum : int { kPageSampleLibrarian = 0, kPageProgramMemory = 1, kPageGlobal = 2, kPageCount = 3 };

    CT2840MainContainer();
    ~CT2840MainContainer() override;

    // Keeps the data id, makes the container in the window and listens to the host.
    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* window, int dataId);
    bool Destroy() override;
    bool OnCreate() override { return true; }
    // Every page that exists, then the tool bar, leave the container and go.
    bool OnDestroy() override;
    // Put in the window: the tool bar (made once) and the host's current page are shown.
    void OnEfAddLayer(bool redraw) override;
    // Out of the window: the tool bar and the current page leave with it.
    void OnEfRemoveLayer(bool redraw) override;
    void OnHostPageChanged(int page) override;

    // Shows a page (made on first use at (0, 87), as wide as the container and the rest of its
    // height) and records it as current; another number does nothing.
    void ShowLayer(int page);
    // Takes the page out of the container; the page object stays.
    void HideLayer(int page);
    // Exchanges the current page for another; nothing when it is shown already.
    void ChangePage(int page);

    int GetCurrentPage() const { return m_iCurrentPage; }
    // The page's layer, or null while it has not been made.
    CEfWindowLayer* GetPage(int page) const;
    CT2840SystemLayer* GetSystemLayer() const { return m_pSystemLayer; }
    int GetDataId() const { return m_iDataId; }

protected:
    // Makes and creates a page's layer; null when it cannot be made.
    virtual CEfWindowLayer* CreatePage(int page);

private:
    using CEfContainerLayer::Create;
    CT2840MainWindow* GetMainWindow() const;

    CEfWindowLayer* m_apPages[kPageCount] = {};
    CT2840SystemLayer* m_pSystemLayer = nullptr;
    int32_t m_iCurrentPage = -1;
    int32_t m_iDataId = 0;
    CT2840HostRegistration m_mHost;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
