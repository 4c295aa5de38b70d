/*
 * Ties the life, timer and events of a platform window to the framework layers it shows. Create
 * makes the window, joins the message manager and starts the timer; ticks and present passes then
 * share one walk over the layers that ends in a single flush. Teardown stops message delivery
 * first, then the timer, then the platform window, and empties the layer list last.
 */
#include "framework/ui/EfWindow.h"

#include "framework/core/EfApplication.h"
#include "framework/ui/EfWalkCopy.h"
#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcTime.h"

bool CEfWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                       CHfcMenuBar* menuBar, CEfWindowBase* parent) {
    SetUpdateMethod(1);
    CHfcWindow* parentWindow = parent ? parent->GetThisHfcWindow() : nullptr;
    // Set before the platform window is made: OnCreate adds layers during that call, and
    // EfAddLayer refuses them while this pointer is null.
    m_pThisHfcWindow = this;
    CEfApplication* application = ::GetApplication();
    if (!application) return false;
    const bool created =
        CHfcWindow::Create(title, x, y, width, height, attributes, menuBar, parentWindow, application);
    RegistToMessageManager();
    SetTimer(GetTimerInterval());
    m_uLastTick = HfcGetSystemTimeMs();
    m_bPreDestroyed = false;
    m_bAlive = true;
    return created;
}

void CEfWindow::SetDragReceiveEnable(bool enable) {
    if (enable)
        MacInstallDragEventHandler();
    else
        MacUninstallDragEventHandler();
}

void CEfWindow::PreDestroy() {
    m_bAlive = false;
    DeleteFromMessageManager();
    m_bPreDestroyed = true;
}

void CEfWindow::OnDestroy() {
    if (!m_bPreDestroyed) PreDestroy();
    KillTimer();
    CHfcWindow::OnDestroy();
    // The platform window let every layer go; the list goes with them.
    m_aLayers.clear();
}

template <class Call>
void CEfWindow::PassOverLayers(Call call) {
    // A layer may change the list while it is called: each is looked up again before its call.
    CEfWalkCopy<CEfWindowLayer*> layers(m_aIdleSpare);
    layers.Items().assign(m_aLayers.begin(), m_aLayers.end());
    for (CEfWindowLayer* layer : layers.Items())
        if (EfGetLayerIndex(layer) >= 0) call(layer);
    if (!m_bLayerSwap && !IsDisposing()) FlushUpdateRect();
}

bool CEfWindow::OnTimer() {
    const uint32_t now = HfcGetSystemTimeMs();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 it is 32.
    const int elapsed = int(now - m_uLastTick);
    m_uLastTick = now;
    PassOverLayers([elapsed](CEfWindowLayer* layer) { layer->OnIdle(elapsed); });
    return true;
}

void CEfWindow::OnPresentPass() {
    PassOverLayers([](CEfWindowLayer* layer) { layer->IdleDraw(); });
}

bool CEfWindow::OnHfcEvent(const tagHfcEvent& event) {
    if (event.m_uClass == kEfMessageEventClass) {
        // A window being disposed takes no more messages, as its layers may be going away.
        if (IsDisposing()) return false;
        CDispatchScope scope(this);
        return HandleMessageEvent(event);
    }
    return CHfcWindow::OnHfcEvent(event);
}
