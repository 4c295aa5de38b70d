/*
 * Supplies the listener's defaults, which handle no message and name no window, and two shortcuts
 * that reach the current host's manager and the event loop. Without a host or a loop they answer
 * null or do nothing.
 */
#include "framework/core/EfMessageManager.h"

#include "framework/core/EfHost.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"

bool CEfMessageManagerListener::OnEfMessageReceived(CEfMessageManager*, tagEfMessage,
                                                    CEfMessageManagerListener*) {
    return false;
}

CHfcEventTarget* CEfMessageManagerListener::MessageGetMessageTargetWindow() {
    return nullptr;
}

CEfMessageManager* GetMessageManager() {
    CEfHost* host = GetHost();
    return host ? host->GetMessageManager() : nullptr;
}

void ProcessMessage() {
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->ProcessMessage();
}
