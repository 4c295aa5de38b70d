/*
 * Answers the sub-page container's hooks for the main window: the fixed layer is the tool bar, a
 * page number becomes a new layer placed below it, and the current page number comes from the host
 * state.
 */
#include "app/screens/T2840MainContainer.h"

#include <new>

#include "app/core/T2840HostState.h"
#include "app/screens/T2840GlobalContainer.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SystemLayer.h"
#include "app/screens/T2840SystemLayerLayout.h"

CT2840MainContainer::CT2840MainContainer() : CT2840SubPageContainer(kPageCount) {
    SetMyNameText("CT2840MainContainer");
}

CT2840SystemLayer* CT2840MainContainer::GetSystemLayer() const {
    // The unchecked cast holds because CreateFixedLayer makes no other type; a null layer stays
    // null.
    return static_cast<CT2840SystemLayer*>(GetFixedLayer());
}

CEfWindowLayer* CT2840MainContainer::CreateFixedLayer() {
    auto* toolBar = new (std::nothrow) CT2840SystemLayer;
    if (toolBar && toolBar->Create(0, 0, GetWidth(), kT2840ToolBarHeight, EfGetParentWindow()))
        return toolBar;
    // Reached when allocation or Create failed; deleting null does nothing, so both cases end
    // here.
    delete toolBar;
    return nullptr;
}

CEfWindowLayer* CT2840MainContainer::CreatePage(int page) {
    // With the bar 87 high, a container 700 high gives pages 613 high.
    const int top = kT2840ToolBarHeight, width = GetWidth(), height = GetHeight() - kT2840ToolBarHeight;
    switch (page) {
        case kPageSampleLibrarian:
            return MakeLayer<CT2840SampleLibrarianLayer>(0, top, width, height);
        case kPageProgramMemory:
            return MakeLayer<CT2840ProgramMemoryLayer>(0, top, width, height);
        case kPageGlobal:
            return MakeLayer<CT2840GlobalContainer>(0, top, width, height);
        default:
            return nullptr;
    }
}

int CT2840MainContainer::GetHostPage() const {
    CT2840HostState* host = GetT2840HostState();
    // Without a host the first page, 0, is named.
    return host ? host->GetCurrentPage() : kPageSampleLibrarian;
}
