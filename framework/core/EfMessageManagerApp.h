#pragma once

#include <deque>

#include "framework/core/EfMessageManager.h"

// The application's message manager: every broadcast message is queued, and each registered window
// is sent one 'MsgQ' event carrying its id; the window then fetches the message by id.
class CEfMessageManagerApp : public CEfMessageManager {
public:
    CEfMessageManagerApp();
    ~CEfMessageManagerApp() override;

    bool Create() override;
    bool Destroy() override;
    bool AddWindow(CHfcEventTarget* window) override;
    bool RemoveWindow(CHfcEventTarget* window) override;
    bool SendMessage(CEfMessageManagerListener* target, tagEfMessage message,
                     CEfMessageManagerListener* sender) override;
    bool SendMessage(tagEfMessage message, CEfMessageManagerListener* sender) override;
    void SetSendEnable(bool enable) override { m_bSendEnable = enable; }
    bool GetSendEnable() override { return m_bSendEnable; }
    // The message of this id, or the oldest newer one; every older one is dropped. The message
    // found stays queued, so each window asking for the same id finds it again.
    bool GetMessage(tagEfMessage* message, CEfMessageManagerListener** sender, int id) override;
    bool GetTargetMessage(tagEfMessage* message, CEfMessageManagerListener** sender,
                          CEfMessageManagerListener** target, int id) override;
    void ViewNodeList() override;

    struct tagMessageQueueItem {
        int32_t m_iId;
        CEfMessageManagerListener* m_pSender;
        CEfMessageManagerListener* m_pTarget;
        tagEfMessage m_mMessage;
    };
    struct tagListenerNode {
        CHfcEventTarget* m_pWindow;
        uint64_t m_uHandle;
    };

private:
    bool m_bCreated = false;
    bool m_bSendEnable = true;
    int32_t m_iNextId = 0;
    CEfSemaphore* m_pQueueLock = nullptr;
    CEfSemaphore* m_pWindowLock = nullptr;
    std::deque<tagMessageQueueItem> m_aMessageQueue;
    std::deque<tagMessageQueueItem> m_aTargetQueue;
    std::deque<tagListenerNode> m_aWindowList;
};
