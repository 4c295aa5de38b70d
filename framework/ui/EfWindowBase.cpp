/*
 * Keeps an ordered list of framework layers in step with the platform window's own layer stack,
 * and hands messages to those layers. Adding, removing and replacing need m_pThisHfcWindow to be
 * set, change both lists and tell the layer through its OnEf calls. Walks that deliver messages or
 * end typing go over a copy and check each layer against the live list first, because a handler
 * may remove one. A broadcast event carries an id, which is turned back into a message for the
 * layers and then for the window.
 */
#include "framework/ui/EfWindowBase.h"

#include <algorithm>

#include "framework/ui/EfWindowLayer.h"
#include "platform/core/HfcTime.h"
#include "platform/ui/HfcWindow.h"

CEfWindowBase::CEfWindowBase() : m_uLastTick(HfcGetSystemTimeMs()) {}

CEfWindowLayer* CEfWindowBase::EfGetLayer(int index) const {
    return index >= 0 && index < int(m_aLayers.size()) ? m_aLayers[size_t(index)] : nullptr;
}

int CEfWindowBase::EfGetLayerIndex(const CEfWindowLayer* layer) const {
    // Compares pointers without reading through them, so a walk can ask about a layer that has
    // been removed and deleted meanwhile.
    auto it = std::find(m_aLayers.begin(), m_aLayers.end(), layer);
    return layer && it != m_aLayers.end() ? int(it - m_aLayers.begin()) : -1;
}

bool CEfWindowBase::EfAddLayer(CEfWindowLayer* layer, bool redraw) {
    if (!m_pThisHfcWindow || !layer || EfGetLayerIndex(layer) >= 0) return false;
    try {
        // A push_back that throws leaves the list as it was, so the layer is neither told nor
        // given to the platform window.
        m_aLayers.push_back(layer);
    } catch (...) {
        return false;
    }
    layer->OnEfAddLayer(redraw);
    return m_pThisHfcWindow->AddLayer(layer, redraw);
}

bool CEfWindowBase::EfRemoveLayer(CEfWindowLayer* layer, bool redraw) {
    if (!m_pThisHfcWindow || !layer) return false;
    layer->OnEfRemoveLayer(redraw);
    // Looked up after OnEfRemoveLayer, which may change the list itself; an index taken before the
    // call could erase another layer.
    const int index = EfGetLayerIndex(layer);
    if (index < 0) return false;
    m_aLayers.erase(m_aLayers.begin() + index);
    return m_pThisHfcWindow->RemoveLayer(layer, redraw);
}

void CEfWindowBase::EfRemoveAllLayers(bool redraw) {
    if (!m_pThisHfcWindow) return;
    // Goes from the newest layer to the oldest. Each leaves the list before it is told, so a
    // removal made from inside OnEfRemoveLayer cannot meet it again or upset the loop.
    while (!m_aLayers.empty()) {
        CEfWindowLayer* layer = m_aLayers.back();
        m_aLayers.pop_back();
        layer->OnEfRemoveLayer(false);
    }
    m_pThisHfcWindow->RemoveAllLayers(redraw);
}

bool CEfWindowBase::EfReplaceLayer(CEfWindowLayer* oldLayer, CEfWindowLayer* replacement, bool redraw) {
    if (!m_pThisHfcWindow || !oldLayer) return false;
    oldLayer->OnEfRemoveLayer(redraw);
    const int index = EfGetLayerIndex(oldLayer);
    if (!replacement || index < 0 || EfGetLayerIndex(replacement) >= 0) return false;
    // The replacement takes the same slot, so the order in which the layers get messages and idle
    // calls is kept.
    m_aLayers[size_t(index)] = replacement;
    if (!m_pThisHfcWindow->ReplaceLayer(oldLayer, replacement, redraw)) return false;
    replacement->OnEfAddLayer(redraw);
    return true;
}

bool CEfWindowBase::IsAnyInTextEdit() {
    return std::any_of(m_aLayers.begin(), m_aLayers.end(),
                       [](CEfWindowLayer* layer) { return layer->IsAnyInTextEdit(); });
}

void CEfWindowBase::LeaveAllTextEdit(const CEfControl* except) {
    // What was typed is proposed, and a proposal may add or remove layers: each is looked up again.
    const std::vector<CEfWindowLayer*> layers = m_aLayers;
    for (CEfWindowLayer* layer : layers)
        if (EfGetLayerIndex(layer) >= 0) layer->LeaveAllTextEdit(except);
}

bool CEfWindowBase::RegistToMessageManager() {
    CEfMessageManager* manager = GetMessageManager();
    // Without the platform window there is nothing to address events to.
    if (!manager || !m_pThisHfcWindow) return false;
    if (!manager->AddWindow(m_pThisHfcWindow)) return false;
    // Set only once the manager has taken the window: HandleMessageEvent turns every event away
    // while this is false.
    m_bMessageHandler = true;
    return true;
}

bool CEfWindowBase::DeleteFromMessageManager() {
    // Events posted before this find no handler: no message reaches a window leaving.
    m_bMessageHandler = false;
    CEfMessageManager* manager = GetMessageManager();
    if (!manager || !m_pThisHfcWindow) return false;
    return manager->RemoveWindow(m_pThisHfcWindow);
}

void CEfWindowBase::SendMessageToAllLayers(tagEfMessage message, CEfMessageManagerListener* sender) {
    CEfMessageManager* manager = GetMessageManager();
    // A layer may add or remove layers while it handles the message: each is looked up again.
    const std::vector<CEfWindowLayer*> layers = m_aLayers;
    for (CEfWindowLayer* layer : layers)
        if (EfGetLayerIndex(layer) >= 0) layer->OnEfMessageReceived(manager, message, sender);
}

void CEfWindowBase::SendMessageToTargetLayer(tagEfMessage message, CEfMessageManagerListener* sender,
                                             CEfMessageManagerListener* target) {
    CEfMessageManager* manager = GetMessageManager();
    const std::vector<CEfWindowLayer*> layers = m_aLayers;
    // The target is compared as a pointer to the listener base, whose address can differ from that
    // of the layer object.
    for (CEfWindowLayer* layer : layers)
        if (EfGetLayerIndex(layer) >= 0 && static_cast<CEfMessageManagerListener*>(layer) == target)
            layer->OnEfMessageReceived(manager, message, sender);
}

bool CEfWindowBase::HandleMessageEvent(const tagHfcEvent& event) {
    if (event.m_uClass != kEfMessageEventClass || !m_bMessageHandler) return false;
    if (event.m_uKind == kEfMessageEventTargeted) return true;
    if (event.m_uKind != kEfMessageEventBroadcast) return false;
    CEfMessageManager* manager = GetMessageManager();
    if (!manager) return false;
    tagEfMessage message{};
    CEfMessageManagerListener* sender = nullptr;
    if (!manager->GetMessage(&message, &sender, EfGetMessageEventId(event))) return false;
    SendMessageToAllLayers(message, sender);
    // A layer may have ended the window's registration meanwhile.
    if (m_bMessageHandler) OnEfMessageReceived(manager, message, sender);
    return true;
}
