#include "app/screens/T2840MainContainer.h"

#include <new>

#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "app/shell/T2840Host.h"

CT2840MainContainer::CT2840MainContainer() {
    SetMyNameText("CT2840MainContainer");
}

CT2840MainContainer::~CT2840MainContainer() {
    if (IsCreated()) CT2840MainContainer::Destroy();
}

bool CT2840MainContainer::Create(int x, int y, int width, int height, CEfWindowBase* window, int dataId) {
    m_iDataId = dataId;
    if (!CEfContainerLayer::Create(x, y, width, height, window)) return false;
    m_mHost.Add(this);
    return true;
}

bool CT2840MainContainer::Destroy() {
    m_mHost.Remove();
    return CEfContainerLayer::Destroy();
}

bool CT2840MainContainer::OnDestroy() {
    auto discard = [this](CEfWindowLayer*& layer) {
        if (!layer) return;
        EfRemoveLayer(layer, false);
        layer->Destroy();
        delete layer;
        layer = nullptr;
    };
    for (CEfWindowLayer*& page : m_apPages) discard(page);
    CEfWindowLayer* toolBar = m_pSystemLayer;
    discard(toolBar);
    m_pSystemLayer = nullptr;
    m_iCurrentPage = -1;
    return CEfContainerLayer::OnDestroy();
}

CT2840MainWindow* CT2840MainContainer::GetMainWindow() const {
    CT2840Host* host = GetT2840Host();
    return host ? host->GetMainWindow() : nullptr;
}

CEfWindowLayer* CT2840MainContainer::GetPage(int page) const {
    return page >= 0 && page < kPageCount ? m_apPages[page] : nullptr;
}

namespace {

// A page of the class made and created in the window; null when it cannot be.
template <class TPage>
CEfWindowLayer* MakePage(int x, int y, int width, int height, CEfWindowBase* window, int dataId) {
    auto* layer = new (std::nothrow) TPage;
    if (layer && layer->Create(x, y, width, height, window, dataId)) return layer;
    delete layer;
    return nullptr;
}

}  // namespace

CEfWindowLayer* CT2840MainContainer::CreatePage(int page) {
    const int top = kT2840ToolBarHeight, width = GetWidth(), height = GetHeight() - kT2840ToolBarHeight;
    CEfWindowBase* window = EfGetParentWindow();
    switch (page) {
        case kPageSampleLibrarian:
            return MakePage<CT2840SampleLibrarianLayer>(0, top, width, height, window, m_iDataId);
        case kPageProgramMemory:
            return MakePage<CT2840ProgramMemoryLayer>(0, top, width, height, window, m_iDataId);
        case kPageGlobal:
            return MakePage<CT2840GlobalContainer>(0, top, width, height, window, m_iDataId);
        default:
            return nullptr;
    }
}

void CT2840MainContainer::ShowLayer(int page) {
    if (page < 0 || page >= kPageCount) return;
    if (!m_apPages[page]) m_apPages[page] = CreatePage(page);
    if (CEfWindowLayer* layer = m_apPages[page]) {
        EfAddLayer(layer, false);
        layer->Show(false);
    }
    m_iCurrentPage = page;
}

void CT2840MainContainer::HideLayer(int page) {
    CEfWindowLayer* layer = GetPage(page);
    if (!layer) return;
    layer->Hide(false);
    EfRemoveLayer(layer, false);
}

void CT2840MainContainer::ChangePage(int page) {
    if (page == m_iCurrentPage) return;
    CT2840MainWindow* window = GetMainWindow();
    // No half-exchanged frame reaches the screen.
    if (window) window->SetLayerSwapInProgress(true);
    HideLayer(m_iCurrentPage);
    ShowLayer(page);
    if (window) {
        window->SetLayerSwapInProgress(false);
        // The new page is shown as soon as the event that asked for it has been handled, not at
        // the next tick.
        window->RequestPresent();
    }
}

void CT2840MainContainer::OnHostPageChanged(int page) {
    ChangePage(page);
}

void CT2840MainContainer::OnEfAddLayer(bool) {
    if (!m_pSystemLayer) {
        auto* toolBar = new (std::nothrow) CT2840SystemLayer;
        if (toolBar && toolBar->Create(0, 0, GetWidth(), kT2840ToolBarHeight, EfGetParentWindow())) {
            m_pSystemLayer = toolBar;
        } else {
            delete toolBar;
        }
    }
    if (m_pSystemLayer) {
        EfAddLayer(m_pSystemLayer, false);
        m_pSystemLayer->Show(false);
    }
    CT2840Host* host = GetT2840Host();
    ShowLayer(host ? host->GetCurrentPage() : kPageSampleLibrarian);
}

void CT2840MainContainer::OnEfRemoveLayer(bool) {
    if (m_pSystemLayer) {
        m_pSystemLayer->Hide(false);
        EfRemoveLayer(m_pSystemLayer, false);
    }
    HideLayer(m_iCurrentPage);
}
