#pragma once

#include <cstdint>
#include <vector>

#include "app/core/T2840HostListener.h"
#include "app/screens/T2840HostRegistration.h"
#include "app/screens/T2840PageSupport.h"
#include "framework/ui/EfContainerLayer.h"

// A container of the editor that always shows one layer of its own (the main window's tool bar,
// the Global page's strip of buttons and tabs, the controller selector) and one of several
// sub-pages beside it, the one the host names. The fixed layer and each sub-page are made the first time they
// are shown, or prepared before that, and kept until the container is destroyed; a sub-page not shown is out
// of the container and of the window, so it hears neither idle calls nor messages.
class CT2840SubPageContainer : public CEfContainerLayer, public CT2840HostListener {
public:
    explicit CT2840SubPageContainer(int pageCount);
    ~CT2840SubPageContainer() override;

    // Keeps the data id, makes the container in the window and listens to the host.
    virtual bool Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId);
    bool Destroy() override;
    bool OnCreate() override { return true; }
    // Every sub-page that exists, last first, then the fixed layer, leave the container and go.
    bool OnDestroy() override;
    // Put in the window: the fixed layer (made once) and the host's sub-page are shown.
    void OnEfAddLayer(bool redraw) override;
    // Out of the window: the fixed layer and the current sub-page leave with it; which one is
    // current does not change.
    void OnEfRemoveLayer(bool redraw) override;

    // Shows a sub-page (made on first use) and records it as current; another number does nothing.
    void ShowLayer(int page);
    // Takes a sub-page out of the container; another number (also -1) does nothing.
    void HideLayer(int page);
    // Exchanges the current sub-page for another while the window holds back its copies to the
    // screen; nothing when it is current already.
    void ChangePage(int page);

    // Makes the fixed layer or one sub-page not made yet, without showing it: every sub-page, or
    // only the one the host names; where a sub-page is a container itself, its fixed layer and
    // the sub-page its host names, and so on down. So a first visit finds made what it would
    // make, as a later one does. False when all of that is made.
    bool PrepareNextPage(bool everyPage);

    int GetCurrentPage() const { return m_iCurrentPage; }
    // A sub-page's layer, or null while it has not been made.
    CEfWindowLayer* GetPage(int page) const;
    CEfWindowLayer* GetFixedLayer() const { return m_pFixedLayer; }
    int GetDataId() const { return m_iDataId; }

protected:
    // Makes and creates the fixed layer, or a sub-page; null when it cannot be made.
    virtual CEfWindowLayer* CreateFixedLayer() = 0;
    virtual CEfWindowLayer* CreatePage(int page) = 0;
    // The sub-page the host names as current.
    virtual int GetHostPage() const = 0;
    // Its sub-pages have tabs, which take the keyboard's focus when the page turns (the
    // controllers' parameter layers have none).
    virtual bool HasPageTabs() const { return true; }

    // Creates a layer of the class with the container's window and data id; null on failure.
    template <class TLayer>
    TLayer* MakeLayer(int x, int y, int width, int height);

private:
    using CEfContainerLayer::Create;

    std::vector<CEfWindowLayer*> m_aPages;
    CEfWindowLayer* m_pFixedLayer = nullptr;
    int32_t m_iCurrentPage = -1;
    int32_t m_iDataId = 0;
    bool m_bShown = false;
    CT2840HostRegistration m_mRegistration;
};

template <class TLayer>
TLayer* CT2840SubPageContainer::MakeLayer(int x, int y, int width, int height) {
    auto* layer = new (std::nothrow) TLayer;
    if (layer && layer->Create(x, y, width, height, EfGetParentWindow(), m_iDataId)) return layer;
    delete layer;
    return nullptr;
}
