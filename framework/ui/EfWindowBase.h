#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/EfMessageManager.h"
#include "framework/core/EfObject.h"
#include "framework/core/EfTimerManagerListener.h"

class CEfControl;
class CEfWindowLayer;
class CHfcWindow;

// The framework's side of a window: the framework layers it shows, in the order they were added,
// the message manager's registration, and the delivery of messages to the layers and to itself.
// CEfWindow joins it with the platform window.
class CEfWindowBase : public CEfObject, public CEfTimerManagerListener, public CEfMessageManagerListener {
public:
    CEfWindowBase();
    ~CEfWindowBase() override = default;

    bool OnEfMessageReceived(CEfMessageManager*, tagEfMessage, CEfMessageManagerListener*) override {
        return false;
    }
    // Appends the layer (false for null, a layer held already, or no platform window), tells it,
    // and adds it to the platform window's stack.
    virtual bool EfAddLayer(CEfWindowLayer* layer, bool redraw);
    virtual bool EfRemoveLayer(CEfWindowLayer* layer, bool redraw);
    virtual void EfRemoveAllLayers(bool redraw);
    virtual bool EfReplaceLayer(CEfWindowLayer* oldLayer, CEfWindowLayer* replacement, bool redraw);
    // There is no timer manager: both answer false.
    virtual bool RegistToTimerManager() { return false; }
    virtual bool RegistToMessageManager();
    virtual bool DeleteFromTimerManager() { return false; }
    virtual bool DeleteFromMessageManager();
    // The message to every layer in the order they were added.
    virtual void SendMessageToAllLayers(tagEfMessage message, CEfMessageManagerListener* sender);
    virtual void SendMessageToTargetLayer(tagEfMessage message, CEfMessageManagerListener* sender,
                                          CEfMessageManagerListener* target);

    // Whether a control of one of the layers is being typed into.
    bool IsAnyInTextEdit();
    // Ends the typing of every field of every layer but except, each as its LeaveTextEdit does.
    void LeaveAllTextEdit(const CEfControl* except = nullptr);

    int EfGetLayerCount() const { return int(m_aLayers.size()); }
    CEfWindowLayer* EfGetLayer(int index) const;
    int EfGetLayerIndex(const CEfWindowLayer* layer) const;
    // Set while a subclass exchanges pages, so that no half-built frame reaches the screen.
    void SetLayerSwapInProgress(bool swapping) { m_bLayerSwap = swapping; }
    bool IsLayerSwapInProgress() const { return m_bLayerSwap; }
    bool IsAlive() const { return m_bAlive; }
    bool IsPreDestroyed() const { return m_bPreDestroyed; }
    CHfcWindow* GetThisHfcWindow() const { return m_pThisHfcWindow; }

protected:
    // The 'MsgQ' event: kind 1 delivers the message of its id to the layers, then to the window;
    // kind 3 is answered as handled. False for anything else or while not registered.
    bool HandleMessageEvent(const tagHfcEvent& event);

    bool m_bAlive = false;
    bool m_bPreDestroyed = false;
    bool m_bLayerSwap = false;
    CHfcWindow* m_pThisHfcWindow = nullptr;
    std::vector<CEfWindowLayer*> m_aLayers;
    uint32_t m_uLastTick;
    bool m_bMessageHandler = false;
};
