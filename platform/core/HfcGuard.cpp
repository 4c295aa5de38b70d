/*
 * Pairs a mutex with its owner's id, stored after locking and cleared before unlocking, lest a
 * later owner's be wiped.
 */
#include "platform/core/HfcGuard.h"

bool CHfcGuard::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    if (m_mOwner.load() == self) return false;
    m_mMutex.lock();
    m_mOwner.store(self);
    return true;
}

void CHfcGuard::Unlock() {
    if (m_mOwner.load() != std::this_thread::get_id()) return;
    m_mOwner.store(std::thread::id());
    m_mMutex.unlock();
}
