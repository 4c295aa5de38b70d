#include "app/screens/T2840SystemLayer.h"

#include "app/core/T2840HostState.h"
#include "app/screens/T2840PageSupport.h"
#include "app/screens/T2840SystemLayerLayout.h"
#include "framework/core/EfResourceManager.h"
#include "platform/ui/HfcMouse.h"

CT2840SystemLayer::CT2840SystemLayer() {
    SetMyNameText("CT2840SystemLayer");
}

CT2840SystemLayer::~CT2840SystemLayer() {
    if (IsCreated()) CT2840SystemLayer::Destroy();
}

bool CT2840SystemLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent) {
    SetBackground(GetBitmap("BG_MainToolBar"));
    if (!CT2840LayerBase::Create(x, y, width, height, parent)) return false;
    T2840MarkOpaqueWhenCovered(this, width, height);
    m_mHost.Add(this);
    Refresh(false);
    return true;
}

bool CT2840SystemLayer::Destroy() {
    m_mHost.Remove();
    return CT2840LayerBase::Destroy();
}

bool CT2840SystemLayer::OnCreate() {
    int id = 0;
    CreateT2840Buttons(g_amToolBarButtons, g_amToolBarButtonInfo, kT2840ToolBarButtonCount, id, nullptr);
    UpdatePageButton();
    return true;
}

void CT2840SystemLayer::UpdatePageButton() {
    CT2840HostState* host = GetT2840HostState();
    const int page = host ? host->GetCurrentPage() : -1;
    if (page < 0 || page > 2) return;
    static const char* const kTabs[] = {"PageSampleLib", "PageProgMemory", "PageGlobal"};
    for (int i = 0; i < 3; ++i)
        if (CEfControl* tab = EfGetControlByName(kTabs[i])) tab->SetValue(i == page ? 1 : 0, true);
}

void CT2840SystemLayer::OnButtonPressed(CEfControl* control) {
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture()) mouse->ReleaseCapture();
    CT2840HostState* host = GetT2840HostState();
    if (!control || !host) return;
    const tagEfControlInformation* info = control->GetControlInformation();
    if (info->m_iKind == kT2840ToolBarKindTab) {
        host->SetCurrentPage(info->m_iIndex);
        // A page that refused the change leaves the tabs as they were.
        UpdatePageButton();
        return;
    }
    if (control->IsName("BtnOpen"))
        host->OnMenuFileOpen();
    else if (control->IsName("BtnSave"))
        host->OnMenuFileSaveAs();
    else if (control->IsName("BtnReceive"))
        host->OnMenuReceiveAllData();
    else if (control->IsName("BtnTransmit"))
        host->OnMenuTransmitAllData();
}

void CT2840SystemLayer::OnHostPageChanged(int) {
    UpdatePageButton();
}
