#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"
#include "platform/core/HfcEvent.h"
#include "platform/core/HfcFourCC.h"

class CHfcEventTarget;
class CEfMessageManager;

// A notification: its type and four arguments; an argument a type does not use is -1.
struct tagEfMessage {
    int32_t m_iType;
    int32_t m_iArg1;
    int32_t m_iArg2;
    int32_t m_iArg3;
    int32_t m_iArg4;
};

inline tagEfMessage EfMakeMessage(int type, int a1, int a2, int a3, int a4) {
    return tagEfMessage{int32_t(type), int32_t(a1), int32_t(a2), int32_t(a3), int32_t(a4)};
}

// The event that tells a registered window a message is waiting: class 'MsgQ', kind 1 for a
// broadcast and 3 for a targeted message, with the message id in the first parameter ('MQId',
// unsigned 32-bit).
constexpr uint32_t kEfMessageEventClass = HfcFourCC("MsgQ");
constexpr uint32_t kEfMessageEventBroadcast = 1;
constexpr uint32_t kEfMessageEventTargeted = 3;
inline int EfGetMessageEventId(const tagHfcEvent& event) {
    return int(uint32_t(event.m_aiParam[0]));
}

// What a receiver of messages implements (windows and their layers).
class CEfMessageManagerListener {
public:
    virtual bool OnEfMessageReceived(CEfMessageManager* manager, tagEfMessage message,
                                     CEfMessageManagerListener* sender);
    // The window through which a targeted message reaches this listener; null by default.
    virtual CHfcEventTarget* MessageGetMessageTargetWindow();

protected:
    ~CEfMessageManagerListener() = default;
};

// Carries messages from whoever changes something to the windows that show it, on the main
// thread and after the sender's handler has finished.
class CEfMessageManager : public CEfObject {
public:
    virtual bool Create() = 0;
    virtual bool Destroy() = 0;
    // A window is an event target; it must be registered (have a handle) to be added.
    virtual bool AddWindow(CHfcEventTarget* window) = 0;
    virtual bool RemoveWindow(CHfcEventTarget* window) = 0;
    virtual bool SendMessage(CEfMessageManagerListener* target, tagEfMessage message,
                             CEfMessageManagerListener* sender) = 0;
    virtual bool SendMessage(tagEfMessage message, CEfMessageManagerListener* sender) = 0;
    virtual void SetSendEnable(bool enable) = 0;
    virtual bool GetSendEnable() = 0;
    virtual bool GetMessage(tagEfMessage* message, CEfMessageManagerListener** sender, int id) = 0;
    virtual bool GetTargetMessage(tagEfMessage* message, CEfMessageManagerListener** sender,
                                  CEfMessageManagerListener** target, int id) = 0;
    virtual void ViewNodeList() = 0;
};

// The application host's message manager, or null without a host.
CEfMessageManager* GetMessageManager();

// Dispatches every event already waiting on the main thread without waiting for new ones; long
// operations call it between steps so that windows keep drawing and messages are delivered.
void ProcessMessage();
