/*
 * Divides the Global page into a fixed strip along the top and one sub-page in the rest, and keeps
 * both in step with the host state. The Create methods build the layers, and the typed getters
 * cast back to what those built. Edit commands pass through EditTarget, so they reach the external
 * controllers or nothing.
 */
#include "app/screens/T2840GlobalContainer.h"

#include "app/core/T2840HostState.h"
#include "app/screens/T2840ExtCtrlContainer.h"
#include "app/screens/T2840GlobalGlobalLayer.h"
#include "app/screens/T2840GlobalLayer.h"
#include "app/screens/T2840GlobalLayout.h"

CT2840GlobalContainer::CT2840GlobalContainer() : CT2840SubPageContainer(kPageCount) {
    SetMyNameText("CT2840GlobalContainer");
}

CEfWindowLayer* CT2840GlobalContainer::CreateFixedLayer() {
    return MakeLayer<CT2840GlobalLayer>(GetRect().left, GetRect().top, GetWidth(), kT2840GlobalStripHeight);
}

CEfWindowLayer* CT2840GlobalContainer::CreatePage(int page) {
    // Pages start where the strip ends and lose its height: with an 81-row strip, a container 500
    // high leaves 419 rows.
    const int x = GetRect().left, y = GetRect().top + kT2840GlobalStripHeight;
    const int width = GetWidth(), height = GetHeight() - kT2840GlobalStripHeight;
    if (page == kPageGlobal) return MakeLayer<CT2840GlobalGlobalLayer>(x, y, width, height);
    if (page == kPageExtCtrl) return MakeLayer<CT2840ExtCtrlContainer>(x, y, width, height);
    return nullptr;
}

int CT2840GlobalContainer::GetHostPage() const {
    CT2840HostState* host = GetT2840HostState();
    // Without a host state the external controllers count as the current page.
    return host ? host->GetCurrentGlobalPage() : kPageExtCtrl;
}

void CT2840GlobalContainer::OnHostGlobalPageChanged(int page) {
    // The strip's tabs show the sub-page however it was chosen (a page key, an Undo).
    if (CT2840GlobalLayer* strip = GetStrip()) strip->UpdatePageButton();
    ChangeGlobalPage(page);
}

CT2840GlobalLayer* CT2840GlobalContainer::GetStrip() const {
    // The cast is unchecked, so it must name the type CreateFixedLayer makes; the two page getters
    // depend on CreatePage in the same way.
    return static_cast<CT2840GlobalLayer*>(GetFixedLayer());
}

CT2840GlobalGlobalLayer* CT2840GlobalContainer::GetGlobalGlobalLayer() const {
    return static_cast<CT2840GlobalGlobalLayer*>(GetPage(kPageGlobal));
}

CT2840ExtCtrlContainer* CT2840GlobalContainer::GetExtCtrlContainer() const {
    return static_cast<CT2840ExtCtrlContainer*>(GetPage(kPageExtCtrl));
}

CT2840ExtCtrlContainer* CT2840GlobalContainer::EditTarget() const {
    CT2840HostState* host = GetT2840HostState();
    // The host is asked, not the container, and a missing page passes through as null, so the Edit
    // handlers test the result.
    return host && host->GetCurrentGlobalPage() == kPageExtCtrl ? GetExtCtrlContainer() : nullptr;
}

void CT2840GlobalContainer::OnHostMenuEditCut() {
    if (CT2840ExtCtrlContainer* target = EditTarget()) target->OnHostMenuEditCut();
}

void CT2840GlobalContainer::OnHostMenuEditCopy() {
    if (CT2840ExtCtrlContainer* target = EditTarget()) target->OnHostMenuEditCopy();
}

void CT2840GlobalContainer::OnHostMenuEditPaste() {
    if (CT2840ExtCtrlContainer* target = EditTarget()) target->OnHostMenuEditPaste();
}

void CT2840GlobalContainer::OnHostMenuEditClear() {
    if (CT2840ExtCtrlContainer* target = EditTarget()) target->OnHostMenuEditClear();
}
