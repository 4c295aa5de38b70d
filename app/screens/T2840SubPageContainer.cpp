#include "app/screens/T2840SubPageContainer.h"

#include "framework/ui/EfWindowBase.h"
#include "platform/ui/HfcWindow.h"

CT2840SubPageContainer::CT2840SubPageContainer(int pageCount) : m_aPages(size_t(pageCount), nullptr) {}

CT2840SubPageContainer::~CT2840SubPageContainer() {
    if (IsCreated()) CT2840SubPageContainer::Destroy();
}

bool CT2840SubPageContainer::Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId) {
    m_iDataId = dataId;
    if (!CEfContainerLayer::Create(x, y, width, height, parent)) return false;
    m_mRegistration.Add(this);
    return true;
}

bool CT2840SubPageContainer::Destroy() {
    m_mRegistration.Remove();
    return CEfContainerLayer::Destroy();
}

bool CT2840SubPageContainer::OnDestroy() {
    auto discard = [this](CEfWindowLayer*& layer) {
        if (!layer) return;
        EfRemoveLayer(layer, false);
        layer->Destroy();
        delete layer;
        layer = nullptr;
    };
    for (auto page = m_aPages.rbegin(); page != m_aPages.rend(); ++page) discard(*page);
    discard(m_pFixedLayer);
    m_iCurrentPage = -1;
    return CEfContainerLayer::OnDestroy();
}

CEfWindowLayer* CT2840SubPageContainer::GetPage(int page) const {
    return page >= 0 && page < int(m_aPages.size()) ? m_aPages[size_t(page)] : nullptr;
}

void CT2840SubPageContainer::OnEfAddLayer(bool) {
    m_bShown = true;
    if (!m_pFixedLayer) m_pFixedLayer = CreateFixedLayer();
    if (m_pFixedLayer) {
        EfAddLayer(m_pFixedLayer, false);
        m_pFixedLayer->Show(false);
    }
    ShowLayer(GetHostPage());
}

void CT2840SubPageContainer::OnEfRemoveLayer(bool) {
    m_bShown = false;
    if (m_pFixedLayer) {
        m_pFixedLayer->Hide(false);
        EfRemoveLayer(m_pFixedLayer, false);
    }
    HideLayer(m_iCurrentPage);
}

void CT2840SubPageContainer::ShowLayer(int page) {
    if (page < 0 || page >= int(m_aPages.size())) return;
    CEfWindowLayer*& layer = m_aPages[size_t(page)];
    if (!layer) layer = CreatePage(page);
    if (layer) {
        EfAddLayer(layer, false);
        layer->Show(false);
    }
    m_iCurrentPage = page;
}

bool CT2840SubPageContainer::PrepareNextPage(bool everyPage) {
    if (!IsCreated()) return false;
    if (!m_pFixedLayer) {
        m_pFixedLayer = CreateFixedLayer();
        if (m_pFixedLayer) return true;
    }
    for (size_t page = 0; page < m_aPages.size(); ++page) {
        if (!everyPage && int(page) != GetHostPage()) continue;
        CEfWindowLayer*& layer = m_aPages[page];
        if (!layer) {
            layer = CreatePage(int(page));
            if (layer) return true;
        }
        if (auto* container = dynamic_cast<CT2840SubPageContainer*>(layer);
            container && container->PrepareNextPage(false))
            return true;
    }
    return false;
}

void CT2840SubPageContainer::HideLayer(int page) {
    CEfWindowLayer* layer = GetPage(page);
    if (!layer) return;
    layer->Hide(false);
    EfRemoveLayer(layer, false);
}

void CT2840SubPageContainer::ChangePage(int page) {
    if (page == m_iCurrentPage || page < 0 || page >= int(m_aPages.size())) return;
    // Out of the window the container only notes it: it shows the host's sub-page when it is
    // shown again, and a sub-page never lands in the window over another page.
    if (!m_bShown) {
        m_iCurrentPage = page;
        return;
    }
    CEfWindowBase* window = EfGetParentWindow();
    // No half-exchanged picture reaches the screen.
    if (window) window->SetLayerSwapInProgress(true);
    HideLayer(m_iCurrentPage);
    ShowLayer(page);
    if (window) window->SetLayerSwapInProgress(false);
    // The new sub-page is on the screen as soon as the event that chose it has been handled, and
    // the keyboard's focus on its tab, however it was turned to.
    if (CHfcWindow* shown = window ? window->GetThisHfcWindow() : nullptr) {
        if (HasPageTabs())
            shown->FocusShownPageTabLater();
        else
            shown->AskForPresentPass();
    }
}
