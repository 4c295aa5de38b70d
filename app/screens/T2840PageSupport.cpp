/*
 * Gives pages null-tolerant shortcuts to their document, window, mouse and control texts. The
 * lookups go through the framework's managers at each call and keep nothing, so a caller gets the
 * present object or null.
 */
#include "app/screens/T2840PageSupport.h"

#include <cstring>

#include "app/core/T2840HostState.h"
#include "app/data/T2840AllData.h"
#include "framework/controls/EfControl.h"
#include "framework/core/EfHost.h"
#include "framework/data/EfDataManager.h"
#include "framework/ui/EfWindowBase.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/controls/HfcControl.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcWindow.h"

CT2840AllData* T2840DocumentOf(int dataId) {
    CEfDataManager* manager = GetDataManager();
    // The cast also gives null when the id holds data of another type.
    return manager ? dynamic_cast<CT2840AllData*>(manager->GetData(uint32_t(dataId))) : nullptr;
}

CT2840GlobalData* T2840GlobalDataOf(int dataId) {
    CT2840AllData* document = T2840DocumentOf(dataId);
    return document ? document->GetGlobalData() : nullptr;
}

CHfcWindow* T2840WindowOf(CEfWindowLayer* layer) {
    return layer ? dynamic_cast<CHfcWindow*>(layer->EfGetParentWindow()) : nullptr;
}

void T2840MarkOpaqueWhenCovered(CEfWindowLayer* layer, int width, int height) {
    const CHfcBmp* background = layer ? layer->GetBackground() : nullptr;
    // Sets the flag both ways: a missing or too small picture makes the layer not opaque, since a
    // 300 wide picture in a 400 wide layer would leave a strip uncovered. The background must
    // therefore be set before this call.
    if (layer)
        layer->SetOpaque(background && background->GetWidth() >= width && background->GetHeight() >= height);
}

void T2840ReleaseMouse() {
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture()) mouse->ReleaseCapture();
}

void T2840ShowText(CEfControl* control, const char* text) {
    CHfcControl* shown = control && text ? control->GetHfcControl() : nullptr;
    if (!shown) return;
    const char* now = static_cast<const char*>(shown->GetPtrValue());
    // Compares contents, not pointers, so a reused buffer with new text is still noticed.
    if (now && !std::strcmp(now, text) && !control->IsInTextEdit()) return;
    shown->SetPtrValue(const_cast<char*>(text), true);
}
