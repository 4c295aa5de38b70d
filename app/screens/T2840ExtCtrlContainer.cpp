/*
 * Lays out a fixed selector strip on the left and one of three controller pages in the space
 * beside it. The base container asks for these layers through CreateFixedLayer and CreatePage, and
 * GetHostPage tells it which page the host state names. The typed getters give access to the
 * layers, and the edit menu commands are passed on to the selector.
 */
#include "app/screens/T2840ExtCtrlContainer.h"

#include "app/core/T2840HostState.h"
#include "app/screens/T2840ExtCtrlSliderLayer.h"
#include "app/screens/T2840ExtCtrlSwitchLayer.h"
#include "app/screens/T2840ExtCtrlXyPadLayer.h"
#include "app/screens/T2840GlobalExtCtrlLayer.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"

CT2840ExtCtrlContainer::CT2840ExtCtrlContainer() : CT2840SubPageContainer(kPageCount) {
    SetMyNameText("CT2840ExtCtrlContainer");
}

CEfWindowLayer* CT2840ExtCtrlContainer::CreateFixedLayer() {
    return MakeLayer<CT2840GlobalExtCtrlLayer>(GetRect().left, GetRect().top, kT2840SelectorWidth,
                                               GetHeight());
}

CEfWindowLayer* CT2840ExtCtrlContainer::CreatePage(int page) {
    // The page area is what the selector leaves: were the selector 100 wide in a container of 800
    // at left edge 0, pages would start at 100 and be 700 wide.
    const int x = GetRect().left + kT2840SelectorWidth, y = GetRect().top;
    const int width = GetWidth() - kT2840SelectorWidth, height = GetHeight();
    switch (page) {
        case kPageSwitch:
            return MakeLayer<CT2840ExtCtrlSwitchLayer>(x, y, width, height);
        case kPageSlider:
            return MakeLayer<CT2840ExtCtrlSliderLayer>(x, y, width, height);
        case kPageXyPad:
            return MakeLayer<CT2840ExtCtrlXyPadLayer>(x, y, width, height);
        default:
            // An unknown page number yields no layer.
            return nullptr;
    }
}

int CT2840ExtCtrlContainer::GetHostPage() const {
    CT2840HostState* host = GetT2840HostState();
    // Without a host state the switch page is the fallback.
    return host ? host->GetCurrentExtCtrlPage() : kPageSwitch;
}

CT2840GlobalExtCtrlLayer* CT2840ExtCtrlContainer::GetSelector() const {
    // The cast is unchecked and relies on CreateFixedLayer making exactly this type; change both
    // together. A null layer stays null.
    return static_cast<CT2840GlobalExtCtrlLayer*>(GetFixedLayer());
}

CT2840ExtCtrlSwitchLayer* CT2840ExtCtrlContainer::GetSwitchLayer() const {
    // This getter and the two below depend in the same way on the page-to-type pairing in
    // CreatePage; a mismatch would compile and misbehave at run time.
    return static_cast<CT2840ExtCtrlSwitchLayer*>(GetPage(kPageSwitch));
}

CT2840ExtCtrlSliderLayer* CT2840ExtCtrlContainer::GetSliderLayer() const {
    return static_cast<CT2840ExtCtrlSliderLayer*>(GetPage(kPageSlider));
}

CT2840ExtCtrlXyPadLayer* CT2840ExtCtrlContainer::GetXyPadLayer() const {
    return static_cast<CT2840ExtCtrlXyPadLayer*>(GetPage(kPageXyPad));
}

void CT2840ExtCtrlContainer::OnHostMenuEditCut() {
    // Edit commands go to the selector whichever page is showing, and are dropped while there is
    // no selector.
    if (CT2840GlobalExtCtrlLayer* selector = GetSelector()) selector->OnHostMenuEditCut();
}

void CT2840ExtCtrlContainer::OnHostMenuEditCopy() {
    if (CT2840GlobalExtCtrlLayer* selector = GetSelector()) selector->OnHostMenuEditCopy();
}

void CT2840ExtCtrlContainer::OnHostMenuEditPaste() {
    if (CT2840GlobalExtCtrlLayer* selector = GetSelector()) selector->OnHostMenuEditPaste();
}

void CT2840ExtCtrlContainer::OnHostMenuEditClear() {
    if (CT2840GlobalExtCtrlLayer* selector = GetSelector()) selector->OnHostMenuEditClear();
}
