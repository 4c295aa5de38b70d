/*
 * Queues messages under increasing ids and posts events that carry only the id, so a window
 * fetches the message itself when its event is handled. Broadcast and targeted messages have
 * separate queues but share one id counter and one queue lock; the window list has its own lock.
 * Create must succeed before anything is queued, and Destroy empties everything and gives up the
 * locks. Fetching is also what trims a queue: messages leave it when a later id is asked for.
 */
#include "framework/core/EfMessageManagerApp.h"

#include <algorithm>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcEventTarget.h"

namespace {

// The id goes through uint32_t so that it is not sign-extended into the 64-bit parameter: -1
// travels as 4294967295, and EfGetMessageEventId turns it back into -1. Without an event loop
// nothing is posted.
void PostMessageEvent(uint32_t kind, uint64_t handle, int32_t id) {
    if (CHfcEventLoop* loop = HfcGetEventLoop())
        loop->PostEvent(HfcMakeEvent(kEfMessageEventClass, kind, handle, int64_t(uint32_t(id))));
}

}  // namespace

CEfMessageManagerApp::CEfMessageManagerApp() {
    SetMyNameText("MessageManagerApp");
}

CEfMessageManagerApp::~CEfMessageManagerApp() {
    // Covers a manager deleted without Destroy; after a Destroy, m_bCreated is false and there is
    // nothing left to do.
    if (m_bCreated) Destroy();
}

bool CEfMessageManagerApp::Create() {
    if (m_bCreated) return false;
    try {
        m_aMessageQueue.clear();
        m_aTargetQueue.clear();
        m_aWindowList.clear();
        m_pQueueLock = new CEfSemaphore(0, 1, "MQManager:QueueSema");
        m_pWindowLock = new CEfSemaphore(0, 1, "MQManager:WindowSema");
    } catch (...) {
        // The second semaphore may have failed after the first was made; EfRelease accepts null,
        // so both cases are undone alike.
        EfRelease(m_pQueueLock);
        EfRelease(m_pWindowLock);
        return false;
    }
    m_bCreated = true;
    return true;
}

bool CEfMessageManagerApp::Destroy() {
    if (!m_bCreated) return false;
    // Neither lock is taken here, and both are released below, so no other thread may be inside
    // the manager during this call.
    m_aMessageQueue.clear();
    m_aTargetQueue.clear();
    m_aWindowList.clear();
    EfRelease(m_pQueueLock);
    EfRelease(m_pWindowLock);
    m_bCreated = false;
    return true;
}

bool CEfMessageManagerApp::AddWindow(CHfcEventTarget* window) {
    if (!m_bCreated || !window || !window->GetEventTargetHandle()) return false;
    try {
        CEfSemaphoreLock lock(m_pWindowLock);
        // The handle is copied beside the pointer, so a broadcast posts by number and never has to
        // touch the window object.
        m_aWindowList.push_back({window, window->GetEventTargetHandle()});
    } catch (...) {
        return false;
    }
    return true;
}

bool CEfMessageManagerApp::RemoveWindow(CHfcEventTarget* window) {
    if (!m_bCreated) return false;
    CEfSemaphoreLock lock(m_pWindowLock);
    auto it = std::find_if(m_aWindowList.begin(), m_aWindowList.end(),
                           [window](const tagListenerNode& node) { return node.m_pWindow == window; });
    if (it == m_aWindowList.end()) return false;
    // Removes one entry only: a window added twice needs two removals, and gets two events for
    // each broadcast until then.
    m_aWindowList.erase(it);
    return true;
}

bool CEfMessageManagerApp::SendMessage(tagEfMessage message, CEfMessageManagerListener* sender) {
    // Both forms of SendMessage answer true in every case, so the result does not tell whether the
    // message was queued.
    if (!m_bCreated) return true;
    try {
        // The handles are copied out so that the window lock is released before the queue lock is
        // taken.
        std::vector<uint64_t> handles;
        {
            CEfSemaphoreLock lock(m_pWindowLock);
            for (const tagListenerNode& node : m_aWindowList) handles.push_back(node.m_uHandle);
        }
        // The id is taken, the message queued and its events posted under one hold of the queue
        // lock: senders on several threads then queue and announce their messages in id order, which
        // the fetch by id relies on. The window lock is not held here, so the locks never nest.
        CEfSemaphoreLock lock(m_pQueueLock);
        const int32_t id = m_iNextId++;
        m_aMessageQueue.push_back({id, sender, nullptr, message});
        for (uint64_t handle : handles) PostMessageEvent(kEfMessageEventBroadcast, handle, id);
    } catch (...) {
        // Out of memory: the message is lost, the sender goes on.
    }
    return true;
}

bool CEfMessageManagerApp::SendMessage(CEfMessageManagerListener* target, tagEfMessage message,
                                       CEfMessageManagerListener* sender) {
    if (!m_bCreated) return true;
    CHfcEventTarget* window = target ? target->MessageGetMessageTargetWindow() : nullptr;
    // A handle of 0 means there is no window to notify. The message is still queued, but no event
    // announces it, and it stays until a later fetch passes over it.
    const uint64_t handle = window ? window->GetEventTargetHandle() : 0;
    try {
        CEfSemaphoreLock lock(m_pQueueLock);
        const int32_t id = m_iNextId++;
        m_aTargetQueue.push_back({id, sender, target, message});
        if (handle) PostMessageEvent(kEfMessageEventTargeted, handle, id);
    } catch (...) {
    }
    return true;
}

bool CEfMessageManagerApp::GetMessage(tagEfMessage* message, CEfMessageManagerListener** sender, int id) {
    if (!m_bCreated) return false;
    // The front is dropped while its id is below the one asked for. With ids 4, 5 and 7 queued,
    // asking for 5 drops 4 and answers 5; asking for 6 then drops 5 and answers 7.
    CEfSemaphoreLock lock(m_pQueueLock);
    while (!m_aMessageQueue.empty() && m_aMessageQueue.front().m_iId < id) m_aMessageQueue.pop_front();
    if (m_aMessageQueue.empty()) return false;
    const tagMessageQueueItem& item = m_aMessageQueue.front();
    if (message) *message = item.m_mMessage;
    if (sender) *sender = item.m_pSender;
    return true;
}

bool CEfMessageManagerApp::GetTargetMessage(tagEfMessage* message, CEfMessageManagerListener** sender,
                                            CEfMessageManagerListener** target, int id) {
    if (!m_bCreated) return false;
    // Unlike GetMessage this wants the exact id, and drops whatever stands before it: with 3 and 8
    // queued, asking for 8 drops 3 and leaves 8 at the front. An id that is not queued empties the
    // queue. Gaps between ids are normal, since broadcasts draw from the same counter.
    CEfSemaphoreLock lock(m_pQueueLock);
    while (!m_aTargetQueue.empty() && m_aTargetQueue.front().m_iId != id) m_aTargetQueue.pop_front();
    if (m_aTargetQueue.empty()) return false;
    const tagMessageQueueItem& item = m_aTargetQueue.front();
    if (message) *message = item.m_mMessage;
    if (sender) *sender = item.m_pSender;
    if (target) *target = item.m_pTarget;
    return true;
}

void CEfMessageManagerApp::ViewNodeList() {
    if (!m_bCreated) return;
    // A debugging aid: walks the list and reports nothing.
    CEfSemaphoreLock lock(m_pWindowLock);
    size_t count = 0;
    for (const tagListenerNode& node : m_aWindowList) count += node.m_pWindow ? 1 : 0;
    (void)count;
}
