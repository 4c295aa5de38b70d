/*
 * Builds the About window around a single layer that it owns. OnCreate makes the layer and
 * OnDestroy takes it down, while closing or an unhandled key only hides the window, so the layer
 * survives until destruction.
 */
#include "app/screens/T2840AboutWindow.h"

#include <new>

#include "app/screens/T2840AboutLayer.h"
#include "app/screens/T2840AboutWords.h"
#include "app/screens/T2840WindowIcon.h"
#include "framework/core/EfApplication.h"
#include "platform/ui/HfcWindowBackend.h"

bool CT2840AboutWindow::Create(const char* title, CHfcMenuBar* menuBar) {
    int x = 0, y = 0;
    GetCenter(CT2840AboutLayer::kWidth, CT2840AboutLayer::kHeight, &x, &y);
    return CEfWindow::Create(title, x, y, CT2840AboutLayer::kWidth, CT2840AboutLayer::kHeight, kAttrCloseBox,
                             menuBar, nullptr);
}

bool CT2840AboutWindow::OnPlatformDialog(std::string* words) {
    // A null pointer asks only whether this is a dialog; otherwise the words read as two
    // sentences, heading first.
    if (words) *words = std::string(kT2840AboutHeading) + ". " + kT2840AboutSubheading + ".";
    return true;
}

bool CT2840AboutWindow::OnCreate() {
    const bool created = CEfWindow::OnCreate();
    T2840SetWindowIcon(this);
    // Shown at the display's scale, as the main window's page at 100 %.
    SetDeviceScale(tagHfcScale{tagHfcScale::kUnit * HfcDrawnWindowScale()});
    m_pAboutLayer = new (std::nothrow) CT2840AboutLayer;
    if (m_pAboutLayer) {
        if (m_pAboutLayer->Create(this)) {
            EfAddLayer(m_pAboutLayer, false);
            m_pAboutLayer->Show(true);
        } else {
            // A null pointer here makes OnDestroy skip the layer. The result still reports only
            // the framework window's creation.
            delete m_pAboutLayer;
            m_pAboutLayer = nullptr;
        }
    }
    return created;
}

bool CT2840AboutWindow::OnClose() {
    Hide();
    return false;
}

bool CT2840AboutWindow::OnUnhandledKey(int, int) {
    OnClose();
    return true;
}

void CT2840AboutWindow::OnDestroy() {
    PreDestroy();
    // The layer is detached before it is deleted, so the window does not keep a pointer to a freed
    // object.
    EfRemoveAllLayers(false);
    if (m_pAboutLayer) {
        m_pAboutLayer->Destroy();
        delete m_pAboutLayer;
        m_pAboutLayer = nullptr;
    }
    CEfWindow::OnDestroy();
}
